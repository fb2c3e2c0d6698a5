/*
 * Drives `nuv-sim search`. The constructor binds the grid, run, seed, output and shard flags to
 * SearchOptions and the command's members. Run checks the grid's edges, prints an estimate on
 * standard error, calls RunSearch with a progress callback that stops at a signal, and reports the
 * outcome. Each grid point can also stream into a CSV that is written atomically. With --shard,
 * the search tests only the shard's share of the grid and keeps its ranking and points in a
 * ShardFile, leaving the ranking file and the out-of-sample check to the merge.
 */
#include "cli/SearchCommand.h"

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/CsvText.h"
#include "cli/FixedText.h"
#include "cli/Interrupt.h"
#include "cli/JsonText.h"
#include "cli/Progress.h"
#include "cli/SettingsFlags.h"
#include "cli/ShardFile.h"
#include "cli/StrictNumber.h"
#include "platform/FileAccess.h"
#include "sim/BlockScheduler.h"
#include "sim/ShoeRandom.h"

// The column order must match the fields SearchPointCsv writes.
const char* const kSearchCsvHeader = "win,loss,average,yield,first_loss_run\n";

// A grid point's CSV row. The average and yield are written in full (the shortest text that reads
// back as the same number), so a script can rank the points exactly as the search did.
std::string SearchPointCsv(const SearchPoint& p) {
    return fmt::format("{},{},{},{},{}\n", p.win, p.loss, p.average, p.yield, p.firstLossRun);
}

namespace {

// One object per ranked pair, with each 95% interval as a two-element array [low, high].
nlohmann::ordered_json CheckJson(const std::vector<SearchCheck>& check) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const SearchCheck& c : check) {
        rows.push_back({{"rank", c.rank},
                        {"win", c.win},
                        {"loss", c.loss},
                        {"average", c.average},
                        {"yield", c.yield},
                        {"shoes", c.shoes},
                        {"mean_score", c.score.mean},
                        {"ci95_score", {c.score.low, c.score.high}},
                        {"mean_yuan", c.yuan.mean},
                        {"ci95_yuan", {c.yuan.low, c.yuan.high}},
                        {"check_yield", c.checkYield}});
    }
    return rows;
}

// The out-of-sample table: each ranked pair's average in the search beside its mean on fresh
// shoes.
std::string CheckText(const std::vector<SearchCheck>& check) {
    // There is no table at all when there are no check rows, as with --check-shoes 0. The shoe
    // count in the title comes from the first row.
    if (check.empty()) return {};
    std::string text = fmt::format(
        "out-of-sample check, {} fresh shoes each:\n"
        "rank  win-stop  stop-loss  search avg  fresh mean  95% interval          fresh yield\n",
        check.front().shoes);
    for (const SearchCheck& c : check) {
        text += fmt::format("{:>4}  {:>8}  {:>9}  {:>10}  {:>10}  [{}, {}]  {:>9} %\n", c.rank,
                            c.win, c.loss, FixedText(c.average, 2), FixedText(c.score.mean, 4),
                            FixedText(c.score.low, 4), FixedText(c.score.high, 4),
                            FixedText(c.checkYield, 2));
    }
    return text;
}

}  // namespace

CSearchCommand::CSearchCommand(CLI::App& app)
    : m_pCommand(app.add_subcommand(
          "search",
          "Run the random test at every win-stop and stop-loss pair of a grid and rank "
          "the six best pairs by yield into a ranking file.")) {
    // Declares a 32-bit integer option accepted from min up to the int32 maximum; min is an
    // __int128 because StrictInteger takes its bounds that way. The default is shown in the help.
    const auto number = [this](const char* name, std::int32_t& value, const char* description,
                               __int128 min) {
        m_pCommand->add_option(name, value, description)
            ->capture_default_str()
            ->transform(StrictInteger(min, std::numeric_limits<std::int32_t>::max()));
    };
    // With the int32 minimum as the lower bound, centres and radii take any 32-bit value, negative
    // radii included.
    const __int128 anyValue = std::numeric_limits<std::int32_t>::min();
    number("--win", m_options.win, "starting win-stop W0", anyValue);
    number("--loss", m_options.loss, "starting stop-loss L0", anyValue);
    // A negative radius is an empty grid.
    number("--win-radius", m_options.winRadius, "win-stop from W0 - r to W0 + r", anyValue);
    number("--loss-radius", m_options.lossRadius, "stop-loss from L0 + r down to L0 - r", anyValue);
    // Runs and shoes are refused below 0.
    number("--runs", m_nRuns, "runs of the test at each pair", 0);
    number("--shoes", m_nShoes, "shoes per run", 0);
    m_pCommand
        ->add_option("--seed", m_options.seed, "seed of the random shoes (default: from the clock)")
        ->transform(StrictInteger<std::uint64_t>());
    m_pCommand
        ->add_option("--threads", m_options.threads,
                     "worker threads, at most 1024 (default: every core)")
        ->transform(StrictInteger(0, CBlockScheduler::kMaxWorkers));
    m_pCommand->add_option("--dir", m_strFolder, "folder of the ranking file")
        ->capture_default_str()
        ->check(FileNameValue());
    AddGameFlag(*m_pCommand, m_options.game);
    m_pCommand->add_flag("--json", m_bJson, "print the outcome as one JSON object");
    m_pCommand
        ->add_option("--csv", m_strCsv,
                     "write one row per grid point (win,loss,average,yield,first_loss_run) to FILE")
        ->check(FileNameValue());
    // Set before the option is added, so capture_default_str shows kCheckShoes as the default.
    m_options.checkShoes = kCheckShoes;
    m_pCommand
        ->add_option("--check-shoes", m_options.checkShoes,
                     "fresh shoes of the out-of-sample check of each ranked pair (at least runs x "
                     "shoes are played; 0 skips the check)")
        ->capture_default_str()
        ->transform(StrictInteger(0, std::numeric_limits<std::int64_t>::max()));
    // Passing false leaves out the settings rows marked as stops.
    AddSettingsFlags(*m_pCommand, m_settings, false);
    AddShardFlags(*m_pCommand, m_shard, m_strOut, "search");
    // Every shard must deal the shoes of the same test: a seed from each shard's clock would not.
    m_pCommand->get_option("--shard")->needs("--seed");
}

int CSearchCommand::Run() {
    // Every win-stop and stop-loss of the grid is a 32-bit setting: edges beyond are refused
    // rather than wrapped. (A negative radius has no grid, so no edges.)
    const auto edge = [](std::int32_t centre, std::int32_t radius, const char* what) {
        // Computed in 64 bits so that centre ± radius cannot overflow. For example, win 2147483600
        // with radius 100 reaches 2147483700 and is refused.
        const std::int64_t low = static_cast<std::int64_t>(centre) - radius;
        const std::int64_t high = static_cast<std::int64_t>(centre) + radius;
        if (radius < 0 || (low >= std::numeric_limits<std::int32_t>::min() &&
                           high <= std::numeric_limits<std::int32_t>::max()))
            return true;
        std::cerr << fmt::format(
            "nuv-sim search: the {} runs from {} to {}, beyond the 32-bit range of a setting; "
            "give a smaller radius\n",
            what, low, high);
        return false;
    };
    if (!edge(m_options.win, m_options.winRadius, "win-stop") ||
        !edge(m_options.loss, m_options.lossRadius, "stop-loss")) {
        // Exits with 2, as for other usage faults, before any work starts.
        return 2;
    }
    m_options.runs = m_nRuns;
    m_options.shoes = m_nShoes;
    m_options.folder = m_strFolder;
    // Without --seed the seed comes from the clock. A shard always has --seed, since --shard needs
    // it.
    if (!m_pCommand->count("--seed")) m_options.seed = ClockSeed();
    // The estimate goes to standard error, keeping standard output for the report or its JSON.
    const SearchEstimate estimate = EstimateSearch(m_options);
    std::cerr << fmt::format(
        "{} pairs, {} shoes (estimated {:.2f} minutes at 0.05 s per shoe), seed {}, game {}\n",
        estimate.gridPoints, estimate.shoes, estimate.minutes, m_options.seed,
        GameName(m_options.game));

    // A shard tests its share of the grid and keeps its ranking for the merge, which writes the
    // ranking file and runs the out-of-sample check.
    ShardFile shard;
    const bool sharded = m_shard.count > 0;
    if (sharded) {
        shard.header = SearchShardHeader(m_options, m_settings, m_shard);
        // rows tells ParseShardText that the file holds one row per point of the share; it then
        // refuses a finished shard with rows missing.
        shard.header.rows = !m_strCsv.empty();
        // The search tests only points first to end - 1 of the grid.
        m_options.firstPoint = shard.header.first;
        m_options.endPoint = shard.header.end;
        m_options.rankingFile = false;
        m_options.checkShoes = 0;
        // Without --out the shard file goes into --dir under a name such as
        // search-shard-2-of-4.jsonl.
        shard.path =
            m_strOut.empty()
                ? (std::filesystem::path(m_strFolder) / ShardFileName("search", m_shard)).string()
                : m_strOut;
    }
    // Exits with 1 when OutputIsInput finds that --csv names the file this run writes: the shard
    // file or the ranking file.
    if (OutputIsInput("search", "--csv", m_strCsv,
                      {sharded ? std::filesystem::path(shard.path) : RankingFilePath(m_options)})) {
        return 1;
    }

    // The rows go to a temporary file beside FILE, renamed over it once the search has ended.
    CAtomicFile csv;
    // The sink stays empty when there is no --csv.
    SearchPointSink points;
    if (!m_strCsv.empty()) {
        if (!OpenCsv(csv, m_strCsv, kSearchCsvHeader, "search")) return 1;
        // Each tested point becomes a CSV row and, in a shard, is also kept for the shard file.
        // csv and shard outlive RunSearch, so the captured references hold.
        points = [&](const SearchPoint& p) {
            csv.Write(SearchPointCsv(p));
            if (sharded) shard.points.push_back(p);
        };
    }

    // SIGINT or SIGTERM stops the search at its next block of pairs; the pairs tested by then are
    // ranked in the file and reported.
    const CInterrupt interrupt;
    SearchResult r;
    double seconds;
    {
        CTerminalProgress progress;
        r = RunSearch(
            m_settings, m_options,
            [&](double f) {
                progress.Update(f);
                // Returning false asks the search to stop; that happens once SIGINT or SIGTERM has
                // arrived.
                return CInterrupt::Signal() == 0;
            },
            points);
        // Read while the progress object still exists; its scope ends before anything is printed.
        seconds = progress.Seconds();
    }
    // The CSV is committed even after a cancel, holding the points tested. A failed commit exits
    // with 1 before any report.
    if (!m_strCsv.empty() && !CommitCsv(csv, "search")) return 1;
    if (sharded) {
        // A cancelled shard is marked as such in its header; ParseShardText then accepts its rows
        // even when some are missing.
        shard.header.cancelled = r.cancelled;
        shard.ranked = r.ranked;
        return FinishShard(shard, r.pointsDone, seconds, m_bJson);
    }
    // A ranking file that could not be written is reported, but the report still prints and the
    // status becomes 1.
    if (!r.fileError.ok()) {
        SayCannotWrite("search", r.fileError);
    }
    PrintSearchReport(r, seconds, m_bJson);
    return CInterrupt::ExitStatus(r.fileError.ok() ? 0 : 1);
}

// The JSON form carries every figure unrounded. The table rounds the average and yield to two
// places, and adds the cancel line and the check table only when they apply.
void PrintSearchReport(const SearchResult& r, double seconds, bool json) {
    if (json) {
        nlohmann::ordered_json j;
        j["best_win"] = r.bestWin;
        j["best_loss"] = r.bestLoss;
        j["best_average"] = r.bestAverage;
        j["best_yield"] = r.bestYield;
        j["file"] = r.file.string();
        j["grid_points"] = r.gridPoints;
        j["points_done"] = r.pointsDone;
        j["cancelled"] = r.cancelled;
        j["seconds"] = seconds;
        j["check"] = CheckJson(r.check);
        std::cout << JsonText(j) << '\n';
        return;
    }
    std::cout << fmt::format("best win-stop   {}\n", r.bestWin)
              << fmt::format("best stop-loss  {}\n", r.bestLoss)
              << fmt::format("average         {} units per shoe\n", FixedText(r.bestAverage, 2))
              << fmt::format("yield           {} %\n", FixedText(r.bestYield, 2))
              << fmt::format("pairs tested    {} of {}\n", r.pointsDone, r.gridPoints)
              << fmt::format("seconds         {:.3f}\n", seconds)
              << fmt::format("ranking file    {}\n", r.file.string());
    if (r.cancelled) std::cout << "cancelled       yes: the ranking covers the pairs tested\n";
    std::cout << CheckText(r.check);
}
