#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "cli/ShardFile.h"
#include "engine/Settings.h"
#include "sim/RandomTrial.h"
#include "sim/ShoeGame.h"

// `nuv-sim test`: the random shoe test with a given seed, timed. SIGINT or SIGTERM stops it at
// the next block: it reports the shoes played, marked as cancelled, and exits with 130 or 143.
class CTestCommand {
public:
    explicit CTestCommand(CLI::App& app);
    bool Parsed() const { return m_pCommand->parsed(); }
    int Run();

private:
    CLI::App* m_pCommand;
    ShoeSettings m_settings;
    std::int64_t m_nRuns = 1;
    std::int64_t m_nShoes = 1;
    std::uint64_t m_nSeed = 0;
    int m_nThreads = 0;
    bool m_bJson = false;
    std::string m_strCsv;  // --csv: one row per shoe played
    ShardOption m_shard;   // --shard I/N
    std::string m_strOut;  // --out: the shard file
    Game m_game = Game::Coin;
};

// The test's report on standard output: a table, or one JSON object.
void PrintTestReport(const RandomTrialOptions& options, const RandomTrialResult& result,
                     double seconds, bool json);
