#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Settings.h"
#include "sim/ShoeGame.h"
#include "sim/TrialCharts.h"
#include "sim/TrialStats.h"

class CShoeEngine;

// What the random test is asked to do.
struct RandomTrialOptions {
    std::int64_t runs = 1;   // number of runs; 0 or less plays nothing
    std::int64_t shoes = 1;  // shoes per run; 0 or less plays nothing
    std::uint64_t seed = 0;  // the whole test is reproducible from this
    int threads = 0;         // worker threads; 0 uses every core (at most 1024 either way)
    Game game = Game::Coin;  // the game every shoe is played on
    bool charts = false;     // also fill RandomTrialResult::charts (a few nanoseconds a shoe)
    // The first run played (from 1): a shard of a test plays runs firstRun to `runs` only, the
    // very shoes those runs hold in the whole test, and stops at its own first losing run.
    std::int64_t firstRun = 1;
};

// What it found.
struct RandomTrialResult {
    std::int64_t totalWin = 0;      // units won (negative: lost) over all shoes played
    std::int64_t firstLossRun = 0;  // the run (from 1) after which the test went negative; 0 never
    std::int64_t shoesPlayed = 0;
    std::int64_t handsPlayed = 0;
    std::int64_t lastRun = 0;  // run and shoe (from 1) of the last shoe played; 0 when none
    std::int64_t lastShoe = 0;
    bool cancelled = false;
    // Shoes the workers simulated in all: those above, and any they had begun past the end of
    // the test while the blocks before it were still being played (at most two blocks of a few
    // thousand shoes per worker).
    std::int64_t shoesSimulated = 0;
    Game game = Game::Coin;
    // Statistics of exactly the shoes counted above (shoesPlayed of them, in the same order).
    CTrialStats stats;
    // The shapes of the same shoes, when the options asked for them.
    CTrialCharts charts;

    // The total as the 32-bit field shows it: clamped to the range of a signed 32-bit number.
    std::int32_t TotalWinShown() const;
};

// Called on the calling thread between blocks of work (a few milliseconds each) with the fraction
// done (0 to 1); returning false cancels. A cancelled test reports the shoes it played in order
// up to the cancel: the runs they close and the part of the run they began.
using TrialProgress = std::function<bool(double fraction)>;

// One shoe the test counted, for a caller that lists them.
struct ShoeRow {
    std::int64_t run = 0;  // run and shoe, from 1
    std::int64_t shoe = 0;
    int hands = 0;
    int score = 0;
    std::int64_t netCents = 0;
};
// Called on the calling thread for every shoe the test counts, in order.
using ShoeRowSink = std::function<void(const ShoeRow& row)>;

// runs x shoes, the shoes of a whole test; 0 when it plays none. Counts beyond 2^63 could never
// finish in any case, so they saturate.
std::int64_t TrialShoes(std::int64_t runs, std::int64_t shoes);

// Plays runs x shoes random shoes of the options' game through the engine under `settings`,
// stopping after the first run whose own sum, or the running total, is negative. The shoes are
// played in blocks of a few thousand on the worker threads, a bounded number of blocks ahead of the
// oldest one not yet added up: memory does not grow with the test or the number of threads, and the
// test ends within a block of its first losing run.
RandomTrialResult RunRandomTrial(const ShoeSettings& settings, const RandomTrialOptions& options,
                                 const TrialProgress& progress = {}, const ShoeRowSink& rows = {});

// The same test on the calling thread only, with no progress. Used where many small tests run
// side by side (the parameter search). `stop`, if given, is asked before every shoe; once it
// says true the test ends as a cancelled one.
RandomTrialResult RunRandomTrialSequential(const ShoeSettings& settings,
                                           const RandomTrialOptions& options,
                                           const std::function<bool()>& stop = {});
