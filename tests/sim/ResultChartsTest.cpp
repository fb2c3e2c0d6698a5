#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/ShoeEngine.h"
#include "sim/ParameterSearch.h"
#include "sim/RandomTrial.h"
#include "sim/ShoeRandom.h"
#include "sim/TrialCharts.h"
#include "sim/YieldMap.h"

namespace {

// The shoes a test counts, dealt again one by one outside the test's own machinery.
struct Played {
    std::vector<int> scores;
    std::vector<std::int64_t> cents;
};

Played DealAgain(const ShoeSettings& s, const RandomTrialOptions& o, std::int64_t shoes) {
    Played p;
    CShoeEngine engine(s);
    for (std::int64_t g = 0; g < shoes; ++g) {
        const ShoeOutcome shoe = PlayShoe(o.game, engine, o.seed, g / o.shoes + 1, g % o.shoes + 1);
        p.scores.push_back(shoe.score);
        p.cents.push_back(shoe.netCents);
    }
    return p;
}

std::vector<std::int64_t> RunningTotals(const std::vector<std::int64_t>& values) {
    std::vector<std::int64_t> totals;
    std::int64_t total = 0;
    for (const std::int64_t v : values) totals.push_back(total += v);
    return totals;
}

std::int64_t BruteDrawdown(const std::vector<std::int64_t>& totals) {
    std::int64_t peak = 0, deepest = 0;
    for (const std::int64_t t : totals) {
        peak = std::max(peak, t);
        deepest = std::max(deepest, peak - t);
    }
    return deepest;
}

// Checks a downsampled curve against the running totals it was drawn from: every point lies on
// them, in order, the last shoe is drawn, each bucket's lowest and highest total is drawn, and
// small tests are drawn whole.
void ExpectCurve(const std::vector<CTrialCharts::Point>& curve,
                 const std::vector<std::int64_t>& totals, std::int64_t bucket) {
    ASSERT_FALSE(curve.empty());
    ASSERT_LE(curve.size(), 2 * static_cast<std::size_t>(CTrialCharts::kMaxBuckets) + 1);
    std::set<std::int64_t> drawn;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const CTrialCharts::Point& p = curve[i];
        ASSERT_GE(p.shoe, 1);
        ASSERT_LE(p.shoe, static_cast<std::int64_t>(totals.size()));
        EXPECT_EQ(p.value, totals[static_cast<std::size_t>(p.shoe - 1)]) << "shoe " << p.shoe;
        if (i > 0) {
            EXPECT_LT(curve[i - 1].shoe, p.shoe);
        }
        drawn.insert(p.shoe);
    }
    EXPECT_EQ(curve.back().shoe, static_cast<std::int64_t>(totals.size()));
    if (totals.size() <= 2 * static_cast<std::size_t>(CTrialCharts::kMaxBuckets)) {
        EXPECT_EQ(curve.size(), totals.size());
    }
    for (std::size_t from = 0; from < totals.size(); from += static_cast<std::size_t>(bucket)) {
        const auto begin = totals.begin() + static_cast<std::ptrdiff_t>(from);
        const auto end =
            totals.begin() + static_cast<std::ptrdiff_t>(std::min(totals.size(), from + bucket));
        const auto low = std::min_element(begin, end), high = std::max_element(begin, end);
        EXPECT_TRUE(drawn.count(low - totals.begin() + 1)) << "bucket from shoe " << from + 1;
        EXPECT_TRUE(drawn.count(high - totals.begin() + 1)) << "bucket from shoe " << from + 1;
    }
}

// The histogram, the curves and the drawdowns of real tests against brute force over the same
// shoes dealt again: a test drawn whole, one downsampled, one that ends at a losing run inside
// a block, and a card test; each on one and on two threads.
TEST(TrialCharts, MatchBruteForceOverTheSameShoes) {
    const ShoeSettings s;
    struct Case {
        const char* name;
        RandomTrialOptions options;
    };
    const Case cases[] = {
        {"small, drawn whole", {1, 1500, 21, 0, Game::Coin, true}},
        {"downsampled", {1, 30000, 22, 0, Game::Coin, true}},
        {"ends at a losing run", {4000, 3, 23, 0, Game::Coin, true}},
        {"cards", {1, 5000, 24, 0, Game::Cards, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int threads : {1, 2}) {
            RandomTrialOptions o = c.options;
            o.threads = threads;
            std::vector<ShoeRow> rows;
            const RandomTrialResult r =
                RunRandomTrial(s, o, {}, [&](const ShoeRow& row) { rows.push_back(row); });
            const Played p = DealAgain(s, o, r.shoesPlayed);
            const CTrialCharts& charts = r.charts;
            ASSERT_EQ(charts.Shoes(), r.shoesPlayed);
            ASSERT_EQ(static_cast<std::int64_t>(rows.size()), r.shoesPlayed);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                ASSERT_EQ(rows[i].run, static_cast<std::int64_t>(i) / o.shoes + 1);
                ASSERT_EQ(rows[i].shoe, static_cast<std::int64_t>(i) % o.shoes + 1);
                ASSERT_EQ(rows[i].score, p.scores[i]);
                ASSERT_EQ(rows[i].netCents, p.cents[i]);
            }

            std::map<std::int64_t, std::int64_t> counts;
            for (const int score : p.scores) ++counts[score];
            ASSERT_EQ(charts.BinWidth(), 1);
            EXPECT_EQ(charts.HistogramLow(), counts.begin()->first);
            EXPECT_EQ(
                charts.HistogramLow() + static_cast<std::int64_t>(charts.Histogram().size()) - 1,
                counts.rbegin()->first);
            for (std::size_t i = 0; i < charts.Histogram().size(); ++i) {
                const std::int64_t score = charts.HistogramLow() + static_cast<std::int64_t>(i);
                EXPECT_EQ(charts.Histogram()[i], counts.count(score) ? counts[score] : 0)
                    << "score " << score;
            }

            const std::vector<std::int64_t> units =
                RunningTotals(std::vector<std::int64_t>(p.scores.begin(), p.scores.end()));
            const std::vector<std::int64_t> cents = RunningTotals(p.cents);
            EXPECT_EQ(units.back(), r.totalWin);
            ExpectCurve(charts.UnitsCurve(), units, charts.BucketShoes());
            ExpectCurve(charts.CentsCurve(), cents, charts.BucketShoes());
            EXPECT_EQ(charts.MaxDrawdownUnits(), BruteDrawdown(units));
            EXPECT_EQ(charts.MaxDrawdownCents(), BruteDrawdown(cents));
        }
    }
}

// Scores far apart widen the bins rather than the memory; every shoe stays in its own bin.
TEST(TrialCharts, WideRangesWidenTheBins) {
    CTrialCharts charts;
    const int scores[] = {5, -3, 100000, -70000, 2, 99999, -70000};
    for (const int score : scores) charts.Add(score, 0);
    ASSERT_GT(charts.BinWidth(), 1);
    EXPECT_LE(static_cast<std::int64_t>(charts.Histogram().size()), CTrialCharts::kMaxBins);
    std::int64_t sum = 0;
    for (const std::int64_t n : charts.Histogram()) sum += n;
    EXPECT_EQ(sum, 7);
    EXPECT_NE(charts.Histogram().front(), 0);
    EXPECT_NE(charts.Histogram().back(), 0);
    for (const int score : {-70000, 100000}) {
        const std::int64_t bin = (score - charts.HistogramLow()) / charts.BinWidth();
        ASSERT_GE(bin, 0);
        EXPECT_GE(charts.Histogram()[static_cast<std::size_t>(bin)], 1) << score;
    }
    EXPECT_EQ(charts.Histogram()[static_cast<std::size_t>((-70000 - charts.HistogramLow()) /
                                                          charts.BinWidth())],
              2);
}

// Charts of consecutive parts joined by their summaries have the histogram and the drawdowns of
// the charts of the whole, wherever the parts are cut, also when one part's range widened its
// bins and the other's did not; and the summaries survive their text.
TEST(TrialCharts, SummariesJoinExactly) {
    CShoeRandom random(9, 1, 1);
    std::vector<std::pair<int, std::int64_t>> shoes;
    for (int i = 0; i < 60; ++i) {
        const int score = static_cast<int>(random.Next64() % 61) - 30;
        shoes.push_back({score, score * 100 - static_cast<std::int64_t>(random.Next64() % 7)});
    }
    shoes[40].first = 90000;  // far out: the bins widen from here on
    CTrialCharts whole;
    for (const auto& [score, cents] : shoes) whole.Add(score, cents);
    ASSERT_GT(whole.BinWidth(), 1);
    for (std::size_t cut = 0; cut <= shoes.size(); cut += 5) {
        for (std::size_t second = cut; second <= shoes.size(); second += 11) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut << " and " << second);
            CTrialCharts parts[3];
            for (std::size_t i = 0; i < shoes.size(); ++i)
                parts[i < cut ? 0 : i < second ? 1 : 2].Add(shoes[i].first, shoes[i].second);
            CTrialCharts joined;
            for (const CTrialCharts& part : parts) {
                const std::optional<CTrialCharts> back =
                    CTrialCharts::ParseSummary(part.SerializeSummary());
                ASSERT_TRUE(back);
                ASSERT_TRUE(joined.AppendSummary(*back));
            }
            EXPECT_EQ(joined.Shoes(), whole.Shoes());
            EXPECT_EQ(joined.HistogramLow(), whole.HistogramLow());
            EXPECT_EQ(joined.BinWidth(), whole.BinWidth());
            EXPECT_EQ(joined.Histogram(), whole.Histogram());
            EXPECT_EQ(joined.MaxDrawdownUnits(), whole.MaxDrawdownUnits());
            EXPECT_EQ(joined.MaxDrawdownCents(), whole.MaxDrawdownCents());
        }
    }
    const std::string good = whole.SerializeSummary();
    for (const std::string& bad :
         {std::string(), good + " 5", good.substr(2), std::string("1 0 3 1 1 0 0 0 0 0 0 0 0"),
          std::string("2 0 1 1 1 0 0 0 0 0 0 0 0")}) {
        EXPECT_FALSE(CTrialCharts::ParseSummary(bad)) << bad;
    }
}

// Each cell holds the highest yield of its block of points; small grids keep every point.
TEST(YieldMap, CellsHoldTheHighestYieldOfTheirBlock) {
    struct Case {
        std::int64_t winValues, lossValues;
    };
    for (const Case c : {Case{7, 5}, Case{401, 1001}, Case{301, 300}}) {
        SCOPED_TRACE(testing::Message() << c.winValues << " x " << c.lossValues);
        CYieldMap map(-10, c.winValues, 250, c.lossValues);
        EXPECT_EQ(map.Columns(), std::min<std::int64_t>(c.winValues, CYieldMap::kMaxCells));
        EXPECT_EQ(map.Rows(), std::min<std::int64_t>(c.lossValues, CYieldMap::kMaxCells));
        std::map<std::pair<int, int>, float> expected;
        CShoeRandom random(5, 1, 1);
        for (std::int64_t w = 0; w < c.winValues; ++w) {
            for (std::int64_t l = 0; l < c.lossValues; ++l) {
                const float yield = static_cast<float>(random.Next64() % 2001) / 100.0f - 10.0f;
                map.Add(-10 + w, 250 + l, yield);
                // The cell whose ranges hold the point.
                int column = 0, row = 0;
                while (map.WinTo(column) < -10 + w) ++column;
                while (map.LossTo(row) < 250 + l) ++row;
                ASSERT_GE(-10 + w, map.WinFrom(column));
                ASSERT_GE(250 + l, map.LossFrom(row));
                auto [it, fresh] = expected.try_emplace({column, row}, yield);
                if (!fresh) it->second = std::max(it->second, yield);
            }
        }
        EXPECT_EQ(map.WinTo(map.Columns() - 1), -10 + c.winValues - 1);
        EXPECT_EQ(map.LossTo(map.Rows() - 1), 250 + c.lossValues - 1);
        for (int column = 0; column < map.Columns(); ++column) {
            for (int row = 0; row < map.Rows(); ++row) {
                ASSERT_TRUE(map.Has(column, row));
                ASSERT_EQ(map.At(column, row), (expected[{column, row}])) << column << ", " << row;
            }
        }
    }
    CYieldMap empty(0, 0, 0, -3);
    EXPECT_EQ(empty.Columns(), 0);
    EXPECT_TRUE(empty.Empty());
}

// The search's map holds the yield of the points it tested, as the points went by.
TEST(SearchResults, MapAndPointsFollowTheGrid) {
    SearchOptions o;
    o.winRadius = 3;
    o.lossRadius = 2;
    o.runs = 2;
    o.shoes = 3;
    o.seed = 4;
    o.folder = "/proc/nuv-no-such-folder";
    std::vector<SearchPoint> points;
    const SearchResult r =
        RunSearch(ShoeSettings{}, o, {}, [&](const SearchPoint& p) { points.push_back(p); });
    ASSERT_EQ(points.size(), 35u);
    EXPECT_EQ(r.yields.Columns(), 7);
    EXPECT_EQ(r.yields.Rows(), 5);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SearchPoint& p = points[i];
        EXPECT_EQ(p.index, static_cast<std::int64_t>(i));
        EXPECT_EQ(p.win, 26 + static_cast<int>(i % 7));
        EXPECT_EQ(p.loss, 294 - static_cast<int>(i / 7));
        EXPECT_EQ(r.yields.At(p.win - 26, p.loss - 290), p.yield);
    }
    EXPECT_TRUE(r.check.empty());  // not asked for
}

// The out-of-sample check plays each ranked pair on fresh shoes: as many as asked, or runs x
// shoes when more; the figures are those of a plain test under the check's seed. The generator
// keys of its shoes are none of the grid's.
TEST(SearchResults, OutOfSampleCheckOnFreshShoes) {
    for (const Game game : {Game::Coin, Game::Cards}) {
        SCOPED_TRACE(GameName(game));
        SearchOptions o;
        o.winRadius = 2;
        o.lossRadius = 2;
        o.shoes = 400;
        o.seed = 5;
        o.game = game;
        o.checkShoes = 300;
        o.folder = "/proc/nuv-no-such-folder";
        const SearchResult r = RunSearch(ShoeSettings{}, o);
        ASSERT_FALSE(r.check.empty());
        EXPECT_EQ(r.check.front().win, r.bestWin);
        EXPECT_EQ(r.check.front().loss, r.bestLoss);
        for (std::size_t i = 0; i < r.check.size(); ++i) {
            const SearchCheck& c = r.check[i];
            EXPECT_EQ(c.rank, static_cast<int>(i) + 1);
            EXPECT_EQ(c.shoes, 400);  // runs x shoes is more than asked
            ShoeSettings s;
            s.m_nWinStopMoney = c.win;
            s.m_nLossStopMoney = c.loss;
            const RandomTrialResult plain = RunRandomTrial(s, {1, 400, CheckSeed(5), 2, game});
            EXPECT_DOUBLE_EQ(c.score.mean, plain.stats.Score().mean);
            EXPECT_LE(c.score.low, c.score.mean);
            EXPECT_GE(c.score.high, c.score.mean);
            EXPECT_NEAR(c.checkYield, c.score.mean * 100.0 / c.loss, 1e-9);
        }
    }

    for (const std::uint64_t seed : {0ull, 1ull, 77ull, ~0ull}) {
        EXPECT_NE(CheckSeed(seed), seed);
        for (const std::uint64_t stream : {CShoeRandom::kCoinStream, CShoeRandom::kCardStream}) {
            std::set<std::uint64_t> grid;
            for (std::int64_t run = 1; run <= 50; ++run) {
                for (std::int64_t shoe = 1; shoe <= 200; ++shoe)
                    grid.insert(CShoeRandom(seed, run, shoe, stream).Next64());
            }
            for (std::int64_t shoe = 1; shoe <= 20000; ++shoe) {
                ASSERT_FALSE(grid.count(CShoeRandom(CheckSeed(seed), 1, shoe, stream).Next64()))
                    << "seed " << seed << ", fresh shoe " << shoe;
            }
        }
    }
}

// A cancelled search checks nothing; one cancelled during its check keeps the rows done.
TEST(SearchResults, CancelStopsTheCheck) {
    SearchOptions o;
    o.winRadius = 2;
    o.lossRadius = 2;
    o.shoes = 50;
    o.seed = 5;
    o.checkShoes = 30000;
    o.folder = "/proc/nuv-no-such-folder";
    int calls = 0;
    const SearchResult grid = RunSearch(ShoeSettings{}, o, [&](double) { return ++calls < 2; });
    EXPECT_TRUE(grid.check.empty());

    bool checking = false;
    const SearchResult whole = RunSearch(ShoeSettings{}, o);
    ASSERT_GE(whole.check.size(), 2u);
    const SearchResult partly = RunSearch(ShoeSettings{}, o, [&](double f) {
        // Stops once the check is a little past its first pair.
        if (f > 0.3) checking = true;
        return !(checking && f > 0.35);
    });
    EXPECT_FALSE(partly.cancelled);
    ASSERT_GE(partly.check.size(), 1u);
    EXPECT_LT(partly.check.size(), whole.check.size());
    EXPECT_DOUBLE_EQ(partly.check.front().score.mean, whole.check.front().score.mean);
}

}  // namespace
