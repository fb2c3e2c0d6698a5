#include "sim/ParameterSearch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <vector>

#include "platform/IniProfile.h"
#include "sim/BlockScheduler.h"
#include "sim/DecimalText.h"
#include "sim/ShoeRandom.h"

namespace {

constexpr const char* kSection = "Record";
// A row moving down a rank is read back with room for 49 characters (a buffer of 50 with its
// terminator); anything longer is cut there.
constexpr std::size_t kRowBuffer = 50;
// Shoes in one block of grid points. The points are handed to the workers a block at a time, and
// the results of a block wait in memory only until the blocks before it are ranked.
constexpr std::int64_t kBlockShoes = 1024;
// While the search runs the ranking file is rewritten at most this often; once more at the end.
constexpr std::chrono::milliseconds kFlushPeriod{500};

// The ranking file's text as the search has written it so far. Until the search has tested every
// point, the value of the range comment says how far it got, so that a file left by a search
// that was cancelled or killed never passes for a complete one; at the end the value is empty.
class CRankingFile {
public:
    // Starts the file afresh: the range comment (saying that none of the `points` is tested yet)
    // and the column heads replace the old file whole, which stays until then (and stays when
    // that write fails). Two searches of one file would overwrite each other's ranking: the
    // file's lock is taken first and a search that another holds writes nothing (Locked()).
    // Without `write` it writes nothing (a shard of a search ranks but keeps no file).
    CRankingFile(const SearchOptions& o, SearchResult& result, std::int64_t points, bool write)
        : m_path(result.file),
          m_strComment(
              fmt::format("本次测试范围为：盈利点 {} ± {} 和 止损点 {} ± {}， 测试了 {}次 {}靴",
                          o.win, o.winRadius, o.loss, o.lossRadius, o.runs, o.shoes)),
          m_result(result),
          m_bWrite(write) {
        if (!m_bWrite) return;
        // A lock file that cannot be made (a folder that cannot be written) leaves the search
        // to run and report the failure to write the ranking file itself.
        if (m_lock.TryLock(LockPath(m_path)).error == EWOULDBLOCK) {
            m_result.fileError = FileResult::Failure(m_path, EWOULDBLOCK,
                                                     "another search is writing this ranking file");
            m_bWrite = false;
            m_bHeldByOther = true;
            return;
        }
        SetProgress(0, points);
        Set("0", "盈利点\t止损点\t平均每靴赢\t收益率％\t开始输的次数");
        Flush(true);
    }

    // False when the lock was refused: the search must not run.
    bool Locked() const { return !m_bHeldByOther; }

    void Set(const std::string& key, const std::string& value) {
        m_profile.Set(kSection, key, value);
        m_dirty = true;
    }
    void SetProgress(std::int64_t done, std::int64_t points) {
        Set(m_strComment,
            done < points ? fmt::format("未完成：已测试 {} 组，共 {} 组", done, points) : "");
    }
    // Writes the file if anything changed since the last write and, unless `now`, the last write
    // is kFlushPeriod old. Remembers the first failure.
    void Flush(bool now) {
        const auto time = std::chrono::steady_clock::now();
        if (!m_bWrite || !m_dirty || (!now && time - m_lastWrite < kFlushPeriod)) return;
        m_dirty = false;
        m_lastWrite = time;
        const FileResult written = m_profile.Save(m_path);
        if (!written && m_result.fileError.ok()) m_result.fileError = written;
    }

private:
    // ".<name>.lock" beside the ranking file.
    static std::filesystem::path LockPath(const std::filesystem::path& file) {
        std::string name = file.filename().string();
        name.insert(0, 1, '.');
        name += ".lock";
        return file.parent_path() / name;
    }

    std::filesystem::path m_path;
    std::string m_strComment;
    SearchResult& m_result;
    bool m_bWrite;
    bool m_bHeldByOther = false;
    CFileLock m_lock;
    IniProfile m_profile;
    bool m_dirty = false;
    std::chrono::steady_clock::time_point m_lastWrite;
};

// Fresh shoes the out-of-sample check plays for each ranked pair; 0 when it is skipped.
std::int64_t CheckShoesEach(const SearchOptions& o) {
    return o.checkShoes > 0 ? std::max(o.checkShoes, TrialShoes(o.runs, o.shoes)) : 0;
}

// Tests each ranked pair again on `shoes` fresh shoes, as one run that never stops early, and
// adds the rows to the result. `progress` gets the check's shoes played so far; false stops the
// check where it is, keeping the rows done.
void RunCheck(const ShoeSettings& base, const SearchOptions& o, std::int64_t shoes,
              SearchResult& result, const std::function<bool(double shoesDone)>& progress) {
    const RandomTrialOptions test{1, shoes, CheckSeed(o.seed), o.threads, o.game};
    double before = 0;
    for (const RankedPair& pair : result.ranked) {
        ShoeSettings settings = base;
        settings.m_nWinStopMoney = pair.win;
        settings.m_nLossStopMoney = pair.loss;
        const RandomTrialResult t = RunRandomTrial(settings, test, [&](double f) {
            return progress(before + f * static_cast<double>(shoes));
        });
        if (t.cancelled) break;
        SearchCheck row;
        row.rank = static_cast<int>(result.check.size()) + 1;
        row.win = pair.win;
        row.loss = pair.loss;
        row.average = pair.average;
        row.yield = pair.yield;
        row.shoes = t.stats.Shoes();
        row.score = t.stats.Score();
        row.yuan = t.stats.Yuan();
        row.checkYield = pair.loss == 0 ? 0.0 : row.score.mean * 100.0 / pair.loss;
        result.check.push_back(row);
        before += static_cast<double>(shoes);
    }
}

// The end of a search over its points, whole or merged from shards: the best pair and the ranked
// pairs from the ranking, then the out-of-sample check unless the search was cancelled.
// `shoesBefore` is the progress counted so far, of `allShoes`.
void FinishSearch(const ShoeSettings& base, const SearchOptions& o, const CRanking& ranking,
                  SearchResult& result, const SearchProgress& progress, double shoesBefore,
                  double allShoes) {
    result.ranked = ranking.RankedPairs();
    if (!result.ranked.empty()) {
        result.bestWin = result.ranked.front().win;
        result.bestLoss = result.ranked.front().loss;
        result.bestAverage = result.ranked.front().average;
    }
    result.bestYield = ranking.Threshold(1);
    const std::int64_t checkEach = CheckShoesEach(o);
    if (result.cancelled || checkEach == 0) return;
    RunCheck(base, o, checkEach, result, [&](double checkDone) {
        return !progress || progress((shoesBefore + checkDone) / allShoes);
    });
}

}  // namespace

float SearchAverage(std::int64_t totalWin, std::int64_t runs, std::int64_t shoes) {
    return static_cast<float>(static_cast<double>(totalWin) /
                              (static_cast<double>(runs) * static_cast<double>(shoes)));
}

float SearchYield(float average, std::int32_t loss) {
    // A stop-loss of 0 ends every shoe at once, so its average is 0: no yield, rather than 0/0.
    if (loss == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(average) * 100.0 / loss);
}

int CRanking::Offer(std::int32_t win, std::int32_t loss, float average, float yield,
                    std::int64_t firstLossRun, std::int64_t point) {
    if (firstLossRun != 0) return 0;
    int rank = 0;
    for (int r = 1; r <= kRows; ++r) {
        if (yield > Threshold(r)) {
            rank = r;
            break;
        }
    }
    if (rank == 0) return 0;
    for (int r = kRows - 1; r >= rank; --r) {
        if (m_rows[r - 1]) m_rows[r] = TruncateToBuffer(*m_rows[r - 1], kRowBuffer);
        m_entries[r] = m_entries[r - 1];
    }
    m_entries[rank - 1] = RankedPair{win, loss, average, yield, point};
    m_rows[rank - 1] =
        fmt::format("{}\t{}\t{:.2f}\t{:.2f}\t{}", win, loss, average, yield, firstLossRun);
    return rank;
}

SearchEstimate EstimateSearch(const SearchOptions& o, double secondsPerShoe) {
    SearchEstimate e;
    const std::int64_t winValues = 2 * static_cast<std::int64_t>(o.winRadius) + 1;
    const std::int64_t lossValues = 2 * static_cast<std::int64_t>(o.lossRadius) + 1;
    // With the largest radii and counts these products pass 64 bits: the shoe count is shown in
    // full, and a grid beyond 2^63 points (which no search could finish) is cut to that.
    const unsigned __int128 points =
        (winValues > 0 && lossValues > 0)
            ? static_cast<unsigned __int128>(winValues) * static_cast<std::uint64_t>(lossValues)
            : 0;
    e.gridPoints = static_cast<std::int64_t>(
        std::min<unsigned __int128>(points, std::numeric_limits<std::int64_t>::max()));
    const unsigned __int128 shoes =
        (o.runs > 0 && o.shoes > 0)
            ? points * static_cast<std::uint64_t>(o.runs) * static_cast<std::uint64_t>(o.shoes)
            : 0;
    e.shoes = DecimalText(shoes);
    e.minutes = static_cast<float>(static_cast<double>(o.runs) * static_cast<double>(o.shoes) *
                                   secondsPerShoe * static_cast<double>(winValues) *
                                   static_cast<double>(lossValues) / 60.0);
    if (e.gridPoints == 0) e.minutes = 0;
    return e;
}

std::filesystem::path RankingFilePath(const SearchOptions& o) {
    const std::string name = fmt::format("最优参数记录表_{}_{}.ini", o.loss, o.win);
    return o.folder / std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::uint64_t CheckSeed(std::uint64_t seed) {
    // A different key for the shoe generator: its streams share no (key, run, shoe) with the
    // grid's, short of a 64-bit collision.
    return CShoeRandom(seed, 0, 0, 0x3C6EF372FE94F82Bull).Next64();
}

SearchResult RunSearch(const ShoeSettings& base, const SearchOptions& o,
                       const SearchProgress& progress, const SearchPointSink& points) {
    SearchResult result;
    result.file = RankingFilePath(o);
    result.gridPoints = EstimateSearch(o).gridPoints;
    result.yields = CYieldMap(static_cast<std::int64_t>(o.win) - o.winRadius,
                              2 * static_cast<std::int64_t>(o.winRadius) + 1,
                              static_cast<std::int64_t>(o.loss) - o.lossRadius,
                              2 * static_cast<std::int64_t>(o.lossRadius) + 1);

    // The points of this search: the whole grid, or a shard's share of it.
    const std::int64_t first = std::clamp<std::int64_t>(o.firstPoint, 0, result.gridPoints);
    const std::int64_t end =
        o.endPoint < 0 ? result.gridPoints : std::clamp(o.endPoint, first, result.gridPoints);
    const std::int64_t count = end - first;
    CRankingFile file(o, result, count, o.rankingFile);
    if (!file.Locked()) {
        result.cancelled = true;
        return result;
    }

    const std::int64_t winValues = 2 * static_cast<std::int64_t>(o.winRadius) + 1;
    auto pointWin = [&](std::int64_t p) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(o.win) - o.winRadius +
                                         p % winValues);
    };
    auto pointLoss = [&](std::int64_t p) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(o.loss) + o.lossRadius -
                                         p / winValues);
    };

    // Blocks of about kBlockShoes shoes; a point with more shoes than that is a block of its own.
    const std::int64_t shoesPerPoint =
        (o.runs > 0 && o.shoes > 0)
            ? (o.runs > kBlockShoes / o.shoes ? kBlockShoes : o.runs * o.shoes)
            : 1;
    const std::int64_t pointsPerBlock = std::max<std::int64_t>(1, kBlockShoes / shoesPerPoint);
    const std::int64_t blocks = count == 0 ? 0 : (count - 1) / pointsPerBlock + 1;
    CBlockScheduler scheduler(blocks, CBlockScheduler::WorkerCount(o.threads));
    std::vector<std::vector<RandomTrialResult>> slots(scheduler.Window());
    const RandomTrialOptions test{o.runs, o.shoes, o.seed, 1, o.game};
    auto pointsIn = [&](std::int64_t block) {
        return std::min(pointsPerBlock, count - block * pointsPerBlock);
    };

    // Progress counts shoes: the grid's, then the check's (assumed to test six pairs).
    const double pointShoes = static_cast<double>(TrialShoes(o.runs, o.shoes));
    const std::int64_t checkEach = CheckShoesEach(o);
    const double gridShoes = static_cast<double>(count) * pointShoes;
    const double allShoes = std::max(
        1.0, gridShoes + static_cast<double>(CRanking::kRows) * static_cast<double>(checkEach));

    CRanking ranking;
    scheduler.Run(
        // Tests the points of the block on a copy of the settings of its own.
        [&](std::int64_t block) {
            std::vector<RandomTrialResult>& tests = slots[scheduler.Slot(block)];
            tests.assign(static_cast<std::size_t>(pointsIn(block)), {});
            const std::function<bool()> abandoned = [&] { return scheduler.Abandoned(block); };
            ShoeSettings settings = base;
            for (std::size_t i = 0; i < tests.size() && !abandoned(); ++i) {
                const std::int64_t p =
                    first + block * pointsPerBlock + static_cast<std::int64_t>(i);
                settings.m_nWinStopMoney = pointWin(p);
                settings.m_nLossStopMoney = pointLoss(p);
                tests[i] = RunRandomTrialSequential(settings, test, abandoned);
            }
        },
        // Ranks them in grid order, so the file is what a one-point-at-a-time search writes.
        [&](std::int64_t block) {
            const std::vector<RandomTrialResult>& tests = slots[scheduler.Slot(block)];
            for (std::size_t i = 0; i < tests.size(); ++i) {
                const std::int64_t p =
                    first + block * pointsPerBlock + static_cast<std::int64_t>(i);
                const RandomTrialResult& t = tests[i];
                const std::int32_t win = pointWin(p), loss = pointLoss(p);
                const float average = SearchAverage(t.totalWin, o.runs, o.shoes);
                const float yield = SearchYield(average, loss);
                const int rank = t.shoesPlayed > 0
                                     ? ranking.Offer(win, loss, average, yield, t.firstLossRun, p)
                                     : 0;
                if (t.shoesPlayed > 0) result.yields.Add(win, loss, yield);
                if (points) points({p, win, loss, average, yield, t.firstLossRun, t.shoesPlayed});
                if (rank == 0) continue;
                for (int r = rank; r <= CRanking::kRows; ++r) {
                    if (ranking.Row(r)) file.Set(std::to_string(r), *ranking.Row(r));
                }
            }
            result.pointsDone += static_cast<std::int64_t>(tests.size());
            result.lastWin = pointWin(first + result.pointsDone - 1);
            result.lastLoss = pointLoss(first + result.pointsDone - 1);
            result.lastTest = tests.back();
            file.SetProgress(result.pointsDone, count);
            file.Flush(false);
            return true;
        },
        [&] {
            return !progress ||
                   progress(static_cast<double>(result.pointsDone) * pointShoes / allShoes);
        });
    result.cancelled = result.pointsDone < count;
    file.Flush(true);
    FinishSearch(base, o, ranking, result, progress, gridShoes, allShoes);
    return result;
}

std::vector<RankedPair> CRanking::RankedPairs() const {
    std::vector<RankedPair> pairs;
    for (const std::optional<RankedPair>& e : m_entries) {
        if (e) pairs.push_back(*e);
    }
    return pairs;
}

SearchResult MergeSearch(const ShoeSettings& base, const SearchOptions& o,
                         std::vector<RankedPair> candidates, const SearchProgress& progress) {
    SearchResult result;
    result.file = RankingFilePath(o);
    result.gridPoints = EstimateSearch(o).gridPoints;
    result.pointsDone = result.gridPoints;
    CRankingFile file(o, result, result.gridPoints, o.rankingFile);
    if (!file.Locked()) {
        result.pointsDone = 0;
        result.cancelled = true;
        return result;
    }
    // Offered in grid order, the candidates end in the ranks the whole grid gives them: a pair
    // ranked by the whole grid is ranked in its own shard, and so is every pair above it.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const RankedPair& a, const RankedPair& b) { return a.point < b.point; });
    CRanking ranking;
    for (const RankedPair& c : candidates)
        ranking.Offer(c.win, c.loss, c.average, c.yield, 0, c.point);
    for (int r = 1; r <= CRanking::kRows; ++r) {
        if (ranking.Row(r)) file.Set(std::to_string(r), *ranking.Row(r));
    }
    file.SetProgress(result.pointsDone, result.gridPoints);
    file.Flush(true);
    FinishSearch(base, o, ranking, result, progress, 0,
                 std::max(1.0, static_cast<double>(CRanking::kRows) *
                                   static_cast<double>(CheckShoesEach(o))));
    return result;
}
