#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

// `nuv-sim merge SHARD...`: the result of a search or test run in shards (`--shard I/N`) on
// several machines, exactly as one machine running it whole gives it. It checks that the shards
// are of the same work and cover it exactly once, and says which one is missing, doubled,
// unfinished or of other work otherwise (exit status 1).
class CMergeCommand {
public:
    explicit CMergeCommand(CLI::App& app);
    bool Parsed() const { return m_pCommand->parsed(); }
    int Run();

private:
    CLI::App* m_pCommand;
    std::vector<std::string> m_files;
    std::string m_strFolder = ".";
    std::string m_strCsv;
    int m_nThreads = 0;
    bool m_bJson = false;
};
