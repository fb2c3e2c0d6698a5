// The results window: the last random test's figures and charts, the last search's heat map and
// out-of-sample check, opened by itself beside the main window without disturbing it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>

#include "sim/ParameterSearch.h"
#include "sim/RandomTrial.h"
#include "sim/YieldMap.h"
#include "tests/support/UiTestSupport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/NuvDlg.h"
#include "ui/ResultsWnd.h"
#include "ui/RoadWnd.h"
#include "ui/TestMoney.h"
#include "ui/YieldMapView.h"

namespace {

constexpr std::uint64_t kSeed = 20261211;

QString Fixed(double v) {
    return QString::number(v, 'f', 2);
}

void SaveScreenshot(QWidget& window, const char* name) {
    QCoreApplication::processEvents();
    const QDir dir(QStringLiteral(NUV_SCREENSHOT_DIR));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(window.grab().toImage().save(dir.filePath(QString::fromLatin1(name) + ".png")));
}

// Pixels of `image` inside `area` within a small distance of `colour`.
int PixelsNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 40) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                     std::abs(c.blue() - colour.blue()) <=
                 tolerance;
        }
    }
    return n;
}

// The window with its seed pinned and the hive in a fresh folder, so that nothing it remembers
// reaches another test.
class ResultsWindow : protected FreshHive, public WindowFixture {
protected:
    ResultsWindow() {
        seams.seed = kSeed;
        seams.secondsPerShoe = 1e-6;
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    CResultsWnd* Results() { return dlg.findChild<CResultsWnd*>(); }

    void RunTest(int runs, int shoes) {
        Find<QLineEdit>("m_editTestTimes")->setText(QString::number(runs));
        Find<QLineEdit>("m_editTestShoes")->setText(QString::number(shoes));
        Click("m_btnRandomTest");
    }

    template <typename W>
    W* InResults(const char* name) {
        W* w = Results() ? Results()->findChild<W*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The text of the figures table in the row named `name`, column 1 (units, or the one value)
    // or 2 (yuan).
    QString Figure(const QString& name, int column = 1) {
        auto* table = InResults<QTableWidget>("tblFigures");
        for (int row = 0; table && row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == name) {
                QTableWidgetItem* item = table->item(row, column);
                return item ? item->text() : QString();
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }

    QChart* Chart(const char* name) {
        auto* view = InResults<QChartView>(name);
        return view ? view->chart() : nullptr;
    }

    // What the user sees of a finished test, against the same test run here.
    void ExpectShows(const RandomTrialOptions& asked, const RandomTrialResult& expected) {
        CResultsWnd* results = Results();
        ASSERT_NE(results, nullptr);
        const CTrialStats& st = expected.stats;
        const bool cards = asked.game == Game::Cards;
        const QString heading = InResults<QLabel>("lblTest")->text();
        EXPECT_TRUE(
            heading.contains(QStringLiteral("%1次 × %2靴").arg(asked.runs).arg(asked.shoes)))
            << heading;
        EXPECT_TRUE(heading.contains(cards ? QStringLiteral("真实牌靴") : QStringLiteral("硬币")));
        EXPECT_EQ(InResults<QTabWidget>("tabsResults")->currentIndex(), 0);
        // A card test leads with its money, above everything else of the page and larger, red
        // for a loss; a coin test has no money line.
        auto* money = InResults<QLabel>("lblTestMoney");
        ASSERT_NE(money, nullptr);
        EXPECT_EQ(money->isVisible(), cards);
        if (cards) {
            const TestMoney line = CardTestMoney(st);
            EXPECT_EQ(money->text(), line.text);
            EXPECT_LT(money->mapTo(results, QPoint()).y(),
                      InResults<QLabel>("lblTest")->mapTo(results, QPoint()).y());
            EXPECT_GT(money->font().pointSizeF(),
                      InResults<QLabel>("lblTest")->font().pointSizeF());
            const QRect where(money->mapTo(results, QPoint()), money->size());
            EXPECT_GT(PixelsNear(results->grab().toImage(), where, MoneyColourOnLight(line.loss)),
                      50);
        }

        EXPECT_EQ(Figure(QStringLiteral("测试")), QStringLiteral("%1 靴").arg(st.Shoes()));
        EXPECT_EQ(Figure(QStringLiteral("手数")), QStringLiteral("%1（庄 %2，闲 %3，和 %4）")
                                                      .arg(st.Hands())
                                                      .arg(st.BankerHands())
                                                      .arg(st.PlayerHands())
                                                      .arg(st.TieHands()));
        EXPECT_EQ(Figure(QStringLiteral("赢 / 输 / 平")), QStringLiteral("%1 / %2 / %3 靴")
                                                              .arg(st.ShoesWon())
                                                              .arg(st.ShoesLost())
                                                              .arg(st.ShoesEven()));
        EXPECT_EQ(Figure(QStringLiteral("每靴平均")), Fixed(st.Score().mean));
        EXPECT_EQ(Figure(QStringLiteral("每靴平均"), 2), Fixed(st.Yuan().mean));
        EXPECT_EQ(Figure(QStringLiteral("95% 区间")),
                  Fixed(st.Score().low) + QStringLiteral(" 至 ") + Fixed(st.Score().high));
        EXPECT_EQ(Figure(QStringLiteral("95% 区间"), 2),
                  Fixed(st.Yuan().low) + QStringLiteral(" 至 ") + Fixed(st.Yuan().high));
        EXPECT_EQ(Figure(QStringLiteral("标准差")), Fixed(st.Score().sd));
        EXPECT_EQ(Figure(QStringLiteral("累计")), QString::number(expected.totalWin));
        EXPECT_EQ(Figure(QStringLiteral("累计"), 2), Fixed(st.NetYuan()));
        EXPECT_EQ(Figure(QStringLiteral("最差一靴")), QString::number(st.Worst().score));
        EXPECT_EQ(Figure(QStringLiteral("最好一靴"), 2), Fixed(st.Best().NetYuan()));
        EXPECT_EQ(Figure(QStringLiteral("最大回撤")),
                  QString::number(expected.charts.MaxDrawdownUnits()));
        EXPECT_EQ(Figure(QStringLiteral("最大回撤"), 2),
                  Fixed(static_cast<double>(expected.charts.MaxDrawdownCents()) / 100.0));
        EXPECT_EQ(Figure(QStringLiteral("佣金")),
                  Fixed(st.CommissionYuan()) + QStringLiteral(" 元"));

        // The histogram: two points a bin, at the bin's count.
        QChart* histogram = Chart("chartHistogram");
        ASSERT_NE(histogram, nullptr);
        ASSERT_EQ(histogram->series().size(), 1);
        auto* area = qobject_cast<QAreaSeries*>(histogram->series().front());
        ASSERT_NE(area, nullptr);
        const QList<QPointF> steps = area->upperSeries()->points();
        const std::vector<std::int64_t>& bins = expected.charts.Histogram();
        ASSERT_EQ(steps.size(), static_cast<qsizetype>(2 * bins.size()));
        std::int64_t counted = 0;
        for (std::size_t i = 0; i < bins.size(); ++i) {
            EXPECT_EQ(steps[static_cast<qsizetype>(2 * i)].y(), static_cast<double>(bins[i]));
            EXPECT_EQ(steps[static_cast<qsizetype>(2 * i + 1)].y(), static_cast<double>(bins[i]));
            counted += bins[i];
        }
        EXPECT_EQ(counted, st.Shoes());
        EXPECT_TRUE(histogram->title().contains(Fixed(st.Score().mean)));

        // The running totals: every point of the units curve, and of the yuan curve for cards.
        QChart* curve = Chart("chartCurve");
        ASSERT_NE(curve, nullptr);
        ASSERT_EQ(curve->series().size(), 2);
        auto* units = qobject_cast<QLineSeries*>(curve->series().at(0));
        auto* yuan = qobject_cast<QLineSeries*>(curve->series().at(1));
        ASSERT_TRUE(units && yuan);
        const std::vector<CTrialCharts::Point> unitsCurve = expected.charts.UnitsCurve();
        ASSERT_EQ(units->count(), static_cast<qsizetype>(unitsCurve.size()));
        for (std::size_t i = 0; i < unitsCurve.size(); ++i) {
            EXPECT_EQ(units->at(static_cast<int>(i)),
                      QPointF(static_cast<double>(unitsCurve[i].shoe),
                              static_cast<double>(unitsCurve[i].value)));
        }
        EXPECT_EQ(units->points().back().y(), static_cast<double>(expected.totalWin));
        EXPECT_EQ(yuan->isVisible(), cards);
        // Yuan are drawn in ten thousands once the curve reaches a hundred thousand either way.
        bool tenThousands = false;
        if (cards) {
            const std::vector<CTrialCharts::Point> cents = expected.charts.CentsCurve();
            ASSERT_EQ(yuan->count(), static_cast<qsizetype>(cents.size()));
            for (const CTrialCharts::Point& pt : cents)
                tenThousands = tenThousands || std::llabs(pt.value) >= 10000000;
            EXPECT_DOUBLE_EQ(yuan->points().back().y(), st.NetYuan() / (tenThousands ? 1e4 : 1));
            EXPECT_EQ(yuan->name(),
                      tenThousands ? QStringLiteral("累计（万元）") : QStringLiteral("累计（元）"));
        }
        QStringList axisTitles;
        for (QChart* chart : {histogram, curve}) {
            for (QAbstractAxis* axis : chart->axes()) {
                if (axis->isVisible()) axisTitles << axis->titleText();
            }
        }
        QStringList expectedTitles{QStringLiteral("每靴得分（单位）"), QStringLiteral("靴数"),
                                   QStringLiteral("靴"), QStringLiteral("累计（单位）")};
        if (cards)
            expectedTitles << (tenThousands ? QStringLiteral("累计（万元）")
                                            : QStringLiteral("累计（元）"));
        EXPECT_EQ(axisTitles, expectedTitles);

        // Painted: the histogram's bars and the curve's line are on the screen.
        const QImage image = results->grab().toImage();
        auto areaOf = [&](const char* name) {
            auto* view = InResults<QChartView>(name);
            return QRect(view->mapTo(results, QPoint(0, 0)), view->size());
        };
        EXPECT_GT(PixelsNear(image, areaOf("chartHistogram"), QColor(70, 130, 180), 12), 30);
        EXPECT_GT(PixelsNear(image, areaOf("chartCurve"), QColor(32, 96, 176)), 30);
        EXPECT_EQ(PixelsNear(image, areaOf("chartCurve"), QColor(200, 110, 20)) > 30, cards);
    }
};

// A coin test, a card test and another coin test: each time the window shows that test's
// figures and charts, and it stays one window.
TEST_F(ResultsWindow, ShowsEachTestInTurn) {
    EXPECT_EQ(Results(), nullptr);  // nothing is built before a test
    QAction* item = Find<QAction>("actResults");
    EXPECT_EQ(item->text(), QStringLiteral("测试结果"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());

    const struct {
        const char* name;
        int runs;
        int shoes;
        Game game;
        const char* screenshot;
    } steps[] = {
        {"coin", 2, 400, Game::Coin, "results-1-coin"},
        {"cards", 1, 300, Game::Cards, "results-2-cards"},
        {"coin again", 1, 150, Game::Coin, nullptr},
    };
    CResultsWnd* first = nullptr;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if ((dlg.findChild<QAction*>("actCardsGame")->isChecked()) != (s.game == Game::Cards))
            dlg.findChild<QAction*>("actCardsGame")->trigger();
        RunTest(s.runs, s.shoes);
        const RandomTrialOptions asked{s.runs, s.shoes, kSeed, 1, s.game, true};
        const RandomTrialResult expected = RunRandomTrial(dlg.m_settings, asked);
        ASSERT_GT(expected.shoesPlayed, 100);
        CResultsWnd* results = Results();
        ASSERT_NE(results, nullptr);
        if (!first) first = results;
        EXPECT_EQ(results, first);
        EXPECT_TRUE(results->isVisible());
        EXPECT_TRUE(results->isWindow());
        EXPECT_FALSE(results->isModal());
        EXPECT_EQ(results->windowTitle(), QStringLiteral("测试结果"));
        EXPECT_TRUE(item->isChecked());
        ExpectShows(asked, expected);
        if (s.screenshot) SaveScreenshot(*results, s.screenshot);
    }
    EXPECT_EQ(prompter.Count(), 0u);
}

// The labels an axis shows: its label format at each of its ticks.
QStringList TickLabels(const QValueAxis& axis) {
    QStringList labels;
    const double step = axis.tickInterval();
    if (axis.tickType() != QValueAxis::TicksDynamic || step <= 0) return labels;
    const QByteArray format = axis.labelFormat().toLatin1();
    for (double v = std::ceil((axis.min() - axis.tickAnchor()) / step) * step + axis.tickAnchor();
         v <= axis.max() + 1e-9; v += step)
        labels << QString::asprintf(format.constData(), v);
    return labels;
}

// What a test of one shoe, and one whose mean rounds to nothing, show: whole-number ticks that
// never repeat a label (they read "0 0 1 1 1" once), and a mean of 0.00, never -0.00.
TEST_F(ResultsWindow, TicksAreWholeNumbersAndNothingReadsMinusZero) {
    RunTest(1, 1);
    ASSERT_NE(Results(), nullptr);
    const QChart* histogram = Chart("chartHistogram");
    const QChart* curve = Chart("chartCurve");
    ASSERT_TRUE(histogram && curve);
    for (const QChart* chart : {histogram, curve}) {
        for (QAbstractAxis* a : chart->axes()) {
            const auto* axis = qobject_cast<QValueAxis*>(a);
            ASSERT_NE(axis, nullptr);
            SCOPED_TRACE(axis->titleText().toStdString());
            const QStringList labels = TickLabels(*axis);
            EXPECT_GE(labels.size(), 2) << labels.join(u' ').toStdString();
            EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size())
                << labels.join(u' ').toStdString();
            EXPECT_EQ(axis->tickInterval(), std::round(axis->tickInterval()));
            EXPECT_GE(axis->tickInterval(), 1.0);
        }
    }

    // A thousand shoes, one of them lost by a unit: a mean of -0.001 per shoe.
    RandomTrialResult result;
    result.game = Game::Coin;
    for (int shoe = 1; shoe <= 1000; ++shoe) {
        ShoeOutcome outcome;
        outcome.score = shoe == 500 ? -1 : 0;
        outcome.netCents = outcome.score * 100;
        result.stats.Add(outcome, 1, shoe);
    }
    result.shoesPlayed = 1000;
    Results()->ShowTest({1, 1000, kSeed, 1, Game::Coin, true}, result);
    EXPECT_EQ(Figure(QStringLiteral("每靴平均")), QStringLiteral("0.00"));
    EXPECT_EQ(Figure(QStringLiteral("每靴平均"), 2), QStringLiteral("0.00"));
    EXPECT_FALSE(Chart("chartHistogram")->title().contains(QStringLiteral("-0.00")));
}

// It opens by itself after a test of more than one shoe only; the menu item and its close box
// open and close it; it always holds the last test. The main window keeps the keyboard.
TEST_F(ResultsWindow, OpensByItselfAfterATestOfMoreThanOneShoe) {
    QAction* item = Find<QAction>("actResults");
    const struct {
        int runs;
        int shoes;
        bool opens;
        const char* shown;
    } tests[] = {{1, 1, false, "1 靴"}, {0, 5, false, "0 靴"}, {1, 3, true, "3 靴"}};
    for (const auto& t : tests) {
        SCOPED_TRACE(testing::Message() << t.runs << " x " << t.shoes);
        RunTest(t.runs, t.shoes);
        ASSERT_NE(Results(), nullptr);
        EXPECT_EQ(Results()->isVisible(), t.opens);
        EXPECT_EQ(item->isChecked(), t.opens);
        EXPECT_EQ(Figure(QStringLiteral("测试")), QString::fromUtf8(t.shown));
    }
    // The hands still go to the main window from the keyboard. The offscreen platform activates
    // no window on show, so the attribute that asks a window manager for that is checked too.
    EXPECT_TRUE(Results()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(QApplication::activeWindow(), &dlg);
    Click("btnClear");
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), &dlg);
    QTest::keyClick(focus, Qt::Key_Z);
    QTest::keyClick(focus, Qt::Key_X);
    EXPECT_EQ(dlg.m_shoe.m_nHandCount, 2);

    Results()->close();
    EXPECT_FALSE(item->isChecked());
    RunTest(1, 1);  // updates it, but leaves it closed
    EXPECT_FALSE(Results()->isVisible());
    item->trigger();
    EXPECT_TRUE(Results()->isVisible());
    EXPECT_EQ(Figure(QStringLiteral("测试")), QStringLiteral("1 靴"));
    item->trigger();
    EXPECT_FALSE(Results()->isVisible());
    EXPECT_EQ(prompter.Count(), 0u);
}

// After a search: the heat map of the grid's yields, the pair ranked first, and the ranked pairs
// tested again on fresh shoes (as many as the window asks for).
TEST_F(ResultsWindow, SearchShowsTheHeatMapAndTheCheck) {
    // One grid point with the window's own check: its pair is played on kCheckShoes fresh shoes.
    dlg.m_settings.m_nXXLimitMoney = dlg.m_settings.m_nSXLimitMoney = 0;
    RunTest(2, 2);  // the search's runs and shoes: with kSeed every pair ranks
    dlg.SearchParameters();
    ASSERT_NE(Results(), nullptr);
    auto* check = InResults<QTableWidget>("tblCheck");
    ASSERT_EQ(check->rowCount(), 1);
    EXPECT_EQ(check->item(0, 5)->text(), QString::number(kCheckShoes));

    // A grid of 7 x 9 pairs with a quicker check.
    seams.checkShoes = 3000;
    dlg.m_settings.m_nXXLimitMoney = 3;
    dlg.m_settings.m_nSXLimitMoney = 4;
    prompter.Clear();
    dlg.SearchParameters();
    ASSERT_EQ(prompter.Count(), 2u);  // the question and the report
    SearchOptions o;
    o.win = dlg.m_settings.m_nWinStopMoney;
    o.loss = dlg.m_settings.m_nLossStopMoney;
    o.winRadius = 3;
    o.lossRadius = 4;
    o.runs = 2;
    o.shoes = 2;
    o.seed = kSeed;
    o.checkShoes = 3000;
    QTemporaryDir folder;
    o.folder = QFile::encodeName(folder.path()).toStdString();
    const SearchResult expected = RunSearch(dlg.m_settings, o);
    ASSERT_FALSE(expected.check.empty());
    ASSERT_NE(expected.bestWin, 0);

    CResultsWnd* results = Results();
    EXPECT_TRUE(results->isVisible());
    auto* tabs = InResults<QTabWidget>("tabsResults");
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("寻找最优参数"));
    const QString heading = InResults<QLabel>("lblSearch")->text();
    EXPECT_TRUE(heading.contains(QStringLiteral("盈利点 %1，止损点 %2，平均每靴赢分 %3，收益率 %4%")
                                     .arg(expected.bestWin)
                                     .arg(expected.bestLoss)
                                     .arg(Fixed(expected.bestAverage), Fixed(expected.bestYield))))
        << heading;
    EXPECT_TRUE(heading.contains(QStringLiteral("已测试 63 组，共 63 组")));
    EXPECT_TRUE(InResults<QLabel>("lblCheck")->text().contains(QStringLiteral("3000 靴")));

    ASSERT_EQ(check->rowCount(), static_cast<int>(expected.check.size()));
    for (int row = 0; row < check->rowCount(); ++row) {
        SCOPED_TRACE(row);
        const SearchCheck& c = expected.check[static_cast<std::size_t>(row)];
        QStringList shown;
        for (int col = 0; col < check->columnCount(); ++col) shown << check->item(row, col)->text();
        EXPECT_EQ(
            shown,
            (QStringList{QString::number(c.rank), QString::number(c.win), QString::number(c.loss),
                         Fixed(c.average), Fixed(c.yield), QStringLiteral("3000"),
                         QStringLiteral("%1（%2 至 %3）")
                             .arg(Fixed(c.score.mean), Fixed(c.score.low), Fixed(c.score.high)),
                         Fixed(c.yuan.mean), Fixed(c.checkYield)}));
    }

    // The heat map: a cell a pair, the lowest yield darkest, the highest brightest.
    auto* map = InResults<CYieldMapView>("yieldMap");
    ASSERT_NE(map, nullptr);
    const QImage& cells = map->Image();
    ASSERT_EQ(cells.size(), QSize(7, 9));
    const CYieldMap& yields = expected.yields;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 7; ++c) {
            SCOPED_TRACE(testing::Message() << c << "," << r);
            ASSERT_TRUE(yields.Has(c, r));
            const QColor shown = cells.pixelColor(c, 8 - r);
            if (yields.At(c, r) == yields.Lowest()) {
                EXPECT_EQ(shown, CYieldMapView::ScaleColour(0));
            }
            if (yields.At(c, r) == yields.Highest()) {
                EXPECT_EQ(shown, CYieldMapView::ScaleColour(1));
            }
        }
    }
    const QRect plot = map->PlotRect();
    // The tooltip names the pair under the pointer: the lower left cell, then the upper right.
    EXPECT_EQ(map->TipAt(plot.bottomLeft() + QPoint(2, -2)),
              QStringLiteral("盈利点 %1，止损点 %2：收益率 %3%")
                  .arg(o.win - 3)
                  .arg(o.loss - 4)
                  .arg(Fixed(yields.At(0, 0))));
    EXPECT_TRUE(
        map->TipAt(plot.topRight() + QPoint(-2, 2))
            .startsWith(QStringLiteral("盈利点 %1，止损点 %2：").arg(o.win + 3).arg(o.loss + 4)));
    EXPECT_TRUE(map->TipAt(plot.topLeft() - QPoint(3, 3)).isEmpty());
    const QImage image = map->grab().toImage();
    EXPECT_GT(plot.width(), 200);
    EXPECT_GT(plot.height(), 150);
    EXPECT_GT(PixelsNear(image, plot, CYieldMapView::ScaleColour(1), 0),
              plot.width() * plot.height() / 100);
    EXPECT_GT(PixelsNear(image, plot, CYieldMapView::ScaleColour(0), 0),
              plot.width() * plot.height() / 100);
    SaveScreenshot(*results, "results-3-search");
}

// The main window's own frame and controls never move, and the results window stands beside
// it. The first place avoids the main window and the road window wherever the screen has room.
TEST_F(ResultsWindow, StaysOutOfTheMainWindowsWay) {
    dlg.findChild<QAction*>("actRoads")->trigger();
    const QRect frame = dlg.frameGeometry();
    const QRect geometry = dlg.geometry();
    std::vector<std::pair<QWidget*, QRect>> children;
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        if (!w->isWindow()) children.emplace_back(w, w->geometry());
    }
    RunTest(1, 5);
    ASSERT_TRUE(Results() && Results()->isVisible());
    EXPECT_EQ(dlg.frameGeometry(), frame);
    EXPECT_EQ(dlg.geometry(), geometry);
    for (const auto& [w, rect] : children) EXPECT_EQ(w->geometry(), rect) << w->objectName();
    EXPECT_TRUE(dlg.screen()->availableGeometry().contains(Results()->frameGeometry()));

    // Where it and the road window go is SideWndTest's.
    EXPECT_FALSE(Results()->frameGeometry().intersects(frame));
    EXPECT_FALSE(Results()->frameGeometry().intersects(Find<QWidget>("roadWnd")->frameGeometry()));
}

// Only a place the user moved the window to is remembered, and it is used at the next start.
TEST_F(ResultsWindow, RemembersOnlyWhereTheUserPutIt) {
    RunTest(1, 4);
    ASSERT_TRUE(Results() && Results()->isVisible());
    const QString opened = Text();
    EXPECT_FALSE(opened.contains(QStringLiteral("ResultsWnd")));
    Results()->move(1000, 300);  // clear of the main window, whole on the screen
    QTRY_VERIFY_WITH_TIMEOUT(Text().contains(QStringLiteral("\"ResultsWndX\"=dword:000003e8\n"
                                                            "\"ResultsWndY\"=dword:0000012c")),
                             5000);
    CRecordingPrompter quiet;
    CTestSeams againSeams;
    againSeams.seed = kSeed;
    CnuvDlg again(nullptr, againSeams.For(&quiet));
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.findChild<CResultsWnd*>(), nullptr);  // nothing to show at a start
    again.findChild<QAction*>("actResults")->trigger();
    CResultsWnd* results = again.findChild<CResultsWnd*>();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->pos(), QPoint(1000, 300));
}

// A full 300 x 300 heat map after a search on the window's default grid (29 ± 200 x 292 ± 20000)
// opens and paints in well under a second.
TEST_F(ResultsWindow, FullHeatMapOpensQuickly) {
    SearchOptions o;
    o.winRadius = 200;
    o.lossRadius = 20000;
    SearchResult search;
    search.gridPoints = 401 * 40001;
    search.pointsDone = search.gridPoints;
    search.yields = CYieldMap(o.win - o.winRadius, 401, o.loss - o.lossRadius, 40001);
    for (int r = 0; r < CYieldMap::kMaxCells; ++r) {
        for (int c = 0; c < CYieldMap::kMaxCells; ++c) {
            const std::int64_t win = search.yields.WinFrom(c), loss = search.yields.LossFrom(r);
            search.yields.Add(win, loss, static_cast<float>(std::sin(win * 0.05) * 10 + r * 0.1));
        }
    }
    search.bestWin = 100;
    search.bestLoss = 5000;
    QElapsedTimer clock;
    clock.start();
    CResultsWnd wnd(&dlg);
    wnd.ShowSearch(o, search);
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd));
    const QImage image = wnd.grab().toImage();
    const qint64 ms = clock.elapsed();
    std::printf("results window with a 300 x 300 heat map: built, filled and painted in %lld ms\n",
                static_cast<long long>(ms));
    EXPECT_LT(ms, 1000);
    EXPECT_EQ(wnd.findChild<CYieldMapView*>()->Image().size(), QSize(300, 300));
    SaveScreenshot(wnd, "results-4-full-heat-map");
}

}  // namespace
