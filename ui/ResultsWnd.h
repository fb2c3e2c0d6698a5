#pragma once

#include "ui/SideWnd.h"

class CSearchPage;
class CTrialPage;
class QTabWidget;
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
    QTabWidget* m_pTabs = nullptr;
    CTrialPage* m_pTrialPage = nullptr;
    CSearchPage* m_pSearchPage = nullptr;
};
