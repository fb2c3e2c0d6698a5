/*
 * Splits a count of items into contiguous per-shard shares, and folds the results of shards given
 * in run order into one test's result, stopping after the first shard that reports a losing run.
 */
#include "sim/Shard.h"

ShardShare ShareOf(std::int64_t items, std::int64_t index, std::int64_t count) {
    if (items <= 0 || count <= 0 || index < 0 || index >= count) return {};
    // items x index may pass 64 bits.
    const auto at = [&](std::int64_t i) {
        // Share i starts at floor(items x i / count): for example, 10 items in 3 shards give [0,
        // 3), [3, 6) and [6, 10).
        return static_cast<std::int64_t>(static_cast<__int128>(items) * i / count);
    };
    return {at(index), at(index + 1)};
}

std::optional<RandomTrialResult> MergeTestShards(const std::vector<RandomTrialResult>& shards) {
    RandomTrialResult r;
    for (const RandomTrialResult& s : shards) {
        r.game = s.game;
        if (__builtin_add_overflow(r.totalWin, s.totalWin, &r.totalWin) ||
            __builtin_add_overflow(r.shoesPlayed, s.shoesPlayed, &r.shoesPlayed) ||
            __builtin_add_overflow(r.handsPlayed, s.handsPlayed, &r.handsPlayed) ||
            __builtin_add_overflow(r.shoesSimulated, s.shoesSimulated, &r.shoesSimulated) ||
            !r.stats.Merge(s.stats) || !r.charts.AppendSummary(s.charts)) {
            return std::nullopt;
        }
        // A shard that played no shoe leaves the last run and shoe of the shards before it.
        if (s.lastRun != 0) {
            r.lastRun = s.lastRun;
            r.lastShoe = s.lastShoe;
        }
        r.cancelled = r.cancelled || s.cancelled;
        if (s.firstLossRun != 0) {
            r.firstLossRun = s.firstLossRun;
            break;
        }
    }
    return r;
}
