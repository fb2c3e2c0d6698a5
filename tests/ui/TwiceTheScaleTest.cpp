// The windows on a screen of twice the scale (a run of this program with NUV_TEST_SCREEN_SCALE=2,
// which ctest makes): everything the main window paints is drawn at 2x, and the three windows are
// pictured together.
#include <gtest/gtest.h>

#include <string_view>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "tests/support/UiTestSupport.h"
#include "ui/Artwork.h"
#include "ui/Layout.h"
#include "ui/NuvDlg.h"

namespace {

void ClickHandsIn(CnuvDlg& dlg, std::string_view hands) {
    for (const char h : hands)
        ClickButton(dlg, h == 'B' ? "btnBanker" : h == 'P' ? "btnPlayer" : "btnTie");
}

TEST(TwiceTheScale, TheMainWindowIsDrawnAtTheScreensScale) {
    if (QGuiApplication::primaryScreen()->devicePixelRatio() != 2)
        GTEST_SKIP() << "runs on a screen of twice the scale only (NUV_TEST_SCREEN_SCALE=2)";
    const FreshHive hive;
    CRecordingPrompter prompter;
    CTestSeams seams;
    seams.seed = std::uint64_t{20261213};
    CnuvDlg dlg(nullptr, seams.For(&prompter));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QImage shot = dlg.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(layout::kClientWidth, layout::kClientHeight) * 2);
    // The header band as the window shows it is the picture drawn at 2x, not the 1x one blown up.
    const QRect header(0, 0, layout::kClientWidth * 2, layout::kHeaderBottom * 2);
    const QImage sharp = DrawBackground(2).convertToFormat(shot.format()).copy(header);
    const QImage blownUp = DrawBackground(1)
                               .scaled(QSize(layout::kClientWidth, layout::kClientHeight) * 2)
                               .convertToFormat(shot.format())
                               .copy(header);
    const QImage shown = shot.copy(header);
    // Left of the menu button (412 layout pixels in), which the window draws over the picture.
    const int left = 412 * 2;
    int sameAsSharp = 0, sameAsBlownUp = 0;
    for (int y = 0; y < header.height(); ++y) {
        for (int x = 0; x < left; ++x) {
            sameAsSharp += shown.pixel(x, y) == sharp.pixel(x, y);
            sameAsBlownUp += shown.pixel(x, y) == blownUp.pixel(x, y);
        }
    }
    EXPECT_GT(sameAsSharp, sameAsBlownUp);
    EXPECT_EQ(sameAsSharp, header.height() * left);

    // The three windows together, for a look by eye.
    ClickHandsIn(dlg, "BPBPBPPBBPBBBPPPPB");
    dlg.findChild<QAction*>(QStringLiteral("actRoads"))->trigger();
    dlg.findChild<QLineEdit*>(QStringLiteral("m_editTestTimes"))->setText(QStringLiteral("2"));
    dlg.findChild<QLineEdit*>(QStringLiteral("m_editTestShoes"))->setText(QStringLiteral("300"));
    dlg.RunRandomTest();
    QCoreApplication::processEvents();
    const QRect free = dlg.screen()->availableGeometry();
    QImage desktop(free.size() * 2, QImage::Format_RGB32);
    desktop.setDevicePixelRatio(2);
    desktop.fill(QColor(58, 64, 72));
    QPainter painter(&desktop);
    for (const char* name : {"", "roadWnd", "resultsWnd"}) {
        QWidget* window = *name ? dlg.findChild<QWidget*>(QString::fromLatin1(name)) : &dlg;
        if (!window || !window->isVisible()) continue;
        painter.drawPixmap(window->geometry().topLeft() - free.topLeft(), window->grab());
    }
    painter.end();
    const QDir dir(QStringLiteral(NUV_SCREENSHOT_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(desktop.save(dir.filePath(QStringLiteral("screens-2x.png"))));
}

}  // namespace
