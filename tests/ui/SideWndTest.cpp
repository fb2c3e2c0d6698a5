// The road and results windows beside the main window: where they go on the screens players have,
// that they never cover it, and that the keys pressed in them act on it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "tests/support/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Layout.h"
#include "ui/NuvDlg.h"
#include "ui/ResultsWnd.h"
#include "ui/RoadWnd.h"
#include "ui/SideWnd.h"

namespace {

constexpr QSize kMainClient{layout::kClientWidth, layout::kClientHeight};

QRect MainFrame(QPoint at, const QMargins& frame) {
    return QRect(at, kMainClient.grownBy(frame));
}

// Every arrangement: whole on the screen, clear of the main window and of each other, each
// between its smallest and its preferred size, the road window scaled as a whole. Where there is
// no such arrangement, the main window's buttons and result grid still stay uncovered.
TEST(SideWindowPlaces, BesideTheMainWindowOnEveryScreenOfAtLeast1280x1024) {
    const QMargins none(0, 0, 0, 0);
    const QMargins titled(1, 28, 1, 1);
    const QRect hd(0, 0, 1920, 1080);
    const QRect sxga(0, 0, 1280, 1024);
    const auto opening = [&](const QRect& screen, const QMargins& frame, int copy = 0) {
        return MainFrame(PlaceMainWindow(screen, kMainClient.grownBy(frame), copy), frame);
    };
    struct Case {
        const char* name;
        QRect screen;
        QMargins frame;
        QRect owner;
        bool fits;
        std::optional<QRect> road = std::nullopt;  // pinned where given
        std::optional<QRect> results = std::nullopt;
    };
    const Case cases[] = {
        {"1920x1080, where the main window opens", hd, none, opening(hd, none), true,
         QRect(552, 0, 740, 484), QRect(552, 492, 880, 588)},
        {"1920x1080 with title bars", hd, titled, opening(hd, titled), true},
        {"1920x1080, main window in the middle", hd, titled, MainFrame({688, 200}, titled), true},
        {"1920x1080, main window at the right", hd, titled, MainFrame({1374, 0}, titled), true},
        {"1280x1024, where the main window opens", sxga, none, opening(sxga, none), true,
         QRect(552, 0, 728, 476)},
        {"1280x1024 with title bars", sxga, titled, opening(sxga, titled), true},
        {"1280x1024, a second copy", sxga, titled, opening(sxga, titled, 1), true},
        {"1280x1024 right of a 1920x1080 screen", sxga.translated(1920, 0), titled,
         opening(sxga.translated(1920, 0), titled), true},
        {"2560x1440: both at their full size", QRect(0, 0, 2560, 1440), titled,
         opening(QRect(0, 0, 2560, 1440), titled), true, std::nullopt,
         QRect(QPoint(554, 521), QSize(880, 640).grownBy(titled))},
        {"1366x768: the road window beside it, the results window in the corner",
         QRect(0, 0, 1366, 768), titled, opening(QRect(0, 0, 1366, 768), titled), false},
        {"1024x768", QRect(0, 0, 1024, 768), titled, opening(QRect(0, 0, 1024, 768), titled),
         false},
        {"1280x1024, main window dragged to the middle", sxga, titled,
         MainFrame({368, 180}, titled), false},
    };
    const SideNeeds road = CRoadWnd::Needs();
    const SideNeeds results = CResultsWnd::Needs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SidePlaces p = PlaceSideWindows(c.screen, c.owner, c.frame, road, results);
        EXPECT_EQ(p.fits, c.fits);
        for (const QRect& r : {p.road, p.results}) EXPECT_TRUE(c.screen.contains(r)) << r.x();
        if (c.road) {
            EXPECT_EQ(p.road, *c.road);
        }
        if (c.results) {
            EXPECT_EQ(p.results, *c.results);
        }
        const QSize roadClient = p.road.size().shrunkBy(c.frame);
        const QSize resultsClient = p.results.size().shrunkBy(c.frame);
        EXPECT_TRUE(roadClient.expandedTo(road.smallest) == roadClient);
        EXPECT_TRUE(resultsClient.expandedTo(results.smallest) == resultsClient);
        EXPECT_TRUE(roadClient.boundedTo(road.preferred) == roadClient);
        EXPECT_TRUE(resultsClient.boundedTo(results.preferred) == resultsClient);
        EXPECT_NEAR(static_cast<double>(roadClient.width()) / roadClient.height(),
                    static_cast<double>(road.preferred.width()) / road.preferred.height(), 0.01);
        if (c.fits) {
            EXPECT_FALSE(p.road.intersects(c.owner));
            EXPECT_FALSE(p.results.intersects(c.owner));
            EXPECT_FALSE(p.road.intersects(p.results));
        } else {
            const QRect buttonsAndGrid(
                c.owner.topLeft(), QSize(c.owner.width(), c.frame.top() + layout::kAdviceStripTop));
            EXPECT_FALSE(p.road.intersects(buttonsAndGrid));
            EXPECT_FALSE(p.results.intersects(buttonsAndGrid));
        }
    }
}

// Each further copy of the program opens a step away from the one before, whole on the screen.
TEST(SideWindowPlaces, FurtherCopiesOfTheMainWindowOpenAStepAway) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize frame(546, 668);
    QPoint last(-1, -1);
    for (int copy = 0; copy < 12; ++copy) {
        SCOPED_TRACE(copy);
        const QPoint at = PlaceMainWindow(screen, frame, copy);
        EXPECT_TRUE(screen.contains(QRect(at, frame)));
        if (copy <= 8) {
            EXPECT_NE(at, last);
        }
        last = at;
    }
    EXPECT_EQ(PlaceMainWindow(screen, frame, 0), QPoint(0, 0));
    EXPECT_EQ(PlaceMainWindow(screen.translated(1920, 0), frame, 1), QPoint(1952, 32));
}

class SideWindows : protected FreshHive, public WindowFixture {
protected:
    SideWindows() {
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    // Opens both side windows beside the main window where it stands.
    void OpenBoth() {
        dlg.findChild<QAction*>(QStringLiteral("actRoads"))->setChecked(true);
        dlg.findChild<QAction*>(QStringLiteral("actResults"))->setChecked(true);
        QCoreApplication::processEvents();
    }
    CRoadWnd* Road() { return dlg.findChild<CRoadWnd*>(); }
    CResultsWnd* Results() { return dlg.findChild<CResultsWnd*>(); }
};

// On both of the test's screens the side windows open beside the main window, cover none of it
// and none of each other, and the road window's cells follow its size.
TEST_F(SideWindows, OpenBesideTheMainWindowOnBothScreens) {
    // The test program's headless screens are 1920 x 1080 and 1280 x 1024 (see UiTestMain); a
    // smaller screen of another platform is no case of this test.
    int screens = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect free = screen->availableGeometry();
        if (free.width() < 1280 || free.height() < 1024) continue;
        ++screens;
        SCOPED_TRACE(free.width());
        dlg.move(free.topLeft());
        OpenBoth();
        ASSERT_TRUE(Road() && Results());
        const QRect main = dlg.frameGeometry();
        for (const QWidget* side :
             {static_cast<QWidget*>(Road()), static_cast<QWidget*>(Results())}) {
            EXPECT_TRUE(side->isVisible());
            EXPECT_TRUE(free.contains(side->frameGeometry()));
            EXPECT_FALSE(side->frameGeometry().intersects(main));
        }
        EXPECT_FALSE(Road()->frameGeometry().intersects(Results()->frameGeometry()));
        // The bead plate's first cell is 20 pixels at full size, and scales with the window.
        EXPECT_NEAR(Road()->CellRect(CRoadWnd::Road::Bead, 0, 0).width(), 20 * Road()->Scale(),
                    1.0);
        EXPECT_GE(Road()->Scale(), 0.9);
        Road()->close();
        Results()->close();
    }
    if (screens == 0) GTEST_SKIP() << "no screen of 1280 x 1024 or more";
}

// Hands and Back keyed in a side window go to the main window; other keys do nothing there.
TEST_F(SideWindows, KeysPressedInASideWindowActOnTheMainWindow) {
    OpenBoth();
    ASSERT_TRUE(Road() && Results());
    QTest::keyClick(Road(), Qt::Key_Z);
    QTest::keyClick(Results(), Qt::Key_2);
    QTest::keyClick(Road(), Qt::Key_3, Qt::KeypadModifier);
    QTest::keyClick(Results(), Qt::Key_H);
    EXPECT_EQ(dlg.m_shoe.ResultLetters(dlg.m_shoe.m_nHandCount), "ZXHH");
    QTest::keyClick(Results(), Qt::Key_Backspace);
    QTest::keyClick(Road(), Qt::Key_B);
    QTest::keyClick(Results(), Qt::Key_P);
    EXPECT_EQ(dlg.m_shoe.ResultLetters(dlg.m_shoe.m_nHandCount), "ZXH");
    EXPECT_EQ(prompter.Count(), 0u);
}

// A second copy of the program running beside this one opens a step away from it, and a copy
// started after it closed takes its place again.
TEST_F(SideWindows, ASecondCopyOpensAStepAwayFromTheFirst) {
    CRecordingPrompter quiet;
    QPoint secondAt;
    {
        CnuvDlg second(nullptr, &quiet);
        second.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
        secondAt = second.pos();
        EXPECT_EQ(secondAt, dlg.pos() + QPoint(32, 32));
        EXPECT_TRUE(second.screen()->availableGeometry().contains(second.frameGeometry()));
    }
    CnuvDlg third(nullptr, &quiet);
    EXPECT_EQ(third.pos(), secondAt);
}

}  // namespace
