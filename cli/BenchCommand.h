#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

// `nuv-sim bench`: a fixed workload, the random test with a fixed seed and the default settings in
// both games, timed. It prints shoes per second for each game and a signature of the two tests'
// totals. The speed depends on the machine; the signature depends only on what the engine
// decides, so a change of behaviour shows as a new signature (CI compares it; see --check).
class CBenchCommand {
public:
    explicit CBenchCommand(CLI::App& app);
    bool Parsed() const { return m_pCommand->parsed(); }
    int Run();

private:
    CLI::App* m_pCommand;
    int m_nThreads = 1;
    int m_nRepeat = 5;
    std::string m_strCheck;  // --check: the signature expected; exit 1 on any other
    bool m_bJson = false;
};
