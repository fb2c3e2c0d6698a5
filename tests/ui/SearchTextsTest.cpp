/*
 * Checks the two texts of the parameter search: the question asked before a default search, and
 * the report of a search whose grid is empty.
 */
#include <gtest/gtest.h>

#include "sim/ParameterSearch.h"
#include "tests/support/TempDir.h"
#include "ui/SearchTexts.h"

namespace {

TEST(SearchTexts, Question) {
    SearchOptions o;
    // The folder appears in the question only as the path of the results file.
    o.folder = "/home/u/.local/share/nuv";
    EXPECT_EQ(SearchQuestionText(o, EstimateSearch(o)),
              "    本次测试的参数为：盈利点29±10，止损点292±10，\n\n将测试1次 1靴，总靴数为 441靴，"
              "预计耗时0.37分钟。\n\n    测试结果将保存到“/home/u/.local/share/nuv/"
              "最优参数记录表_292_29.ini”中。\n\n    现在开始测试吗？");
}

// A search with an empty grid ranks nothing, and the report says so plainly.
TEST(SearchTexts, ReportOfAnEmptyGrid) {
    TempDir folder;
    SearchOptions o;
    // A negative loss radius leaves a grid of no parameter sets, so nothing is tested or ranked.
    o.lossRadius = -1;
    o.folder = folder.path();
    const SearchResult r = RunSearch(ShoeSettings{}, o);
    EXPECT_EQ(SearchReportText(o, r),
              "本轮对 1 次  1 靴的测试没有得到任何排名：网格共0组参数，测试了0组。");
}

}  // namespace
