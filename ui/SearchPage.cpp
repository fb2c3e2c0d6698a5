/*
 * Builds the results page for a parameter search that finished or was cancelled: a heading label,
 * the yield heat map and a fixed-height table of the out-of-sample check. Show fills all three
 * from one options/result pair and rewrites them on every call. The table's columns are addressed
 * through CheckColumn, and the header labels follow the same order.
 */
#include "ui/SearchPage.h"

#include <optional>
#include <vector>

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "sim/ParameterSearch.h"
#include "ui/ChartParts.h"
#include "ui/YieldMapView.h"

namespace {

// The order must match the header labels set in the constructor. kCheckColumns is the count (9)
// and sizes the table, so a new column needs a label, an entry here before it and a SetCell in
// Show.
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

}  // namespace

CSearchPage::CSearchPage(QWidget* parent) : QWidget(parent) {
    m_lblSearch = new QLabel;
    m_lblSearch->setObjectName(QStringLiteral("lblSearch"));
    m_lblSearch->setWordWrap(true);
    auto* mapTitle =
        new QLabel(tr("收益率热图：每格为格内各组参数的最高收益率，圆圈为排名第一的一组"));
    QFont bold = mapTitle->font();
    bold.setBold(true);
    mapTitle->setFont(bold);
    m_pYieldMap = new CYieldMapView;
    m_lblCheck = new QLabel;
    m_lblCheck->setObjectName(QStringLiteral("lblCheck"));
    m_lblCheck->setFont(bold);
    m_lblCheck->setWordWrap(true);

    m_pCheck = MakeTable(0, kCheckColumns, "tblCheck");
    m_pCheck->setHorizontalHeaderLabels({tr("排名"), tr("盈利点"), tr("止损点"),
                                         tr("搜索\n每靴平均"), tr("搜索\n收益率%"), tr("新靴数"),
                                         tr("新靴每靴得分（单位）\n及其 95% 区间"),
                                         tr("新靴每靴\n（元）"), tr("新靴\n收益率%")});
    // The interval takes what it needs; the other columns share the rest.
    m_pCheck->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every column stretches first; only the score column is then switched to fit its contents.
    m_pCheck->horizontalHeader()->setSectionResizeMode(kColScore, QHeaderView::ResizeToContents);
    m_pCheck->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Allows two text lines because several header labels contain a line break.
    const int header = QFontMetrics(m_pCheck->font()).height() * 2 + 10;
    m_pCheck->horizontalHeader()->setFixedHeight(header);
    // Sized to show exactly CRanking::kRows rows plus the header and frame, since the vertical
    // scroll bar is off.
    m_pCheck->setFixedHeight(header +
                             CRanking::kRows * m_pCheck->verticalHeader()->defaultSectionSize() +
                             2 * m_pCheck->frameWidth() + 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblSearch);
    layout->addWidget(mapTitle);
    layout->addWidget(m_pYieldMap, 1);
    layout->addWidget(m_lblCheck);
    layout->addWidget(m_pCheck);
}

void CSearchPage::Show(const SearchOptions& options, const SearchResult& result) {
    QString heading = tr("寻找最优参数：盈利点 %1 ± %2，止损点 %3 ± %4，每组测试 %5次 %6靴；"
                         "已测试 %7 组，共 %8 组%9。")
                          .arg(options.win)
                          .arg(options.winRadius)
                          .arg(options.loss)
                          .arg(options.lossRadius)
                          .arg(options.runs)
                          .arg(options.shoes)
                          .arg(result.pointsDone)
                          .arg(result.gridPoints)
                          .arg(result.cancelled ? tr("（已取消）") : QString());
    // A best pair of (0, 0) is taken to mean that no pair was ranked.
    if (result.bestWin != 0 || result.bestLoss != 0) {
        heading += tr("最优：盈利点 %1，止损点 %2，平均每靴赢分 %3，收益率 %4%。")
                       .arg(result.bestWin)
                       .arg(result.bestLoss)
                       .arg(Fixed(result.bestAverage), Fixed(result.bestYield));
    } else {
        heading += tr("没有一组参数在测试中始终不输，没有排名。");
    }
    m_lblSearch->setText(heading);

    std::optional<QPoint> best;
    // Without a best pair the map gets nullopt and draws no ring.
    if (result.bestWin != 0 || result.bestLoss != 0) best = QPoint(result.bestWin, result.bestLoss);
    m_pYieldMap->SetMap(result.yields, best);

    const std::vector<SearchCheck>& check = result.check;
    if (check.empty()) {
        m_lblCheck->setText(tr("样本外检验：没有进行（搜索已取消，或没有参数入选）。"));
    } else {
        // The shoe count shown is the first entry's.
        m_lblCheck->setText(tr("样本外检验：排名前 %1 组参数各在 %2 靴从未用过的新牌靴上重测")
                                .arg(check.size())
                                .arg(check.front().shoes));
    }
    // Resetting the row count to this result's size drops any rows left from an earlier, longer
    // result.
    m_pCheck->setRowCount(static_cast<int>(check.size()));
    for (int row = 0; row < static_cast<int>(check.size()); ++row) {
        const SearchCheck& c = check[static_cast<std::size_t>(row)];
        SetCell(m_pCheck, row, kColRank, QString::number(c.rank), Qt::AlignCenter);
        SetCell(m_pCheck, row, kColWin, QString::number(c.win));
        SetCell(m_pCheck, row, kColLoss, QString::number(c.loss));
        SetCell(m_pCheck, row, kColAverage, Fixed(c.average));
        SetCell(m_pCheck, row, kColYield, Fixed(c.yield));
        SetCell(m_pCheck, row, kColShoes, QString::number(c.shoes));
        // The mean, followed by its 95% interval in full-width parentheses.
        SetCell(m_pCheck, row, kColScore,
                tr("%1（%2）").arg(Fixed(c.score.mean), Interval(c.score.low, c.score.high)));
        SetCell(m_pCheck, row, kColYuan, Fixed(c.yuan.mean));
        SetCell(m_pCheck, row, kColCheckYield, Fixed(c.checkYield));
    }
}
