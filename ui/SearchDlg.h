#pragma once

#include <QDialog>

#include "sim/ParameterSearch.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

// The parameter search as the menu offers it: the grid (win-stop and stop-loss centres and their
// radii), the runs and shoes at every point, the game, and before Start the work it means on this
// machine and the file the ranking goes to.
class CSearchDlg : public QDialog {
    Q_OBJECT

public:
    // Starts from `options` (the centres are the current settings); `secondsPerShoe` is this
    // machine's measured speed, for the estimate.
    CSearchDlg(QWidget* parent, const SearchOptions& options, double secondsPerShoe);

    // The search the player chose: `options` given to the constructor with the fields changed.
    SearchOptions Options() const;

private:
    // Shows the grid's size, the shoes and the minutes, or why the grid cannot be searched, and
    // lets Start go only for a grid that can.
    void UpdateEstimate();

    SearchOptions m_options;
    double m_secondsPerShoe;
    QSpinBox* m_spinWin;
    QSpinBox* m_spinWinRadius;
    QSpinBox* m_spinLoss;
    QSpinBox* m_spinLossRadius;
    QSpinBox* m_spinRuns;
    QSpinBox* m_spinShoes;
    QComboBox* m_comboGame;
    QLabel* m_lblEstimate;
    QLabel* m_lblFile;
    QDialogButtonBox* m_buttons;
};
