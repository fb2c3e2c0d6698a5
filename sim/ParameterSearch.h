#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "platform/FileAccess.h"
#include "sim/RandomTrial.h"
#include "sim/YieldMap.h"

// A search over a grid of win-stop and stop-loss pairs around a starting pair.
struct SearchOptions {
    std::int32_t win = ShoeSettings{}.m_nWinStopMoney;    // W0, the starting win-stop
    std::int32_t loss = ShoeSettings{}.m_nLossStopMoney;  // L0, the starting stop-loss
    std::int32_t winRadius = 10;  // the win-stop runs from W0 - winRadius to W0 + winRadius
    std::int32_t lossRadius =
        10;                 // the stop-loss runs from L0 + lossRadius down to L0 - lossRadius
    std::int64_t runs = 1;  // random test at every point: runs x shoes
    std::int64_t shoes = 1;
    std::uint64_t seed = 0;        // every point plays the same shoes (common random numbers)
    int threads = 0;               // worker threads; 0 uses every core (at most 1024 either way)
    Game game = Game::Coin;        // the game of every point's shoes
    std::filesystem::path folder;  // where the ranking file goes
    // Out-of-sample check: each ranked pair is tested again on max(checkShoes, runs x shoes)
    // fresh shoes, of a seed stream the grid never plays. 0 skips the check; the window and
    // nuv-sim ask for kCheckShoes.
    std::int64_t checkShoes = 0;
    // The points tested, by position in grid order: [firstPoint, endPoint), endPoint -1 for the
    // end of the grid. A shard of a search tests its share; the rest of the grid is left out.
    std::int64_t firstPoint = 0;
    std::int64_t endPoint = -1;
    bool rankingFile = true;  // false: rank the points but write no ranking file
};

// The fewest fresh shoes the out-of-sample check plays for each ranked pair.
inline constexpr std::int64_t kCheckShoes = 100000;

// The seed of the out-of-sample check's shoes: a stream apart from every shoe of the grid's
// tests under `seed`.
std::uint64_t CheckSeed(std::uint64_t seed);

// The work a search will do, shown before it starts.
struct SearchEstimate {
    std::int64_t gridPoints = 0;  // 0 for a negative radius
    std::string shoes;            // grid points x runs x shoes, in full (it may pass 64 bits)
    float minutes = 0;            // at `secondsPerShoe`
};
// The shoe count, and the minutes at `secondsPerShoe` (the program's traditional figure of 0.05
// by default; the window passes this machine's measured speed).
SearchEstimate EstimateSearch(const SearchOptions& options, double secondsPerShoe = 0.05);

// "最优参数记录表_<L0>_<W0>.ini" in the options' folder.
std::filesystem::path RankingFilePath(const SearchOptions& options);

// A pair in the ranking, as it was offered.
struct RankedPair {
    std::int32_t win = 0;
    std::int32_t loss = 0;
    float average = 0;
    float yield = 0;
    std::int64_t point = -1;  // its position in grid order
    friend bool operator==(const RankedPair&, const RankedPair&) = default;
};

// A ranked pair tested again on fresh shoes.
struct SearchCheck {
    int rank = 0;  // 1 to 6
    std::int32_t win = 0;
    std::int32_t loss = 0;
    float average = 0;  // in the search: average units won per shoe, and its yield
    float yield = 0;
    std::int64_t shoes = 0;  // fresh shoes played
    Estimate score;          // units per shoe on them, with its 95% interval
    Estimate yuan;           // yuan per shoe on them
    double checkYield = 0;   // score.mean as a percentage of the stop-loss
};

// One grid point's test, as the search saw it.
struct SearchPoint {
    std::int64_t index = 0;  // position in grid order, from 0
    std::int32_t win = 0;
    std::int32_t loss = 0;
    float average = 0;
    float yield = 0;
    std::int64_t firstLossRun = 0;
    std::int64_t shoesPlayed = 0;
};
// Called on the calling thread for every grid point tested, in grid order.
using SearchPointSink = std::function<void(const SearchPoint& point)>;

// What the search found.
struct SearchResult {
    std::int32_t bestWin = 0;  // the pair ranked first; 0 and 0 when nothing was ranked
    std::int32_t bestLoss = 0;
    float bestAverage = 0;  // its average units won per shoe
    float bestYield = 0;    // its average as a percentage of its stop-loss
    std::int64_t gridPoints = 0;
    std::int64_t pointsDone = 0;
    bool cancelled = false;
    std::filesystem::path file;
    FileResult fileError;  // the first failure to write the ranking file, if any
    // The last point tested, with its test, so a caller can show it.
    std::int32_t lastWin = 0;
    std::int32_t lastLoss = 0;
    RandomTrialResult lastTest;
    // The yield of every point tested, downsampled for a heat map.
    CYieldMap yields;
    // The out-of-sample check of the ranked pairs, best first (empty when it was skipped, the
    // search was cancelled, or nothing was ranked).
    std::vector<SearchCheck> check;
    // The ranked pairs, best first.
    std::vector<RankedPair> ranked;
};

// Called on the calling thread between blocks of grid points with the fraction done; returning
// false cancels. A cancelled search ranks the points tested up to then (pointsDone, in grid
// order) and leaves them in the ranking file, whose range comment then says how far it got.
using SearchProgress = std::function<bool(double fraction)>;

// Runs the random test at every grid point (stop-loss outer and descending, win-stop inner and
// ascending), ranks the six best pairs by yield into the ranking file, and reports the best.
// `base` supplies the other six settings; it is not changed.
// The points go to `points`, if given, as they are ranked. After the grid comes the out-of-sample
// check, if asked for; progress then goes on over its shoes.
SearchResult RunSearch(const ShoeSettings& base, const SearchOptions& options,
                       const SearchProgress& progress = {}, const SearchPointSink& points = {});

// The end of a search run in shards: ranks the shards' ranked pairs (each shard's six best, from
// every shard of the grid) into the ranking file and runs the out-of-sample check, exactly as
// RunSearch over the whole grid ends. The result has no map, no points and no last test.
SearchResult MergeSearch(const ShoeSettings& base, const SearchOptions& options,
                         std::vector<RankedPair> candidates, const SearchProgress& progress = {});

// The six-row ranking, kept in grid order: a pair enters at the first rank whose yield it beats
// strictly, moving the rows below it down one rank.
class CRanking {
public:
    static constexpr int kRows = 6;

    // Offers a pair; returns the rank (1 to 6) it took, or 0. Only pairs whose test never went
    // negative (firstLossRun 0) are ranked.
    int Offer(std::int32_t win, std::int32_t loss, float average, float yield,
              std::int64_t firstLossRun, std::int64_t point = -1);

    // Row text of rank 1 to 6, if filled.
    const std::optional<std::string>& Row(int rank) const { return m_rows[rank - 1]; }
    // The yield of rank 1 to 6; 0 while the rank is empty.
    float Threshold(int rank) const {
        return m_entries[rank - 1] ? m_entries[rank - 1]->yield : 0.0f;
    }

    // The ranked pairs as offered, best first; `point` is what Offer was given.
    std::vector<RankedPair> RankedPairs() const;

private:
    std::array<std::optional<std::string>, kRows> m_rows;
    std::array<std::optional<RankedPair>, kRows> m_entries;
};

// Average units per shoe, and the yield of that average on the stop-loss, as the ranking uses
// them (single precision).
float SearchAverage(std::int64_t totalWin, std::int64_t runs, std::int64_t shoes);
float SearchYield(float average, std::int32_t loss);
