/*
 * Builds the two message texts of a parameter search through QCoreApplication::translate under the
 * context SearchTexts. One is the question before it starts: the grid, runs, shoes, estimated
 * shoes and minutes, and the ranking file path. The other is the report afterwards, which has a
 * separate wording when nothing was ranked.
 */
#include "ui/SearchTexts.h"

#include <QCoreApplication>

namespace {

QString Fixed2(double value) {
    return QString::number(value, 'f', 2);
}

}  // namespace

// The last arg takes two strings, so the minutes and the path fill %8 and %9 in one pass, and a
// path containing "%1" is not substituted again.
QString SearchQuestionText(const SearchOptions& o, const SearchEstimate& e) {
    return QCoreApplication::translate("SearchTexts",
                                       "    本次测试的参数为：盈利点%1±%2，止损点%3±%4，\n\n"
                                       "将测试%5次 %6靴，总靴数为 %7靴，预计耗时%8分钟。"
                                       "\n\n    测试结果将保存到“%9”中。\n\n    现在开始测试吗？")
        .arg(o.win)
        .arg(o.winRadius)
        .arg(o.loss)
        .arg(o.lossRadius)
        .arg(o.runs)
        .arg(o.shoes)
        .arg(QString::fromStdString(e.shoes))
        .arg(Fixed2(e.minutes), QString::fromStdString(RankingFilePath(o).string()));
}

QString SearchReportText(const SearchOptions& o, const SearchResult& r) {
    // With no ranked pair there is no best to report, only how much of the grid was tested.
    if (r.ranked.empty()) {
        return QCoreApplication::translate(
                   "SearchTexts",
                   "本轮对 %1 次  %2 靴的测试没有得到任何排名：网格共%3组参数，测试了%4组。")
            .arg(o.runs)
            .arg(o.shoes)
            .arg(r.gridPoints)
            .arg(r.pointsDone);
    }
    return QCoreApplication::translate(
               "SearchTexts",
               "以下是本轮对 %1 次  %2 靴的最优测试结果，该结果的准确程度取决于总的测试靴数。\n\n"
               "盈利点:%3\t止损点:%4\t平均每靴赢分%5\t收益率:%6")
        .arg(o.runs)
        .arg(o.shoes)
        .arg(r.bestWin)
        .arg(r.bestLoss)
        .arg(Fixed2(r.bestAverage), Fixed2(r.bestYield));
}
