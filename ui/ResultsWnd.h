#pragma once

#include "ui/SideWnd.h"

class CYieldMapView;
class QAreaSeries;
class QBoxLayout;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QTabWidget;
class QTableWidget;
class QValueAxis;
struct RandomTrialOptions;
struct RandomTrialResult;
struct SearchOptions;
struct SearchResult;

// The results window "测试结果": the last random test (its figures, the histogram of shoe scores
// and the running total over the shoes) on one tab, the last parameter search (the heat map of
// yields over win-stop and stop-loss and the out-of-sample check of the ranked pairs) on the
// other. A window of its own beside the main window, never modal; it is built once and its
// charts are refilled for every test. Narrower than the figures and the charts side by side, its
// test page puts the charts under the figures, and scrolls where it is too low for them.
class CResultsWnd : public CSideWnd {
    Q_OBJECT

public:
    explicit CResultsWnd(QWidget* parent);

    // The size it opens with where there is room, and the least it is of use at.
    static SideNeeds Needs();

    // Shows the test asked for by `options`, with its charts when it kept them, and turns to it.
    void ShowTest(const RandomTrialOptions& options, const RandomTrialResult& result);
    // Shows the search asked for by `options` and turns to it.
    void ShowSearch(const SearchOptions& options, const SearchResult& result);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* CreateTestPage();
    QWidget* CreateSearchPage();
    // Figures and charts side by side when the window is wide enough, else one above the other.
    void Reflow();

    QTabWidget* m_pTabs = nullptr;
    // The test's page.
    QLabel* m_lblMoney = nullptr;  // a card test's money, first
    QLabel* m_lblTest = nullptr;
    QTableWidget* m_pFigures = nullptr;
    QLabel* m_lblNotes = nullptr;       // what the less common figures mean
    QBoxLayout* m_pTestRow = nullptr;   // the figures, then the charts
    QBoxLayout* m_pChartBox = nullptr;  // the two charts
    QChart* m_pHistogramChart = nullptr;
    QLineSeries* m_pHistogramLine = nullptr;  // the upper edge of the histogram's area
    QAreaSeries* m_pHistogram = nullptr;
    QValueAxis* m_pScoreAxis = nullptr;
    QValueAxis* m_pCountAxis = nullptr;
    QChart* m_pCurveChart = nullptr;
    QLineSeries* m_pUnitsCurve = nullptr;
    QLineSeries* m_pYuanCurve = nullptr;
    QValueAxis* m_pShoeAxis = nullptr;
    QValueAxis* m_pUnitsAxis = nullptr;
    QValueAxis* m_pYuanAxis = nullptr;
    // The search's page.
    QLabel* m_lblSearch = nullptr;
    CYieldMapView* m_pYieldMap = nullptr;
    QLabel* m_lblCheck = nullptr;
    QTableWidget* m_pCheck = nullptr;
};
