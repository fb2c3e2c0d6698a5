#pragma once

#include <QColor>
#include <QRect>

#include "roads/ShoeRoads.h"
#include "ui/SideWnd.h"

class CShoeEngine;

// The road window "路单": the shoe as the scoreboards at the tables draw it (the bead plate, the
// big road, the big eye boy, the small road and the cockroach pig), what each derived road would
// show after a banker or a player hand, and the counts. A window of its own beside the main
// window, never modal; it keeps its own roads and follows the shoe record when told to. Its
// drawing scales as a whole with the window, so its cells grow and shrink with the room there is.
class CRoadWnd : public CSideWnd {
    Q_OBJECT

public:
    enum class Road { Bead, Big, BigEyeBoy, Small, Cockroach };

    // Colours as at the tables.
    static QColor BankerColour() { return {255, 0, 0}; }
    static QColor PlayerColour() { return {0, 0, 255}; }
    static QColor TieColour() { return {31, 150, 0}; }

    explicit CRoadWnd(QWidget* parent);

    // The size it is drawn for, the least it is readable at, and that it scales as a whole.
    static SideNeeds Needs();

    // Brings the roads up to the hands in the record's result cells: the new hands are added,
    // and any other change (Back, Clear, a replay) rebuilds them.
    void Follow(const CShoeEngine& shoe);
    const CShoeRoads& Roads() const { return m_roads; }

    // Whether the window was open when the program last ran; and remembering that it is now.
    static bool RememberedOpen();
    static void RememberOpen(bool open);

    // How much larger than drawn for the window shows its content (below 1: smaller).
    double Scale() const;

    // Where the drawn cell (column, row) of `road` is painted; empty when that column is
    // scrolled out of view (the newest columns are always shown).
    QRect CellRect(Road road, int column, int row) const;
    // Where the preview mark of derived road `k` for a `side` hand next is painted.
    QRect PreviewRect(int side, int k) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The same two in the layout the window is drawn for, before scaling.
    QRect LayoutCellRect(Road road, int column, int row) const;
    QRect LayoutPreviewRect(int side, int k) const;

    CShoeRoads m_roads;
};
