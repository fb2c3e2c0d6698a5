#include "ui/ResultsWnd.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/SearchPage.h"
#include "ui/TrialPage.h"

namespace {

// Extra values in the settings key: where the user last put the window.
constexpr std::string_view kXName = "ResultsWndX";
constexpr std::string_view kYName = "ResultsWndY";

constexpr QSize kDefaultSize{880, 640};
// The figures above two charts side by side, with a scroll bar for what is lower than this.
constexpr QSize kSmallestSize{600, 400};

}  // namespace

CResultsWnd::CResultsWnd(QWidget* parent) : CSideWnd(parent, kXName, kYName) {
    // A window of its own with a title, a close box and a size the user may change.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setObjectName(QStringLiteral("resultsWnd"));
    setWindowTitle(tr("测试结果"));

    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("tabsResults"));
    m_pTrialPage = new CTrialPage;
    // Where the window is too low for the test's page, it scrolls.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrollTest"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_pTrialPage);
    m_pSearchPage = new CSearchPage;
    m_pTabs->addTab(scroll, tr("随机测试"));
    m_pTabs->addTab(m_pSearchPage, tr("寻找最优参数"));
    m_pTabs->setTabEnabled(1, false);  // until a search has run
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pTabs);
    setMinimumSize(Needs().smallest);
    resize(Needs().preferred);
}

SideNeeds CResultsWnd::Needs() {
    return {kDefaultSize, kSmallestSize, false};
}

void CResultsWnd::ShowTest(const RandomTrialOptions& options, const RandomTrialResult& result) {
    m_pTrialPage->Show(options, result);
    m_pTabs->setCurrentIndex(0);
}

void CResultsWnd::ShowSearch(const SearchOptions& options, const SearchResult& result) {
    m_pSearchPage->Show(options, result);
    m_pTabs->setTabEnabled(1, true);
    m_pTabs->setCurrentIndex(1);
}

void CResultsWnd::resizeEvent(QResizeEvent* event) {
    CSideWnd::resizeEvent(event);
    m_pTrialPage->Reflow(width());
}
