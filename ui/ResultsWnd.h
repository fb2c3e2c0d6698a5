#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class CYieldMapView;
class QAreaSeries;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QTabWidget;
class QTableWidget;
class QTimer;
class QValueAxis;
struct RandomTestOptions;
struct RandomTestResult;
struct SearchOptions;
struct SearchResult;

// The results window "测试结果": the last random test (its figures, the histogram of shoe scores
// and the running total over the shoes) on one tab, the last parameter search (the heat map of
// yields over win-stop and stop-loss and the out-of-sample check of the ranked pairs) on the
// other. A window of its own beside the main window, never modal; it is built once and its
// charts are refilled for every test.
class CResultsWnd : public QWidget {
    Q_OBJECT

public:
    explicit CResultsWnd(QWidget* parent);
    // Remembers where the user moved the window, if that changed.
    ~CResultsWnd() override;

    // Shows the test asked for by `options`, with its charts when it kept them, and turns to it.
    void ShowTest(const RandomTestOptions& options, const RandomTestResult& result);
    // Shows the search asked for by `options` and turns to it.
    void ShowSearch(const SearchOptions& options, const SearchResult& result);

    // Shows the window where the user last put it, or else beside `owner` clear of `other` (the
    // road window, when it is open), without taking the keyboard from the main window.
    void ShowBeside(const QWidget& owner, const QWidget* other);

    // Where a window of frame `size` goes on `screen` (its available area): right or left of
    // the frame `owner`, else beside or below `other` when that is not empty, the first place
    // that is whole on the screen and overlaps neither; else the first that keeps clear of
    // `owner` alone; else as near the right of `owner` as the screen allows.
    static QPoint PlaceBeside(const QRect& owner, const QRect& other, const QSize& size,
                              const QRect& screen);
    // The frame size to open with: `size`, made narrower (down to `smallest`) when that lets it
    // stand whole beside `owner` on `screen`, and no taller than the screen.
    static QSize SizeBeside(const QRect& owner, const QSize& size, const QSize& smallest,
                            const QRect& screen);

signals:
    // The user closed the window.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QWidget* CreateTestPage();
    QWidget* CreateSearchPage();
    void SavePosition();

    QTabWidget* m_pTabs = nullptr;
    // The test's page.
    QLabel* m_lblMoney = nullptr;  // a card test's money, first
    QLabel* m_lblTest = nullptr;
    QTableWidget* m_pFigures = nullptr;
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

    QTimer* m_pSaveTimer;
    QPoint m_ptPlaced;       // where the window was put; a move away from it is the user's
    bool m_bPlaced = false;  // shown at least once
    bool m_bMoved = false;   // the user moved it since
};
