#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "sim/ParameterSearch.h"
#include "sim/RandomTrial.h"
#include "sim/Shard.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Shares cover the items exactly once, in order, and differ in size by at most one; more shards
// than items leave some empty; nothing to share gives empty shares.
TEST(Shard, SharesCoverTheItemsOnce) {
    struct Case {
        std::int64_t items, count;
    };
    for (const Case c : {Case{10, 3}, Case{3, 10}, Case{1, 1}, Case{0, 4}, Case{1271, 7},
                         Case{std::numeric_limits<std::int64_t>::max(), 1000000}}) {
        SCOPED_TRACE(fmt::format("{} items in {} shards", c.items, c.count));
        std::int64_t next = 0, smallest = std::numeric_limits<std::int64_t>::max(), largest = 0;
        for (std::int64_t i = 0; i < c.count; ++i) {
            const ShardShare s = ShareOf(c.items, i, c.count);
            ASSERT_EQ(s.begin, next);
            ASSERT_LE(s.begin, s.end);
            smallest = std::min(smallest, s.end - s.begin);
            largest = std::max(largest, s.end - s.begin);
            next = s.end;
        }
        EXPECT_EQ(next, c.items);
        EXPECT_LE(largest - smallest, 1);
    }
    EXPECT_EQ(ShareOf(10, 3, 3), ShardShare{});  // no such shard
    EXPECT_EQ(ShareOf(10, -1, 3), ShardShare{});
}

bool SameTest(const RandomTrialResult& a, const RandomTrialResult& b) {
    return a.totalWin == b.totalWin && a.firstLossRun == b.firstLossRun &&
           a.shoesPlayed == b.shoesPlayed && a.handsPlayed == b.handsPlayed &&
           a.lastRun == b.lastRun && a.lastShoe == b.lastShoe && a.game == b.game &&
           a.stats == b.stats;
}

// A test played in shards of its runs and merged is the test played whole: with and without a
// losing run, the losing run in the first, a middle or the last shard, runs longer and shorter
// than a block of work, more shards than runs, and both games.
TEST(Shard, MergedTestIsTheWholeTest) {
    const ShoeSettings s;
    const RandomTrialOptions cases[] = {
        {40, 30, 3, 2, Game::Coin, true},     // stops at a losing run
        {200, 1, 9, 2, Game::Coin, true},     // one shoe a run
        {3, 5000, 11, 2, Game::Coin, true},   // runs longer than a block
        {5, 2, 5, 2, Game::Cards, true},      // cards
        {2000, 3, 23, 2, Game::Cards, true},  // a losing run inside a block
    };
    int losing = 0;
    for (const RandomTrialOptions& o : cases) {
        const RandomTrialResult whole = RunRandomTrial(s, o);
        losing += whole.firstLossRun != 0;
        for (const std::int64_t count : {1, 2, 3, 7, 250}) {
            SCOPED_TRACE(
                fmt::format("{} x {} seed {} in {} shards", o.runs, o.shoes, o.seed, count));
            std::vector<RandomTrialResult> shards;
            for (std::int64_t i = 0; i < count; ++i) {
                const ShardShare share = ShareOf(o.runs, i, count);
                RandomTrialOptions part = o;
                part.firstRun = share.begin + 1;
                part.runs = share.end;
                shards.push_back(RunRandomTrial(s, part));
                if (share.begin == share.end) {
                    EXPECT_EQ(shards.back().shoesPlayed, 0);
                }
            }
            const RandomTrialResult merged = MergeTestShards(shards).value();
            EXPECT_TRUE(SameTest(merged, whole));
            EXPECT_EQ(merged.charts.Histogram(), whole.charts.Histogram());
            EXPECT_EQ(merged.charts.HistogramLow(), whole.charts.HistogramLow());
            EXPECT_EQ(merged.charts.MaxDrawdownUnits(), whole.charts.MaxDrawdownUnits());
            EXPECT_EQ(merged.charts.MaxDrawdownCents(), whole.charts.MaxDrawdownCents());
        }
    }
    EXPECT_GE(losing, 2);  // the cases meant to stop early do
}

// The statistics go through their text exactly, and other text is refused.
TEST(Shard, StatisticsSurviveTheirText) {
    const RandomTrialResult r = RunRandomTrial(ShoeSettings{}, {3, 700, 5, 2, Game::Cards});
    const std::optional<CTrialStats> back = CTrialStats::Parse(r.stats.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r.stats);
    EXPECT_EQ(CTrialStats::Parse(CTrialStats{}.Serialize()), CTrialStats{});
    const std::string good = r.stats.Serialize();
    for (const std::string& bad :
         {std::string(), std::string("1 2 3"), good + " 1", good.substr(1) + "x",
          "-" + good.substr(good.find(' ')), std::string(good.size(), '9')}) {
        EXPECT_FALSE(CTrialStats::Parse(bad)) << bad;
    }
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A search run in shards of its grid and merged writes the ranking file, byte for byte, and
// reports the figures of the search run whole: shard edges inside a block of points and at the
// grid's ends, more shards than points, an empty grid, and both games.
TEST(Shard, MergedSearchIsTheWholeSearch) {
    const TempDir dir;
    fs::create_directories(dir / "whole");
    fs::create_directories(dir / "merged");
    struct Case {
        std::int32_t winRadius, lossRadius;
        std::int64_t shoes;
        Game game;
    };
    for (const Case c : {Case{20, 12, 4, Game::Coin}, Case{3, 2, 40, Game::Cards},
                         Case{0, 0, 30, Game::Coin}, Case{4, -1, 5, Game::Coin}}) {
        SearchOptions o;
        o.winRadius = c.winRadius;
        o.lossRadius = c.lossRadius;
        o.shoes = c.shoes;
        o.seed = 12;
        o.game = c.game;
        o.checkShoes = 500;
        o.threads = 2;
        o.folder = dir / "whole";
        const SearchResult whole = RunSearch(ShoeSettings{}, o);
        for (const std::int64_t count : {1, 2, 3, 5, 1100}) {
            SCOPED_TRACE(fmt::format("radii {} {}, {} shards", c.winRadius, c.lossRadius, count));
            std::vector<RankedPair> candidates;
            for (std::int64_t i = 0; i < count; ++i) {
                SearchOptions part = o;
                const ShardShare share = ShareOf(whole.gridPoints, i, count);
                part.firstPoint = share.begin;
                part.endPoint = share.end;
                part.rankingFile = false;
                part.checkShoes = 0;
                const SearchResult r = RunSearch(ShoeSettings{}, part);
                EXPECT_EQ(r.pointsDone, share.end - share.begin);
                EXPECT_FALSE(r.cancelled);
                for (const RankedPair& p : r.ranked) {
                    EXPECT_GE(p.point, share.begin);
                    EXPECT_LT(p.point, share.end);
                }
                candidates.insert(candidates.end(), r.ranked.begin(), r.ranked.end());
            }
            SearchOptions merge = o;
            merge.folder = dir / "merged";
            const SearchResult merged = MergeSearch(ShoeSettings{}, merge, candidates);
            EXPECT_EQ(ReadText(merged.file), ReadText(whole.file));
            EXPECT_EQ(merged.ranked, whole.ranked);
            EXPECT_EQ(merged.bestWin, whole.bestWin);
            EXPECT_EQ(merged.bestLoss, whole.bestLoss);
            EXPECT_EQ(merged.bestAverage, whole.bestAverage);
            EXPECT_EQ(merged.bestYield, whole.bestYield);
            EXPECT_EQ(merged.pointsDone, whole.pointsDone);
            ASSERT_EQ(merged.check.size(), whole.check.size());
            for (std::size_t r = 0; r < whole.check.size(); ++r)
                EXPECT_EQ(merged.check[r].score.mean, whole.check[r].score.mean);
        }
    }
}

}  // namespace
