#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/RandomTrial.h"

// Work split into shards for several machines: shard `index` (from 0) of `count` takes a
// contiguous share of the items in order, [begin, end). The shares cover the items exactly once
// and differ in size by at most one.
struct ShardShare {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    friend bool operator==(const ShardShare&, const ShardShare&) = default;
};
ShardShare ShareOf(std::int64_t items, std::int64_t index, std::int64_t count);

// The result of a whole test from the results of its shards in run order, each of which played
// its share of the runs and stopped at its own first losing run. The running total can only turn
// negative in a run whose own sum is negative, so the first shard with a losing run ends the test
// and the shards after it do not count. The result is the one a single test over every run gives,
// its charts' histogram and drawdowns included (the curves are not merged). nullopt when a count
// or sum would pass its range, which only hand-made shard files reach.
std::optional<RandomTrialResult> MergeTestShards(const std::vector<RandomTrialResult>& shards);
