#include "ui/ResultsWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "settings/SettingsStore.h"
#include "sim/ParameterSearch.h"
#include "sim/RandomTrial.h"
#include "ui/TestMoney.h"
#include "ui/YieldMapView.h"

namespace {

// Extra values in the settings key: where the user last put the window.
constexpr std::string_view kXName = "ResultsWndX";
constexpr std::string_view kYName = "ResultsWndY";

constexpr QSize kDefaultSize{880, 640};
// Narrower than this the test page puts the charts under the figures.
constexpr int kSideBySideWidth = 720;
// The figures above two charts side by side, with a scroll bar for what is lower than this.
constexpr QSize kSmallestSize{600, 400};

const QColor kUnitsColour(32, 96, 176);
const QColor kYuanColour(200, 110, 20);
const QColor kBarColour(70, 130, 180);

// The rows of the figures table; those with one value span both columns.
enum FigureRow {
    kRowGame,
    kRowShoes,
    kRowHands,
    kRowWonLost,
    kRowFirstLoss,
    kRowMean,
    kRowInterval,
    kRowSd,
    kRowSe,
    kRowTotal,
    kRowWorst,
    kRowBest,
    kRowDrawdown,
    kRowCommission,
    kFigureRows
};
constexpr const char16_t* kFigureNames[kFigureRows] = {
    u"游戏",   u"测试",   u"手数", u"赢 / 输 / 平", u"开始输的次数", u"每靴平均", u"95% 区间",
    u"标准差", u"标准误", u"累计", u"最差一靴",     u"最好一靴",     u"最大回撤", u"佣金"};

enum CheckColumn {
    kColRank,
    kColWin,
    kColLoss,
    kColAverage,
    kColYield,
    kColShoes,
    kColScore,
    kColYuan,
    kColCheckYield,
    kCheckColumns
};

// The application font (宋体, mapped to an installed Song face) at `tenths` of a point. Qt Charts
// would otherwise pick its own Latin face, which has no Chinese.
QFont ChartFont(int tenths, bool bold = false) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(tenths / 10.0);
    font.setBold(bold);
    return font;
}

QString Fixed(double v) {
    return FixedText(v, 2);
}

QString Interval(double low, double high) {
    return QStringLiteral("%1 至 %2").arg(Fixed(low), Fixed(high));
}

QValueAxis* MakeAxis(const QString& title, const QColor& colour = QColor(60, 60, 60)) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(ChartFont(90, true));
    axis->setLabelsFont(ChartFont(85));
    axis->setTitleBrush(colour);
    axis->setLabelsColor(colour);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

QChart* MakeChart() {
    auto* chart = new QChart;
    chart->setTitleFont(ChartFont(100, true));
    chart->legend()->setFont(ChartFont(90));
    chart->legend()->setVisible(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

QChartView* MakeView(QChart* chart, const char* name) {
    auto* view = new QChartView(chart);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(280, 200);
    return view;
}

QTableWidget* MakeTable(int rows, int columns, const char* name) {
    auto* table = new QTableWidget(rows, columns);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 8);
    table->setWordWrap(false);
    table->setStyleSheet(QStringLiteral("QTableView::item { padding: 0px 6px; }"));
    return table;
}

void SetCell(QTableWidget* table, int row, int column, const QString& text,
             Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    auto* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(text);
    item->setToolTip(text);  // the whole figure, should a narrow column cut it short
    item->setTextAlignment(align);
}

// A range over `low` to `high` (never empty) with its ticks at whole numbers only, 1, 2 or 5 times
// a power of ten apart and about six of them, so that no two labels read alike; `padded` leaves
// a little room around the values.
void SetWholeTicks(QValueAxis* axis, double low, double high, bool padded = true) {
    if (high <= low) {
        low -= 1;
        high += 1;
    }
    if (padded) {
        const double room = (high - low) * 0.04;
        low -= room;
        high += room;
    }
    const double wanted = (high - low) / 6;
    const double power = std::pow(10.0, std::floor(std::log10(std::max(wanted, 1.0))));
    double step = 10 * power;
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= wanted) {
            step = m * power;
            break;
        }
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
}

}  // namespace

CResultsWnd::CResultsWnd(QWidget* parent) : CSideWnd(parent, kXName, kYName) {
    // A window of its own with a title, a close box and a size the user may change.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setObjectName(QStringLiteral("resultsWnd"));
    setWindowTitle(QStringLiteral("测试结果"));

    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("tabsResults"));
    m_pTabs->addTab(CreateTestPage(), QStringLiteral("随机测试"));
    m_pTabs->addTab(CreateSearchPage(), QStringLiteral("寻找最优参数"));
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

QWidget* CResultsWnd::CreateTestPage() {
    auto* page = new QWidget;
    // A card test's money heads the page, larger than the rest; a coin test has none.
    m_lblMoney = new QLabel;
    m_lblMoney->setObjectName(QStringLiteral("lblTestMoney"));
    m_lblMoney->setWordWrap(true);
    m_lblMoney->setFont(ChartFont(120, true));
    m_lblMoney->hide();
    m_lblTest = new QLabel(QStringLiteral("还没有随机测试的结果。"));
    m_lblTest->setObjectName(QStringLiteral("lblTest"));
    m_lblTest->setWordWrap(true);

    m_pFigures = MakeTable(kFigureRows, 3, "tblFigures");
    m_pFigures->setHorizontalHeaderLabels(
        {QStringLiteral("项目"), QStringLiteral("单位"), QStringLiteral("元")});
    QFont bold = m_pFigures->font();
    bold.setBold(true);
    for (int row = 0; row < kFigureRows; ++row) {
        SetCell(m_pFigures, row, 0, QString::fromUtf16(kFigureNames[row]),
                Qt::AlignLeft | Qt::AlignVCenter);
        m_pFigures->item(row, 0)->setFont(bold);
        if (row < kRowMean || row == kRowCommission) m_pFigures->setSpan(row, 1, 1, 2);
    }
    m_pFigures->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pFigures->setColumnWidth(0, 96);
    m_pFigures->setColumnWidth(1, 136);
    m_pFigures->setColumnWidth(2, 156);
    m_pFigures->setFixedWidth(96 + 136 + 156 + 2 * m_pFigures->frameWidth());
    m_pFigures->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pFigures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pFigures->setFixedHeight(m_pFigures->horizontalHeader()->sizeHint().height() +
                               kFigureRows * m_pFigures->verticalHeader()->defaultSectionSize() +
                               2 * m_pFigures->frameWidth());

    // Histogram of shoe scores: an area under a stepped line, one step a bin.
    m_pHistogramChart = MakeChart();
    m_pHistogramLine = new QLineSeries;
    m_pHistogram = new QAreaSeries(m_pHistogramLine);
    m_pHistogramLine->setParent(m_pHistogram);  // an area series does not own its lines
    m_pHistogram->setName(QStringLiteral("靴数"));
    m_pHistogram->setBrush(kBarColour);
    m_pHistogram->setPen(QPen(kBarColour.darker(130), 1));
    m_pHistogramChart->addSeries(m_pHistogram);
    m_pScoreAxis = MakeAxis(QStringLiteral("每靴得分（单位）"));
    m_pCountAxis = MakeAxis(QStringLiteral("靴数"));
    m_pHistogramChart->addAxis(m_pScoreAxis, Qt::AlignBottom);
    m_pHistogramChart->addAxis(m_pCountAxis, Qt::AlignLeft);
    m_pHistogram->attachAxis(m_pScoreAxis);
    m_pHistogram->attachAxis(m_pCountAxis);
    m_pHistogramChart->setTitle(QStringLiteral("每靴得分分布"));

    // The running totals over the shoes: units on the left axis, yuan on the right (cards).
    m_pCurveChart = MakeChart();
    m_pUnitsCurve = new QLineSeries;
    m_pUnitsCurve->setName(QStringLiteral("累计（单位）"));
    m_pUnitsCurve->setPen(QPen(kUnitsColour, 1.5));
    m_pYuanCurve = new QLineSeries;
    m_pYuanCurve->setName(QStringLiteral("累计（元）"));
    m_pYuanCurve->setPen(QPen(kYuanColour, 1.5));
    m_pCurveChart->addSeries(m_pUnitsCurve);
    m_pCurveChart->addSeries(m_pYuanCurve);
    m_pShoeAxis = MakeAxis(QStringLiteral("靴"));
    m_pUnitsAxis = MakeAxis(QStringLiteral("累计（单位）"), kUnitsColour);
    m_pYuanAxis = MakeAxis(QStringLiteral("累计（元）"), kYuanColour);
    m_pCurveChart->addAxis(m_pShoeAxis, Qt::AlignBottom);
    m_pCurveChart->addAxis(m_pUnitsAxis, Qt::AlignLeft);
    m_pCurveChart->addAxis(m_pYuanAxis, Qt::AlignRight);
    m_pUnitsCurve->attachAxis(m_pShoeAxis);
    m_pUnitsCurve->attachAxis(m_pUnitsAxis);
    m_pYuanCurve->attachAxis(m_pShoeAxis);
    m_pYuanCurve->attachAxis(m_pYuanAxis);
    m_pYuanCurve->setVisible(false);
    m_pYuanAxis->setVisible(false);
    m_pCurveChart->setTitle(QStringLiteral("累计输赢"));

    // What the less common figures mean, under the table.
    auto* notes = new QLabel(
        QStringLiteral("单位：投注的基本单位；元：按每手的注码计算的输赢。\n"
                       "95% 区间：每靴平均的 95% 置信区间（正态近似）。\n"
                       "标准差：一靴的输赢的离散程度；标准误：每靴平均的误差。\n"
                       "最差一靴、最好一靴：输赢最少和最多的一靴（指向行名可见是第几次第几靴）。\n"
                       "最大回撤：累计输赢从此前最高点回落的最大幅度。"));
    notes->setObjectName(QStringLiteral("lblNotes"));
    notes->setWordWrap(true);
    notes->setMaximumWidth(m_pFigures->width());
    notes->setStyleSheet(QStringLiteral("color: #555555;"));
    m_lblNotes = notes;
    auto* left = new QVBoxLayout;
    left->addWidget(m_pFigures);
    left->addSpacing(8);
    left->addWidget(notes);
    left->addStretch(1);
    m_pChartBox = new QBoxLayout(QBoxLayout::TopToBottom);
    m_pChartBox->addWidget(MakeView(m_pHistogramChart, "chartHistogram"), 1);
    m_pChartBox->addWidget(MakeView(m_pCurveChart, "chartCurve"), 1);
    m_pTestRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_pTestRow->addLayout(left);
    m_pTestRow->addLayout(m_pChartBox, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_lblMoney);
    layout->addWidget(m_lblTest);
    layout->addLayout(m_pTestRow, 1);

    // Where the window is too low for the page, it scrolls.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrollTest"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    return scroll;
}

QWidget* CResultsWnd::CreateSearchPage() {
    auto* page = new QWidget;
    m_lblSearch = new QLabel;
    m_lblSearch->setObjectName(QStringLiteral("lblSearch"));
    m_lblSearch->setWordWrap(true);
    auto* mapTitle = new QLabel(
        QStringLiteral("收益率热图：每格为格内各组参数的最高收益率，圆圈为排名第一的一组"));
    QFont bold = mapTitle->font();
    bold.setBold(true);
    mapTitle->setFont(bold);
    m_pYieldMap = new CYieldMapView;
    m_lblCheck = new QLabel;
    m_lblCheck->setObjectName(QStringLiteral("lblCheck"));
    m_lblCheck->setFont(bold);
    m_lblCheck->setWordWrap(true);

    m_pCheck = MakeTable(0, kCheckColumns, "tblCheck");
    m_pCheck->setHorizontalHeaderLabels(
        {QStringLiteral("排名"), QStringLiteral("盈利点"), QStringLiteral("止损点"),
         QStringLiteral("搜索\n每靴平均"), QStringLiteral("搜索\n收益率%"),
         QStringLiteral("新靴数"), QStringLiteral("新靴每靴得分（单位）\n及其 95% 区间"),
         QStringLiteral("新靴每靴\n（元）"), QStringLiteral("新靴\n收益率%")});
    // The interval takes what it needs; the other columns share the rest.
    m_pCheck->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pCheck->horizontalHeader()->setSectionResizeMode(kColScore, QHeaderView::ResizeToContents);
    m_pCheck->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int header = QFontMetrics(m_pCheck->font()).height() * 2 + 10;
    m_pCheck->horizontalHeader()->setFixedHeight(header);
    m_pCheck->setFixedHeight(header +
                             CRanking::kRows * m_pCheck->verticalHeader()->defaultSectionSize() +
                             2 * m_pCheck->frameWidth() + 2);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_lblSearch);
    layout->addWidget(mapTitle);
    layout->addWidget(m_pYieldMap, 1);
    layout->addWidget(m_lblCheck);
    layout->addWidget(m_pCheck);
    return page;
}

void CResultsWnd::ShowTest(const RandomTrialOptions& options, const RandomTrialResult& result) {
    const CTrialStats& st = result.stats;
    const CTrialCharts& charts = result.charts;
    const bool cards = result.game == Game::Cards;
    const QString game =
        cards ? QStringLiteral("真实牌靴（8副牌）") : QStringLiteral("硬币（庄闲各半）");
    m_lblTest->setText(QStringLiteral("随机测试：%1次 × %2靴，%3；共测试 %4 靴%5。")
                           .arg(options.runs)
                           .arg(options.shoes)
                           .arg(game)
                           .arg(result.shoesPlayed)
                           .arg(result.cancelled ? QStringLiteral("（已取消）") : QString()));

    if (cards && st.Shoes() > 0) {
        const TestMoney money = CardTestMoney(st);
        m_lblMoney->setText(money.text);
        m_lblMoney->setStyleSheet(
            QStringLiteral("color: %1;").arg(MoneyColourOnLight(money.loss).name()));
        m_lblMoney->show();
    } else {
        m_lblMoney->clear();
        m_lblMoney->hide();
    }

    const auto span = [&](int row, const QString& text) { SetCell(m_pFigures, row, 1, text); };
    const auto pair = [&](int row, const QString& units, const QString& yuan) {
        SetCell(m_pFigures, row, 1, units);
        SetCell(m_pFigures, row, 2, yuan);
    };
    span(kRowGame, game);
    span(kRowShoes, QStringLiteral("%1 靴").arg(st.Shoes()));
    span(kRowHands, QStringLiteral("%1（庄 %2，闲 %3，和 %4）")
                        .arg(st.Hands())
                        .arg(st.BankerHands())
                        .arg(st.PlayerHands())
                        .arg(st.TieHands()));
    span(kRowWonLost, QStringLiteral("%1 / %2 / %3 靴")
                          .arg(st.ShoesWon())
                          .arg(st.ShoesLost())
                          .arg(st.ShoesEven()));
    span(kRowFirstLoss, result.firstLossRun > 0
                            ? QStringLiteral("第 %1 次").arg(result.firstLossRun)
                            : QStringLiteral("没有"));
    const Estimate score = st.Score();
    const Estimate yuan = st.Yuan();
    pair(kRowMean, Fixed(score.mean), Fixed(yuan.mean));
    pair(kRowInterval, Interval(score.low, score.high), Interval(yuan.low, yuan.high));
    pair(kRowSd, Fixed(score.sd), Fixed(yuan.sd));
    pair(kRowSe, Fixed(score.se), Fixed(yuan.se));
    pair(kRowTotal, QString::number(st.TotalScore()), Fixed(st.NetYuan()));
    pair(kRowWorst, QString::number(st.Worst().score), Fixed(st.Worst().NetYuan()));
    pair(kRowBest, QString::number(st.Best().score), Fixed(st.Best().NetYuan()));
    pair(kRowDrawdown, QString::number(charts.MaxDrawdownUnits()),
         Fixed(static_cast<double>(charts.MaxDrawdownCents()) / 100.0));
    span(kRowCommission, QStringLiteral("%1 元").arg(Fixed(st.CommissionYuan())));
    for (const auto& [row, marked] :
         {std::pair{kRowWorst, st.Worst()}, std::pair{kRowBest, st.Best()}}) {
        m_pFigures->item(row, 0)->setToolTip(
            marked.run > 0 ? QStringLiteral("第 %1 次第 %2 靴").arg(marked.run).arg(marked.shoe)
                           : QString());
    }

    // The histogram: each bin a step centred on its scores, from its left edge to its right.
    const std::vector<std::int64_t>& bins = charts.Histogram();
    const double width = static_cast<double>(charts.BinWidth());
    QList<QPointF> steps;
    steps.reserve(static_cast<qsizetype>(2 * bins.size()));
    std::int64_t most = 0;
    std::optional<std::size_t> first;  // the first and last bins that hold a shoe
    std::size_t last = 0;
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const double left =
            static_cast<double>(charts.HistogramLow()) + static_cast<double>(i) * width - 0.5;
        steps.append({left, static_cast<double>(bins[i])});
        steps.append({left + width, static_cast<double>(bins[i])});
        most = std::max(most, bins[i]);
        if (bins[i] > 0) {
            if (!first) first = i;
            last = i;
        }
    }
    m_pHistogramLine->replace(steps);
    if (first) {
        SetWholeTicks(m_pScoreAxis, steps[static_cast<qsizetype>(2 * *first)].x(),
                      steps[static_cast<qsizetype>(2 * last + 1)].x());
    } else {
        SetWholeTicks(m_pScoreAxis, 0, 0);
    }
    SetWholeTicks(m_pCountAxis, 0, std::max<double>(1.0, static_cast<double>(most) * 1.08), false);
    m_pHistogramChart->setTitle(
        st.Shoes() > 0 ? QStringLiteral("每靴得分分布（平均 %1 单位）").arg(Fixed(score.mean))
                       : QStringLiteral("每靴得分分布"));

    // The running totals.
    QList<QPointF> units, money;
    double unitsLow = 0, unitsHigh = 0, yuanLow = 0, yuanHigh = 0;
    for (const CTrialCharts::Point& pt : charts.UnitsCurve()) {
        const auto v = static_cast<double>(pt.value);
        units.append({static_cast<double>(pt.shoe), v});
        unitsLow = std::min(unitsLow, v);
        unitsHigh = std::max(unitsHigh, v);
    }
    for (const CTrialCharts::Point& pt : charts.CentsCurve()) {
        const double v = static_cast<double>(pt.value) / 100.0;
        money.append({static_cast<double>(pt.shoe), v});
        yuanLow = std::min(yuanLow, v);
        yuanHigh = std::max(yuanHigh, v);
    }
    m_pUnitsCurve->replace(units);
    m_pYuanCurve->replace(money);
    m_pYuanCurve->setVisible(cards);
    m_pYuanAxis->setVisible(cards);
    m_pCurveChart->legend()->setVisible(cards);
    SetWholeTicks(m_pShoeAxis, 0, std::max<double>(1.0, static_cast<double>(charts.Shoes())),
                  false);
    SetWholeTicks(m_pUnitsAxis, unitsLow, unitsHigh);
    SetWholeTicks(m_pYuanAxis, yuanLow, yuanHigh);
    QString curveTitle =
        QStringLiteral("累计输赢（最大回撤 %1 单位").arg(charts.MaxDrawdownUnits());
    if (cards) {
        curveTitle += QStringLiteral("，%1 元").arg(
            Fixed(static_cast<double>(charts.MaxDrawdownCents()) / 100.0));
    }
    m_pCurveChart->setTitle(curveTitle + QStringLiteral("）"));

    m_pTabs->setCurrentIndex(0);
}

void CResultsWnd::ShowSearch(const SearchOptions& options, const SearchResult& result) {
    QString heading = QStringLiteral(
                          "寻找最优参数：盈利点 %1 ± %2，止损点 %3 ± %4，每组测试 %5次 %6靴；"
                          "已测试 %7 组，共 %8 组%9。")
                          .arg(options.win)
                          .arg(options.winRadius)
                          .arg(options.loss)
                          .arg(options.lossRadius)
                          .arg(options.runs)
                          .arg(options.shoes)
                          .arg(result.pointsDone)
                          .arg(result.gridPoints)
                          .arg(result.cancelled ? QStringLiteral("（已取消）") : QString());
    if (result.bestWin != 0 || result.bestLoss != 0) {
        heading += QStringLiteral("最优：盈利点 %1，止损点 %2，平均每靴赢分 %3，收益率 %4%。")
                       .arg(result.bestWin)
                       .arg(result.bestLoss)
                       .arg(Fixed(result.bestAverage), Fixed(result.bestYield));
    } else {
        heading += QStringLiteral("没有一组参数在测试中始终不输，没有排名。");
    }
    m_lblSearch->setText(heading);

    std::optional<QPoint> best;
    if (result.bestWin != 0 || result.bestLoss != 0) best = QPoint(result.bestWin, result.bestLoss);
    m_pYieldMap->SetMap(result.yields, best);

    const std::vector<SearchCheck>& check = result.check;
    if (check.empty()) {
        m_lblCheck->setText(QStringLiteral("样本外检验：没有进行（搜索已取消，或没有参数入选）。"));
    } else {
        m_lblCheck->setText(
            QStringLiteral("样本外检验：排名前 %1 组参数各在 %2 靴从未用过的新牌靴上重测")
                .arg(check.size())
                .arg(check.front().shoes));
    }
    m_pCheck->setRowCount(static_cast<int>(check.size()));
    for (int row = 0; row < static_cast<int>(check.size()); ++row) {
        const SearchCheck& c = check[static_cast<std::size_t>(row)];
        SetCell(m_pCheck, row, kColRank, QString::number(c.rank), Qt::AlignCenter);
        SetCell(m_pCheck, row, kColWin, QString::number(c.win));
        SetCell(m_pCheck, row, kColLoss, QString::number(c.loss));
        SetCell(m_pCheck, row, kColAverage, Fixed(c.average));
        SetCell(m_pCheck, row, kColYield, Fixed(c.yield));
        SetCell(m_pCheck, row, kColShoes, QString::number(c.shoes));
        SetCell(m_pCheck, row, kColScore,
                QStringLiteral("%1（%2）")
                    .arg(Fixed(c.score.mean), Interval(c.score.low, c.score.high)));
        SetCell(m_pCheck, row, kColYuan, Fixed(c.yuan.mean));
        SetCell(m_pCheck, row, kColCheckYield, Fixed(c.checkYield));
    }

    m_pTabs->setTabEnabled(1, true);
    m_pTabs->setCurrentIndex(1);
}

void CResultsWnd::resizeEvent(QResizeEvent* event) {
    CSideWnd::resizeEvent(event);
    Reflow();
}

void CResultsWnd::Reflow() {
    const bool wide = width() >= kSideBySideWidth;
    m_pTestRow->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_pChartBox->setDirection(wide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Under the figures the notes may take the whole width.
    m_lblNotes->setMaximumWidth(wide ? m_pFigures->width() : QWIDGETSIZE_MAX);
}
