/*
 * Builds and refills the results window's page for one random test. The constructor creates, once,
 * the money label, the heading, a fixed-size figures table with its notes, and two charts whose
 * series and axes live as long as the page. Show overwrites their texts, cells, points, axis
 * ranges and titles from a RandomTrialResult and may be called again for each new test. Reflow
 * only turns the two box layouts and resizes the notes, so it can run before or after Show. A coin
 * test hides the money label, the yuan curve, its axis and the legend.
 */
#include "ui/TrialPage.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "sim/RandomTrial.h"
#include "ui/ChartParts.h"
#include "ui/TestMoney.h"

namespace {

// Narrower than this the page puts the charts under the figures.
constexpr int kSideBySideWidth = 720;

// Each curve and its axis share a colour so the two value axes can be told apart; the histogram
// uses the bar colour with a darker outline.
const QColor kUnitsColour(32, 96, 176);
const QColor kYuanColour(200, 110, 20);
const QColor kBarColour(70, 130, 180);

// The rows of the figures table; those with one value span both columns.
enum FigureRow {
    // The order is relied on: rows before kRowMean and the commission row hold one value spanning
    // both value columns, rows from kRowMean to kRowDrawdown hold units and yuan; kFigureRows
    // sizes the table and kFigureNames.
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
// Translated where shown.
constexpr const char* kFigureNames[kFigureRows] = {
    QT_TRANSLATE_NOOP("CTrialPage", "游戏"),
    QT_TRANSLATE_NOOP("CTrialPage", "测试"),
    QT_TRANSLATE_NOOP("CTrialPage", "手数"),
    QT_TRANSLATE_NOOP("CTrialPage", "赢 / 输 / 平"),
    QT_TRANSLATE_NOOP("CTrialPage", "开始输的次数"),
    QT_TRANSLATE_NOOP("CTrialPage", "每靴平均"),
    QT_TRANSLATE_NOOP("CTrialPage", "95% 区间"),
    QT_TRANSLATE_NOOP("CTrialPage", "标准差"),
    QT_TRANSLATE_NOOP("CTrialPage", "标准误"),
    QT_TRANSLATE_NOOP("CTrialPage", "累计"),
    QT_TRANSLATE_NOOP("CTrialPage", "最差一靴"),
    QT_TRANSLATE_NOOP("CTrialPage", "最好一靴"),
    QT_TRANSLATE_NOOP("CTrialPage", "最大回撤"),
    QT_TRANSLATE_NOOP("CTrialPage", "佣金"),
};

}  // namespace

// Every widget, series and axis is made here and kept in members; Show and Reflow only change
// them, so the pointers stay valid for the page's life.
CTrialPage::CTrialPage(QWidget* parent) : QWidget(parent) {
    // A card test's money heads the page, larger than the rest; a coin test has none.
    m_lblMoney = new QLabel;
    m_lblMoney->setObjectName(QStringLiteral("lblTestMoney"));
    m_lblMoney->setWordWrap(true);
    m_lblMoney->setFont(ChartFont(120, true));
    m_lblMoney->hide();
    m_lblTest = new QLabel(tr("还没有随机测试的结果。"));
    m_lblTest->setObjectName(QStringLiteral("lblTest"));
    m_lblTest->setWordWrap(true);

    m_pFigures = MakeTable(kFigureRows, 3, "tblFigures");
    m_pFigures->setHorizontalHeaderLabels({tr("项目"), tr("单位"), tr("元")});
    QFont bold = m_pFigures->font();
    bold.setBold(true);
    for (int row = 0; row < kFigureRows; ++row) {
        SetCell(m_pFigures, row, 0, tr(kFigureNames[row]), Qt::AlignLeft | Qt::AlignVCenter);
        m_pFigures->item(row, 0)->setFont(bold);
        // On single-value rows column 1 covers column 2 as well, and Show writes those rows to
        // column 1 only.
        if (row < kRowMean || row == kRowCommission) m_pFigures->setSpan(row, 1, 1, 2);
    }
    // Fixed column widths plus both frame edges make the table exactly as wide as its columns, 96
    // + 136 + 156 = 388 pixels plus twice the frame; the notes take that width when side by side.
    m_pFigures->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pFigures->setColumnWidth(0, 96);
    m_pFigures->setColumnWidth(1, 136);
    m_pFigures->setColumnWidth(2, 156);
    m_pFigures->setFixedWidth(96 + 136 + 156 + 2 * m_pFigures->frameWidth());
    m_pFigures->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pFigures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, the header, one default row height for each of the 14 rows and
    // the frame give the height at which every row shows and nothing scrolls.
    m_pFigures->setFixedHeight(m_pFigures->horizontalHeader()->sizeHint().height() +
                               kFigureRows * m_pFigures->verticalHeader()->defaultSectionSize() +
                               2 * m_pFigures->frameWidth());

    // Histogram of shoe scores: an area under a stepped line, one step a bin.
    m_pHistogramChart = MakeChart();
    m_pHistogramLine = new QLineSeries;
    m_pHistogram = new QAreaSeries(m_pHistogramLine);
    // The chart takes ownership of the area once it is added, and the line, parented to the area,
    // goes with it.
    m_pHistogramLine->setParent(m_pHistogram);  // an area series does not own its lines
    m_pHistogram->setName(tr("靴数"));
    m_pHistogram->setBrush(kBarColour);
    m_pHistogram->setPen(QPen(kBarColour.darker(130), 1));
    m_pHistogramChart->addSeries(m_pHistogram);
    m_pScoreAxis = MakeAxis(tr("每靴得分（单位）"));
    m_pCountAxis = MakeAxis(tr("靴数"));
    m_pHistogramChart->addAxis(m_pScoreAxis, Qt::AlignBottom);
    m_pHistogramChart->addAxis(m_pCountAxis, Qt::AlignLeft);
    m_pHistogram->attachAxis(m_pScoreAxis);
    m_pHistogram->attachAxis(m_pCountAxis);
    m_pHistogramChart->setTitle(tr("每靴得分分布"));

    // The running totals over the shoes: units on the left axis, yuan on the right (cards).
    m_pCurveChart = MakeChart();
    m_pUnitsCurve = new QLineSeries;
    m_pUnitsCurve->setName(tr("累计（单位）"));
    m_pUnitsCurve->setPen(QPen(kUnitsColour, 1.5));
    m_pYuanCurve = new QLineSeries;  // named with its axis when a card test is shown
    m_pYuanCurve->setPen(QPen(kYuanColour, 1.5));
    m_pCurveChart->addSeries(m_pUnitsCurve);
    m_pCurveChart->addSeries(m_pYuanCurve);
    m_pShoeAxis = MakeAxis(tr("靴"));
    m_pUnitsAxis = MakeAxis(tr("累计（单位）"), kUnitsColour);
    m_pYuanAxis = MakeAxis(QString(), kYuanColour);
    m_pCurveChart->addAxis(m_pShoeAxis, Qt::AlignBottom);
    m_pCurveChart->addAxis(m_pUnitsAxis, Qt::AlignLeft);
    m_pCurveChart->addAxis(m_pYuanAxis, Qt::AlignRight);
    m_pUnitsCurve->attachAxis(m_pShoeAxis);
    m_pUnitsCurve->attachAxis(m_pUnitsAxis);
    m_pYuanCurve->attachAxis(m_pShoeAxis);
    m_pYuanCurve->attachAxis(m_pYuanAxis);
    // Hidden until Show sees a card test; a coin test has no yuan to plot.
    m_pYuanCurve->setVisible(false);
    m_pYuanAxis->setVisible(false);
    m_pCurveChart->setTitle(tr("累计输赢"));

    // What the less common figures mean, under the table.
    auto* notes =
        new QLabel(tr("单位：投注的基本单位；元：按每手的注码计算的输赢。\n"
                      "95% 区间：每靴平均的 95% 置信区间（正态近似）。\n"
                      "标准差：一靴的输赢的离散程度；标准误：每靴平均的误差。\n"
                      "最差一靴、最好一靴：输赢最少和最多的一靴（指向行名可见是第几次第几靴）。\n"
                      "最大回撤：累计输赢从此前最高点回落的最大幅度。"));
    notes->setObjectName(QStringLiteral("lblNotes"));
    notes->setWordWrap(true);
    notes->setMaximumWidth(m_pFigures->width());
    notes->setStyleSheet(QStringLiteral("color: #555555;"));
    // Kept so Reflow can lift the notes' width limit when they stand under the table.
    m_lblNotes = notes;
    auto* left = new QVBoxLayout;
    left->addWidget(m_pFigures);
    left->addSpacing(8);
    left->addWidget(notes);
    left->addStretch(1);
    // The charts stack top to bottom beside the figures; Reflow turns this box and the test row
    // opposite ways, so on a narrow page the charts go under the figures and stand side by side.
    m_pChartBox = new QBoxLayout(QBoxLayout::TopToBottom);
    m_pChartBox->addWidget(MakeView(m_pHistogramChart, "chartHistogram"), 1);
    m_pCurveView = MakeView(m_pCurveChart, "chartCurve");
    m_pChartBox->addWidget(m_pCurveView, 1);
    m_pTestRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_pTestRow->addLayout(left);
    // The figures column keeps its fixed width; the charts take all spare width.
    m_pTestRow->addLayout(m_pChartBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lblMoney);
    layout->addWidget(m_lblTest);
    // The test row takes the page's spare height below the two labels.
    layout->addLayout(m_pTestRow, 1);
}

void CTrialPage::Show(const RandomTrialOptions& options, const RandomTrialResult& result) {
    const CTrialStats& st = result.stats;
    const CTrialCharts& charts = result.charts;
    const bool cards = result.game == Game::Cards;
    const QString game = cards ? tr("真实牌靴（8副牌）") : tr("硬币（庄闲各半）");
    // The runs and shoes asked for come from the options; the shoes actually tested come from the
    // result and need not equal their product, and a cancelled test gets the marker appended.
    m_lblTest->setText(tr("随机测试：%1次 × %2靴，%3；共测试 %4 靴%5。")
                           .arg(options.runs)
                           .arg(options.shoes)
                           .arg(game)
                           .arg(result.shoesPlayed)
                           .arg(result.cancelled ? tr("（已取消）") : QString()));

    // CardTestMoney needs at least one shoe; otherwise, and for a coin test, the label is cleared
    // and hidden so an earlier test's line does not stay on the page.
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

    // span writes only column 1, which on single-value rows covers both columns; pair fills units
    // and yuan separately.
    const auto span = [&](int row, const QString& text) { SetCell(m_pFigures, row, 1, text); };
    const auto pair = [&](int row, const QString& units, const QString& yuan) {
        SetCell(m_pFigures, row, 1, units);
        SetCell(m_pFigures, row, 2, yuan);
    };
    span(kRowGame, game);
    span(kRowShoes, tr("%1 靴").arg(st.Shoes()));
    span(kRowHands, tr("%1（庄 %2，闲 %3，和 %4）")
                        .arg(st.Hands())
                        .arg(st.BankerHands())
                        .arg(st.PlayerHands())
                        .arg(st.TieHands()));
    span(kRowWonLost,
         tr("%1 / %2 / %3 靴").arg(st.ShoesWon()).arg(st.ShoesLost()).arg(st.ShoesEven()));
    // A run number of 0 means no run started with a loss and reads "none".
    span(kRowFirstLoss,
         result.firstLossRun > 0 ? tr("第 %1 次").arg(result.firstLossRun) : tr("没有"));
    const Estimate score = st.Score();
    const Estimate yuan = st.Yuan();
    pair(kRowMean, Fixed(score.mean), Fixed(yuan.mean));
    pair(kRowInterval, Interval(score.low, score.high), Interval(yuan.low, yuan.high));
    pair(kRowSd, Fixed(score.sd), Fixed(yuan.sd));
    pair(kRowSe, Fixed(score.se), Fixed(yuan.se));
    pair(kRowTotal, QString::number(st.TotalScore()), Fixed(st.NetYuan()));
    pair(kRowWorst, QString::number(st.Worst().score), Fixed(st.Worst().NetYuan()));
    pair(kRowBest, QString::number(st.Best().score), Fixed(st.Best().NetYuan()));
    // The drawdown is kept in cents; dividing by 100 shows yuan with the same formatting as the
    // other yuan cells.
    pair(kRowDrawdown, QString::number(charts.MaxDrawdownUnits()),
         Fixed(static_cast<double>(charts.MaxDrawdownCents()) / 100.0));
    span(kRowCommission, tr("%1 元").arg(Fixed(st.CommissionYuan())));
    // The worst and best row names carry where that shoe fell as a tooltip; a run of 0 sets an
    // empty tooltip so an earlier test's location is cleared.
    for (const auto& [row, marked] :
         {std::pair{kRowWorst, st.Worst()}, std::pair{kRowBest, st.Best()}}) {
        m_pFigures->item(row, 0)->setToolTip(
            marked.run > 0 ? tr("第 %1 次第 %2 靴").arg(marked.run).arg(marked.shoe) : QString());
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
        // Bin i starts at HistogramLow + i × width, less half a unit so the bin's whole scores sit
        // inside it: with low -10 and width 2, bin 0 runs from -10.5 to -8.5 around scores -10 and
        // -9.
        const double left =
            static_cast<double>(charts.HistogramLow()) + static_cast<double>(i) * width - 0.5;
        // Two points per bin at the same height draw its flat top; the next bin's first point
        // shares this bin's right x, which draws the vertical riser between them.
        steps.append({left, static_cast<double>(bins[i])});
        steps.append({left + width, static_cast<double>(bins[i])});
        most = std::max(most, bins[i]);
        // Tracks the occupied range so the score axis can skip empty bins at either end.
        if (bins[i] > 0) {
            if (!first) first = i;
            last = i;
        }
    }
    m_pHistogramLine->replace(steps);
    // Point 2·first is the left edge of the first occupied bin and point 2·last+1 the right edge
    // of the last, so the axis spans exactly the occupied bins; with no shoe in any bin the axis
    // is set from 0 to 0.
    if (first) {
        SetWholeTicks(m_pScoreAxis, steps[static_cast<qsizetype>(2 * *first)].x(),
                      steps[static_cast<qsizetype>(2 * last + 1)].x());
    } else {
        SetWholeTicks(m_pScoreAxis, 0, 0);
    }
    // The count axis reaches 8% above the tallest bin, 54 for a bin of 50, and at least 1 so an
    // empty histogram still has a range.
    SetWholeTicks(m_pCountAxis, 0, std::max<double>(1.0, static_cast<double>(most) * 1.08), false);
    // The mean goes into the title only when there was a shoe to average.
    m_pHistogramChart->setTitle(st.Shoes() > 0
                                    ? tr("每靴得分分布（平均 %1 单位）").arg(Fixed(score.mean))
                                    : tr("每靴得分分布"));

    // The running totals.
    QList<QPointF> units, money;
    // Starting the bounds at zero keeps zero inside both axes even when a curve stays wholly above
    // or below it.
    double unitsLow = 0, unitsHigh = 0, yuanLow = 0, yuanHigh = 0;
    for (const CTrialCharts::Point& pt : charts.UnitsCurve()) {
        const auto v = static_cast<double>(pt.value);
        units.append({static_cast<double>(pt.shoe), v});
        unitsLow = std::min(unitsLow, v);
        unitsHigh = std::max(unitsHigh, v);
    }
    for (const CTrialCharts::Point& pt : charts.CentsCurve()) {
        // Points are in cents; dividing by 100 plots yuan.
        const double v = static_cast<double>(pt.value) / 100.0;
        money.append({static_cast<double>(pt.shoe), v});
        yuanLow = std::min(yuanLow, v);
        yuanHigh = std::max(yuanHigh, v);
    }
    // From a hundred thousand yuan on, the yuan axis counts in ten thousands: its labels then
    // stay narrow enough not to run into the axis title on a small screen.
    constexpr double kTenThousand = 10000;
    // The larger of the lowest and highest total decides: a low of -150,000 yuan with a high of
    // 20,000 switches, and the curve then runs down to -15 on a ten-thousands axis.
    const bool tenThousands = std::max(-yuanLow, yuanHigh) >= 10 * kTenThousand;
    if (tenThousands) {
        for (QPointF& pt : money) pt.setY(pt.y() / kTenThousand);
        yuanLow /= kTenThousand;
        yuanHigh /= kTenThousand;
    }
    const QString yuanName = tenThousands ? tr("累计（万元）") : tr("累计（元）");
    m_pYuanCurve->setName(yuanName);
    m_pYuanAxis->setTitleText(yuanName);
    m_pUnitsCurve->replace(units);
    m_pYuanCurve->replace(money);
    // The yuan curve, its axis and the legend show only for a card test; a coin test's single
    // curve needs no legend.
    m_pYuanCurve->setVisible(cards);
    m_pYuanAxis->setVisible(cards);
    m_pCurveChart->legend()->setVisible(cards);
    // At least 1 so a test with no shoes still gives the shoe axis a range.
    SetWholeTicks(m_pShoeAxis, 0, std::max<double>(1.0, static_cast<double>(charts.Shoes())),
                  false);
    SetWholeTicks(m_pUnitsAxis, unitsLow, unitsHigh);
    SetWholeTicks(m_pYuanAxis, yuanLow, yuanHigh);
    // On a narrow screen the drawdown in yuan, then the drawdown, give way in the title: both
    // stand in the figures beside the chart.
    const QString curveName = tr("累计输赢");
    const QString unitsTitle = tr("累计输赢（最大回撤 %1 单位").arg(charts.MaxDrawdownUnits());
    // Titles go from longest to shortest: for cards the one with the drawdown in units and yuan,
    // then units only, then the bare name; a coin test starts at the units title.
    QStringList curveTitles;
    if (cards) {
        curveTitles << unitsTitle +
                           tr("，%1 元").arg(
                               Fixed(static_cast<double>(charts.MaxDrawdownCents()) / 100.0)) +
                           tr("）");
    }
    curveTitles << unitsTitle + tr("）") << curveName;
    SetFittingTitle(m_pCurveView, curveTitles);
}

// At 720 pixels or more the figures stand left of the stacked charts; narrower, the charts go
// under the figures and side by side, the two boxes always turned opposite ways.
void CTrialPage::Reflow(int width) {
    const bool wide = width >= kSideBySideWidth;
    m_pTestRow->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_pChartBox->setDirection(wide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Under the figures the notes may take the whole width.
    m_lblNotes->setMaximumWidth(wide ? m_pFigures->width() : QWIDGETSIZE_MAX);
}
