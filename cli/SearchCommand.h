#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/ShardFile.h"
#include "engine/Settings.h"
#include "sim/ParameterSearch.h"

// `nuv-sim search`: ranks win-stop and stop-loss pairs around a starting pair into a ranking
// file. SIGINT or SIGTERM stops it at the next block of pairs: the pairs tested by then are
// ranked in the file and reported, marked as cancelled, and it exits with 130 or 143.
class CSearchCommand {
public:
    explicit CSearchCommand(CLI::App& app);
    bool Parsed() const { return m_pCommand->parsed(); }
    int Run();

private:
    CLI::App* m_pCommand;
    ShoeSettings m_settings;
    SearchOptions m_options;
    std::int32_t m_nRuns = 1;
    std::int32_t m_nShoes = 1;
    std::string m_strFolder = ".";
    bool m_bJson = false;
    std::string m_strCsv;  // --csv: one row per grid point
    ShardOption m_shard;   // --shard I/N
    std::string m_strOut;  // --out: the shard file
};

// The search's report on standard output: a table, or one JSON object.
void PrintSearchReport(const SearchResult& result, double seconds, bool json);

// The CSV of a search: its header, and a grid point's row.
extern const char* const kSearchCsvHeader;
std::string SearchPointCsv(const SearchPoint& point);
