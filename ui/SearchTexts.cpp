#include "ui/SearchTexts.h"

#include <fmt/format.h>

std::string SearchQuestionText(const SearchOptions& o, const SearchEstimate& e) {
    return fmt::format(
        "    本次测试的参数为：盈利点{}±{}，止损点{}±{}，\n\n将测试{}次 {}靴，总靴数为 "
        "{}靴，预计耗时{:.2f}分钟。"
        "\n\n    测试结果将保存到“{}”中。\n\n    现在开始测试吗？",
        o.win, o.winRadius, o.loss, o.lossRadius, o.runs, o.shoes, e.shoes, e.minutes,
        RankingFilePath(o).string());
}

std::string SearchReportText(const SearchOptions& o, const SearchResult& r) {
    if (r.ranked.empty()) {
        return fmt::format(
            "本轮对 {} 次  {} 靴的测试没有得到任何排名：网格共{}组参数，测试了{}组。", o.runs,
            o.shoes, r.gridPoints, r.pointsDone);
    }
    return fmt::format(
        "以下是本轮对 {} 次  {} 靴的最优测试结果，该结果的准确程度取决于总的测试靴数。\n\n"
        "盈利点:{}\t止损点:{}\t平均每靴赢分{:.2f}\t收益率:{:.2f}",
        o.runs, o.shoes, r.bestWin, r.bestLoss, r.bestAverage, r.bestYield);
}
