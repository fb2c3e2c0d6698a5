#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Settings.h"
#include "sim/ParameterSearch.h"
#include "sim/RandomTrial.h"

// The files that shards of a search or a test leave for `nuv-sim merge`: JSON lines, the first
// saying what the shard was given (the work, seed, game, settings and its share), the others
// what it found.

// What a shard was given. Two shards belong to the same work when everything here but `shard`,
// `first`, `end`, `cancelled` and `rows` is the same.
struct ShardHeader {
    std::string kind;  // "search" or "test"
    std::int64_t shard = 0;
    std::int64_t shards = 1;
    std::uint64_t seed = 0;
    Game game = Game::Coin;
    std::int64_t runs = 0;
    std::int64_t shoes = 0;
    ShoeSettings settings;
    // A search's grid and check.
    std::int32_t win = 0, loss = 0, winRadius = 0, lossRadius = 0;
    std::int64_t checkShoes = 0;
    // The share: grid points of a search, runs (from 0) of a test.
    std::int64_t first = 0;
    std::int64_t end = 0;
    bool cancelled = false;  // interrupted before it finished its share
    bool rows = false;       // a search's shard holds a row for every point of its share
};

struct ShardFile {
    std::string path;
    ShardHeader header;
    // A search's shard: its ranked pairs, best first, and its points when asked for.
    std::vector<RankedPair> ranked;
    std::vector<SearchPoint> points;
    // A test's shard.
    RandomTrialResult test;
};

// --shard I/N on a subcommand: shard I (from 0) of N, at most kMaxShards. A malformed value is
// a usage error.
inline constexpr std::int64_t kMaxShards = 1000000;
struct ShardOption {
    std::int64_t index = 0;
    std::int64_t count = 0;  // 0: not sharded
};
void AddShardFlags(CLI::App& command, ShardOption& shard, std::string& out,
                   const std::string& what);

// The header of a shard of the search `options` (whose points it must then be given); and the
// search a header describes, the whole grid.
ShardHeader SearchShardHeader(const SearchOptions& options, const ShoeSettings& settings,
                              const ShardOption& shard);
SearchOptions SearchOptionsOf(const ShardHeader& header);

// The header of shard `shard` of the test `options` (the whole test: all its runs).
ShardHeader TestShardHeader(const RandomTrialOptions& options, const ShoeSettings& settings,
                            const ShardOption& shard);

// The shard's default file name, "<kind>-shard-<I>-of-<N>.jsonl".
std::string ShardFileName(const std::string& kind, const ShardOption& shard);

// The file's text.
std::string ShardText(const ShardFile& file);

// Reads a shard file; on failure returns false with `error` saying why: "FILE:LINE: " and the
// field and its fault. Every number is checked against its field's range, a ranked pair or row
// against the grid and the shard's share, and figures that must agree (the shoes of the share,
// the totals and the statistics) against each other.
bool ReadShardFile(const std::string& path, ShardFile& file, std::string& error);
// The same for the text of a shard file; `path` only names it in `error`.
bool ParseShardText(std::string_view text, const std::string& path, ShardFile& file,
                    std::string& error);

// Writes the shard's file and reports what the shard did; the command's exit status (1 when the
// file cannot be written).
int FinishShard(const ShardFile& shard, std::int64_t done, double seconds, bool json);
