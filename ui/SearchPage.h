#pragma once

#include <QWidget>

class CYieldMapView;
class QLabel;
class QTableWidget;
struct SearchOptions;
struct SearchResult;

// The results window's page of the last parameter search: the heat map of yields over win-stop
// and stop-loss with the best pair ringed, and the out-of-sample check of the ranked pairs.
class CSearchPage : public QWidget {
    Q_OBJECT

public:
    explicit CSearchPage(QWidget* parent = nullptr);

    // Shows the search asked for by `options`.
    void Show(const SearchOptions& options, const SearchResult& result);

private:
    QLabel* m_lblSearch = nullptr;
    CYieldMapView* m_pYieldMap = nullptr;
    QLabel* m_lblCheck = nullptr;
    QTableWidget* m_pCheck = nullptr;
};
