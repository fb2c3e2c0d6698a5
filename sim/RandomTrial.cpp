#include "sim/RandomTrial.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <vector>

#include "engine/ShoeEngine.h"
#include "sim/BlockScheduler.h"
#include "sim/ShoeRandom.h"

namespace {

// Shoes in one block of work: a few milliseconds on one core. Small enough that the first losing
// run, a cancel or a signal is acted on at once; large enough that handing out blocks costs
// nothing measurable.
constexpr std::int64_t kBlockShoes = 4096;

// What the charts and the rows need of a shoe, kept small: its place follows from its index.
struct KeptShoe {
    int hands = 0;
    int score = 0;
    std::int64_t netCents = 0;
};

struct Tally {
    std::int64_t sum = 0;  // units won
    std::int64_t hands = 0;
    CTrialStats stats;  // of the same shoes

    Tally& operator+=(const Tally& t) {
        sum += t.sum;
        hands += t.hands;
        stats.Merge(t.stats);
        return *this;
    }
};

// What a block of shoes gave, cut at the ends of the runs in it. Shoes are numbered by a global
// index, (run - 1) x shoes per run + (shoe - 1).
//
// The test stops after the first run whose own sum is negative: the running total can turn
// negative only in such a run, since it is never negative before one. So a block can stop on
// its own at a negative run that begins and ends in it.
struct BlockTally {
    Tally head;                    // shoes of the run that began before the block
    bool headEnds = false;         // that run ends in the block
    Tally body;                    // runs begun and ended in the block, up to a negative one
    std::int64_t negativeRun = 0;  // that negative run (from 1); 0 when there is none
    Tally tail;                    // the run begun in the block that goes on after it
    std::int64_t played = 0;       // shoes played, from the block's first
    bool stopped = false;          // `stop` ended the block early
    std::vector<KeptShoe> shoes;   // each shoe played, when the caller keeps them
};

// Plays the shoes [begin, end) on `engine`, asking `stop` before each one.
template <typename Stop>
BlockTally PlayBlock(CShoeEngine& engine, Game game, std::uint64_t seed, std::int64_t perRun,
                     std::int64_t begin, std::int64_t end, const Stop& stop, bool keep) {
    BlockTally b;
    if (keep) b.shoes.reserve(static_cast<std::size_t>(end - begin));
    // The run and the shoe within it, counted on rather than divided out for every shoe.
    std::int64_t runIndex = begin / perRun;
    std::int64_t inRun = begin % perRun;
    bool inHead = inRun != 0;
    Tally run;
    for (std::int64_t g = begin; g < end; ++g) {
        if (stop()) {
            b.stopped = true;
            break;
        }
        const ShoeOutcome shoe = PlayShoe(game, engine, seed, runIndex + 1, inRun + 1);
        run.sum += shoe.score;
        run.hands += shoe.hands;
        run.stats.Add(shoe, runIndex + 1, inRun + 1);
        if (keep) b.shoes.push_back({shoe.hands, shoe.score, shoe.netCents});
        ++b.played;
        if (++inRun != perRun) continue;
        inRun = 0;
        ++runIndex;
        if (inHead) {
            b.head = run;
            b.headEnds = true;
            inHead = false;
        } else {
            b.body += run;
            if (run.sum < 0) {
                b.negativeRun = runIndex;  // the run just ended, counted from 1
                return b;
            }
        }
        run = {};
    }
    (inHead ? b.head : b.tail) = run;
    return b;
}

// Adds the blocks up in order into the result, as one thread playing shoe after shoe would.
class CTestTotals {
public:
    // `first` is the index of the test's first shoe: the first shoe of its first run.
    CTestTotals(std::int64_t perRun, std::int64_t first, RandomTrialResult& result)
        : m_nPerRun(perRun), m_nFirst(first), m_result(result), m_nClosedRuns(first / perRun) {}

    // Adds the block of shoes [begin, begin + b.played); false when the test ends in it.
    // `counted` receives how many of the block's shoes, from its first, the test counts.
    bool Add(const BlockTally& b, std::int64_t begin, std::int64_t& counted) {
        counted = b.played;
        m_open += b.head;
        if (b.headEnds) {
            const bool negative = m_open.sum < 0;
            Close(begin / m_nPerRun + 1, negative);
            if (negative) {
                counted = (begin / m_nPerRun + 1) * m_nPerRun - begin;
                return false;
            }
        }
        // The body is whole runs, which close together at the last of them.
        m_open += b.body;
        const std::int64_t lastRun =
            b.negativeRun != 0 ? b.negativeRun : (begin + b.played) / m_nPerRun;
        if (lastRun > m_nClosedRuns) Close(lastRun, b.negativeRun != 0);
        if (b.negativeRun != 0) return false;
        m_open += b.tail;
        return true;
    }

    // The test was cancelled after the shoes [0, end): they count, the open run's too. A run in
    // progress that is already below zero, or that took the total below zero, is the first losing
    // run: a negative total beside "no losing run" would contradict itself.
    void Cancel(std::int64_t end) {
        m_result.cancelled = true;
        const bool losing = m_open.sum < 0 || m_result.totalWin + m_open.sum < 0;
        m_result.totalWin += m_open.sum;
        m_result.handsPlayed += m_open.hands;
        m_result.stats.Merge(m_open.stats);
        m_open = {};
        m_result.shoesPlayed = end - m_nFirst;
        if (end % m_nPerRun != 0) {
            m_result.lastRun = end / m_nPerRun + 1;
            m_result.lastShoe = end % m_nPerRun;
            if (losing) m_result.firstLossRun = m_result.lastRun;
        }
    }

private:
    // Adds the open shoes to the figures, closing the runs up to `run` (from 1); a negative run
    // ends the test.
    void Close(std::int64_t run, bool negative) {
        m_result.totalWin += m_open.sum;
        m_result.handsPlayed += m_open.hands;
        m_result.stats.Merge(m_open.stats);
        m_open = {};
        m_nClosedRuns = run;
        m_result.shoesPlayed = run * m_nPerRun - m_nFirst;
        m_result.lastRun = run;
        m_result.lastShoe = m_nPerRun;
        if (negative) m_result.firstLossRun = run;
    }

    const std::int64_t m_nPerRun;
    const std::int64_t m_nFirst;
    RandomTrialResult& m_result;
    Tally m_open;  // shoes of the run in progress
    std::int64_t m_nClosedRuns;
};

bool NothingToPlay(const RandomTrialOptions& o) {
    return o.runs <= 0 || o.shoes <= 0 || o.firstRun < 1 || o.firstRun > o.runs;
}

// The index of the first shoe of run firstRun.
std::int64_t FirstShoe(const RandomTrialOptions& o) {
    return std::min(TrialShoes(o.runs, o.shoes),
                    (o.firstRun - 1) > std::numeric_limits<std::int64_t>::max() / o.shoes
                        ? std::numeric_limits<std::int64_t>::max()
                        : (o.firstRun - 1) * o.shoes);
}

}  // namespace

std::int64_t TrialShoes(std::int64_t runs, std::int64_t shoes) {
    if (runs <= 0 || shoes <= 0) return 0;
    return runs > std::numeric_limits<std::int64_t>::max() / shoes
               ? std::numeric_limits<std::int64_t>::max()
               : runs * shoes;
}

std::int32_t RandomTrialResult::TotalWinShown() const {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(totalWin, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

RandomTrialResult RunRandomTrialSequential(const ShoeSettings& settings,
                                           const RandomTrialOptions& options,
                                           const std::function<bool()>& stop) {
    RandomTrialResult result;
    result.game = options.game;
    if (NothingToPlay(options)) return result;
    const std::int64_t first = FirstShoe(options);
    CShoeEngine engine(settings);
    const BlockTally b = PlayBlock(
        engine, options.game, options.seed, options.shoes, first,
        TrialShoes(options.runs, options.shoes), [&] { return stop && stop(); }, false);
    CTestTotals totals(options.shoes, first, result);
    std::int64_t counted = 0;
    if (totals.Add(b, first, counted) && b.stopped) totals.Cancel(first + b.played);
    result.shoesSimulated = b.played;
    return result;
}

RandomTrialResult RunRandomTrial(const ShoeSettings& settings, const RandomTrialOptions& options,
                                 const TrialProgress& progress, const ShoeRowSink& rows) {
    RandomTrialResult result;
    result.game = options.game;
    if (NothingToPlay(options)) return result;
    const std::int64_t first = FirstShoe(options);
    const std::int64_t total = TrialShoes(options.runs, options.shoes);
    const std::int64_t blocks = (total - first - 1) / kBlockShoes + 1;
    CBlockScheduler scheduler(blocks, CBlockScheduler::WorkerCount(options.threads));
    std::vector<BlockTally> slots(scheduler.Window());
    std::atomic<std::int64_t> simulated{0};
    const bool keep = options.charts || static_cast<bool>(rows);

    CTestTotals totals(options.shoes, first, result);
    std::int64_t done = first;  // the shoes before this one are added up
    bool ended = false;
    scheduler.Run(
        [&](std::int64_t block) {
            const std::int64_t begin = first + block * kBlockShoes;
            CShoeEngine engine(settings);
            BlockTally& b = slots[scheduler.Slot(block)];
            b = PlayBlock(
                engine, options.game, options.seed, options.shoes, begin,
                std::min(total, begin + kBlockShoes), [&] { return scheduler.Abandoned(block); },
                keep);
            simulated += b.played;
            if (b.negativeRun != 0) scheduler.EndAfter(block);
        },
        [&](std::int64_t block) {
            const BlockTally& b = slots[scheduler.Slot(block)];
            const std::int64_t begin = first + block * kBlockShoes;
            std::int64_t counted = 0;
            ended = !totals.Add(b, begin, counted);
            done = begin + b.played;
            // The shoes go to the charts and the caller in the order the test counts them.
            for (std::size_t i = 0; keep && i < static_cast<std::size_t>(counted); ++i) {
                const KeptShoe& k = b.shoes[i];
                if (options.charts) result.charts.Add(k.score, k.netCents);
                if (rows) {
                    const std::int64_t g = begin + static_cast<std::int64_t>(i);
                    rows({g / options.shoes + 1, g % options.shoes + 1, k.hands, k.score,
                          k.netCents});
                }
            }
            return !ended;
        },
        [&] {
            return !progress ||
                   progress(static_cast<double>(done - first) / static_cast<double>(total - first));
        });
    if (!ended && done < total) totals.Cancel(done);
    result.shoesSimulated = simulated;
    return result;
}
