// Writes pictures of the main states of the window into the build folder, for a look by eye.
#include <gtest/gtest.h>

#include <string_view>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "engine/Side.h"
#include "tests/support/ShoeRecords.h"
#include "tests/support/UiTestSupport.h"
#include "ui/AboutDlg.h"
#include "ui/Artwork.h"
#include "ui/Layout.h"
#include "ui/NuvDlg.h"
#include "ui/SideWnd.h"

namespace {

// What the screen shows of the window; the widget's own rendering where the platform cannot
// read a window back.
QImage Screenshot(QWidget& window) {
    QCoreApplication::processEvents();
    QImage image;
    if (QScreen* screen = window.screen()) image = screen->grabWindow(window.winId()).toImage();
    if (image.isNull()) image = window.grab().toImage();
    return image;
}

void Save(const QImage& image, const char* name) {
    const QDir dir(QStringLiteral(NUV_SCREENSHOT_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

void ClickHands(CnuvDlg& dlg, std::string_view hands) {
    for (const char h : hands) {
        ClickButton(dlg, h == 'B' ? "btnBanker" : h == 'P' ? "btnPlayer" : "btnTie");
    }
}

}  // namespace

TEST(Screenshots, MainStates) {
    CRecordingPrompter prompter;
    CnuvDlg dlg(nullptr, &prompter);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    Save(Screenshot(dlg), "1-empty");

    // Eleven hands; the twelfth is advised banker 1, below the table minimum, so split.
    ClickHands(dlg, "BPBPBPPBBPB");
    Save(Screenshot(dlg), "2-running-split-bet");

    // The rest of a shoe that ends on its fourth won cycle; hand 20 is a tie.
    ClickHands(dlg, "BBPPPPBBTPPPPPPBBPBBP");
    EXPECT_EQ(prompter.Count(), 1u);
    Save(Screenshot(dlg), "3-ended");

    QImage about;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            about = Screenshot(*box);
            box->accept();
        }
    });
    dlg.OnAbout();
    Save(about, "4-about");

    // 100000 runs in the narrow runs edit.
    dlg.findChild<QLineEdit*>(QStringLiteral("m_editTestTimes"))->setText(QStringLiteral("100000"));
    Save(Screenshot(dlg).copy(0, layout::kTestBandTop, layout::kClientWidth,
                              layout::kClientHeight - layout::kTestBandTop),
         "9-runs-100000");
    Save(DrawIcon(128), "5-icon");
}

TEST(Screenshots, FullShoeAndLargeFigures) {
    CRecordingPrompter prompter;
    CnuvDlg dlg(nullptr, &prompter);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    // No stop rule in reach: the shoe runs to its 66th hand.
    ShoeSettings& s = dlg.m_settings;
    s.m_nWinStopMoney = s.m_nLossStopMoney = 100000;
    s.m_nWinStopNum = s.m_nDangerous1 = s.m_nDangerous2 = 1000;
    ClickHands(dlg, "BPPBBPBPPPBBPBPPBPBBBPPBPBPBBPPBPBBPPPBPBBPBPBBPBPPBBPBPBPBBPPBBPB");
    Save(Screenshot(dlg), "6-full-shoe-ended");

    // Large table limits, a settled +120 and -300, and the advice of the largest stake, written
    // straight into the record.
    dlg.OnClear();
    s = ShoeSettings{};
    s.m_nXXLimitMoney = 10000;
    s.m_nSXLimitMoney = 2000000;
    ClickHands(dlg, "BPBPBPBPBPB");
    CShoeEngine& shoe = dlg.m_shoe;
    CRecordBuilder(shoe)
        .Advice(4, SIDE_BANKER, 120)
        .Advice(5, SIDE_PLAYER, -300)
        .Advice(11, SIDE_BANKER)
        .Stake(11, 300);
    dlg.update();
    Save(Screenshot(dlg), "7-large-values-long-advice");
}

// A test of card shoes: its figures in the test row, its last shoe with ties in the record, and
// the money line in the foot band.
TEST(Screenshots, CardShoeTestWithItsMoney) {
    const FreshHive hive;  // the game chosen here is not remembered for other tests
    CRecordingPrompter prompter;
    CTestSeams seams;
    seams.seed = std::uint64_t{20261211};
    CnuvDlg dlg(nullptr, seams.For(&prompter));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.findChild<QAction*>(QStringLiteral("actCardsGame"))->trigger();
    dlg.findChild<QLineEdit*>(QStringLiteral("m_editTestTimes"))->setText(QStringLiteral("2"));
    dlg.findChild<QLineEdit*>(QStringLiteral("m_editTestShoes"))->setText(QStringLiteral("1500"));
    dlg.RunRandomTest();
    EXPECT_FALSE(dlg.findChild<QLabel*>(QStringLiteral("lblMoney"))->text().isEmpty());
    Save(Screenshot(dlg), "8-card-test-money");
}

// All three windows on each of the test's screens as a player sees them after a card test with
// the road window open: each window's own rendering drawn where the window code put it, on a plain
// desktop. The side windows must cover none of the main window.
TEST(Screenshots, AllThreeWindowsOnEachScreen) {
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect free = screen->availableGeometry();
        SCOPED_TRACE(free.width());
        const FreshHive hive;
        CRecordingPrompter prompter;
        CTestSeams seams;
        seams.seed = std::uint64_t{20261213};
        CnuvDlg dlg(nullptr, seams.For(&prompter));
        dlg.move(PlaceMainWindow(free, dlg.frameGeometry().size(), 0));
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        ClickHands(dlg, "BPBPBPPBBPBBBPPPPB");
        dlg.findChild<QAction*>(QStringLiteral("actRoads"))->trigger();
        dlg.findChild<QAction*>(QStringLiteral("actCardsGame"))->trigger();
        dlg.findChild<QLineEdit*>(QStringLiteral("m_editTestTimes"))->setText(QStringLiteral("2"));
        dlg.findChild<QLineEdit*>(QStringLiteral("m_editTestShoes"))
            ->setText(QStringLiteral("300"));
        dlg.RunRandomTest();
        QWidget* road = dlg.findChild<QWidget*>(QStringLiteral("roadWnd"));
        QWidget* results = dlg.findChild<QWidget*>(QStringLiteral("resultsWnd"));
        ASSERT_TRUE(road && results && road->isVisible() && results->isVisible());
        QCoreApplication::processEvents();
        // The running totals' title is painted whole: on a narrow screen it gives up the
        // drawdown's figures (they stand in the table beside it) rather than being cut short.
        QChart* curve = results->findChild<QChartView*>(QStringLiteral("chartCurve"))->chart();
        results->grab();
        QString painted;
        for (QGraphicsItem* item : curve->scene()->items()) {
            if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
                text && text->toPlainText().startsWith(QStringLiteral("累计输赢")))
                painted = text->toPlainText();
        }
        EXPECT_EQ(painted, curve->title());
        if (free.width() >= 1920) {
            EXPECT_TRUE(painted.endsWith(QStringLiteral("元）")));
        }

        QImage desktop(free.size(), QImage::Format_RGB32);
        desktop.fill(QColor(58, 64, 72));
        QPainter painter(&desktop);
        for (QWidget* window : {static_cast<QWidget*>(&dlg), road, results}) {
            EXPECT_TRUE(free.contains(window->frameGeometry()));
            if (window != &dlg) {
                EXPECT_FALSE(window->frameGeometry().intersects(dlg.frameGeometry()));
            }
            painter.fillRect(window->frameGeometry().translated(-free.topLeft()),
                             QColor(20, 20, 20));
            painter.drawImage(window->geometry().topLeft() - free.topLeft(),
                              window->grab().toImage());
        }
        painter.end();
        Save(desktop, QStringLiteral("screens-%1x%2")
                          .arg(free.width())
                          .arg(free.height())
                          .toLatin1()
                          .constData());
    }
}
