/*
 * Merges the shard files of one search or test into the whole result. It first reads every file
 * and compares each header with the first one. Each shard number must appear exactly once, none
 * may be missing or interrupted, and each must cover exactly its share of the items. A test's
 * results are then combined and printed. For a search, the shards' CSV rows are written in shard
 * order and their ranked candidates are merged into the search result. Any check that fails stops
 * the merge with status 1 before anything is written.
 */
#include "cli/MergeCommand.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <map>

#include "cli/CsvText.h"
#include "cli/Interrupt.h"
#include "cli/SearchCommand.h"
#include "cli/ShardFile.h"
#include "cli/StrictNumber.h"
#include "cli/TestCommand.h"
#include "platform/FileAccess.h"
#include "sim/BlockScheduler.h"
#include "sim/Shard.h"

namespace {

// The first field in which `b` is of other work than `a`; empty when they are of the same.
std::string Difference(const ShardHeader& a, const ShardHeader& b) {
    // The fields are compared in a fixed order, and only the first that differs is reported.
    if (a.kind != b.kind) return "it is a shard of a " + b.kind + ", not of a " + a.kind;
    if (a.shards != b.shards)
        return fmt::format("it is one of {} shards, not {}", b.shards, a.shards);
    if (a.seed != b.seed) return "its seed differs";
    if (a.game != b.game) return "its game differs";
    if (a.runs != b.runs) return "its runs differ";
    if (a.shoes != b.shoes) return "its shoes per run differ";
    if (!(a.settings == b.settings)) return "its settings differ";
    if (a.win != b.win || a.loss != b.loss || a.winRadius != b.winRadius ||
        a.lossRadius != b.lossRadius)
        return "its grid differs";
    if (a.checkShoes != b.checkShoes) return "its check shoes differ";
    return {};
}

}  // namespace

CMergeCommand::CMergeCommand(CLI::App& app)
    : m_pCommand(app.add_subcommand(
          "merge",
          "Merge the shard files of a search or test run with --shard I/N into the result of "
          "the whole search or test.")) {
    m_pCommand->add_option("shards", m_files, "the shard files, one for every shard, any order")
        ->required();
    m_pCommand->add_option("--dir", m_strFolder, "folder of a search's ranking file")
        ->capture_default_str()
        ->check(FileNameValue());
    m_pCommand
        ->add_option("--csv", m_strCsv,
                     "write a search's rows, one per grid point, to FILE (its shards must "
                     "have been run with --csv)")
        ->check(FileNameValue());
    m_pCommand
        ->add_option("--threads", m_nThreads,
                     "worker threads of the out-of-sample check (default: every core)")
        ->transform(StrictInteger(0, CBlockScheduler::kMaxWorkers));
    m_pCommand->add_flag("--json", m_bJson, "print the outcome as one JSON object");
}

int CMergeCommand::Run() {
    // The time reported covers the whole merge, the reading of the shard files included.
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto fail = [](const std::string& message) {
        std::cerr << "nuv-sim merge: " << message << '\n';
        return 1;
    };
    // Every file is read before any check, and the first file that cannot be read stops the merge.
    std::vector<ShardFile> files(m_files.size());
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        std::string error;
        if (!ReadShardFile(m_files[i], files[i], error)) return fail(error);
    }
    const ShardHeader& first = files.front().header;
    // Slots are indexed by shard number. Each header's shard count is compared with the first
    // one's before its slot is taken.
    std::vector<const ShardFile*> byShard(static_cast<std::size_t>(first.shards), nullptr);
    for (const ShardFile& f : files) {
        const ShardHeader& h = f.header;
        if (const std::string d = Difference(first, h); !d.empty())
            return fail(
                fmt::format("{} is not of the same work as {}: {}", f.path, files.front().path, d));
        const ShardFile*& slot = byShard[static_cast<std::size_t>(h.shard)];
        if (slot)
            return fail(fmt::format("shard {}/{} is given twice: {} and {}", h.shard, h.shards,
                                    slot->path, f.path));
        slot = &f;
        // An interrupted shard is refused even though its slot is filled.
        if (h.cancelled)
            return fail(
                fmt::format("{}: shard {}/{} was interrupted before it finished; run it "
                            "again",
                            f.path, h.shard, h.shards));
    }
    std::string missing;
    std::size_t missingCount = 0;
    // At most ten missing numbers are listed, then ", ...". For example, shards 3 and 7 of 8
    // missing read "2 of 8 shards are missing: 3, 7".
    for (std::size_t i = 0; i < byShard.size(); ++i) {
        if (byShard[i]) continue;
        if (++missingCount <= 10) missing += (missing.empty() ? "" : ", ") + std::to_string(i);
    }
    if (missingCount > 0) {
        return fail(fmt::format("{} of {} shards {} missing: {}{}", missingCount, first.shards,
                                missingCount == 1 ? "is" : "are", missing,
                                missingCount > 10 ? ", ..." : ""));
    }

    SearchOptions search = SearchOptionsOf(first);
    // The items are a search's grid points or a test's runs, with a negative count taken as 0.
    // Each shard's first and end must equal the share ShareOf gives, so no item is counted twice
    // or left out.
    const std::int64_t items = first.kind == "search" ? EstimateSearch(search).gridPoints
                                                      : std::max<std::int64_t>(first.runs, 0);
    for (const ShardFile* f : byShard) {
        const ShardShare share = ShareOf(items, f->header.shard, f->header.shards);
        if (f->header.first != share.begin || f->header.end != share.end) {
            return fail(fmt::format("{}: shard {}/{} covers {} to {}, not its share {} to {}",
                                    f->path, f->header.shard, f->header.shards, f->header.first,
                                    f->header.end, share.begin, share.end));
        }
    }

    // The interrupt is in scope for the rest of the merge. Its Signal is polled by the search
    // merge's callback, and ExitStatus gives the final status.
    const CInterrupt interrupt;
    if (first.kind == "test") {
        if (!m_strCsv.empty()) return fail("--csv is for a search; a test's shards write theirs");
        std::vector<RandomTrialResult> tests;
        for (const ShardFile* f : byShard) tests.push_back(f->test);
        RandomTrialOptions options;
        options.runs = first.runs;
        options.shoes = first.shoes;
        options.seed = first.seed;
        options.game = first.game;
        // MergeTestShards gives nothing when the summed figures pass 64 bits.
        const std::optional<RandomTrialResult> merged = MergeTestShards(tests);
        if (!merged)
            return fail("the shards' figures add up beyond 64 bits; they are not of one test");
        PrintTestReport(options, *merged, seconds(), m_bJson);
        return CInterrupt::ExitStatus(0);
    }

    // The folder is set first, so RankingFilePath names the file that will really be written.
    search.folder = m_strFolder;
    const std::vector<std::filesystem::path> inputs(m_files.begin(), m_files.end());
    // Both outputs are compared with every shard file before anything is written.
    if (OutputIsInput("merge", "--csv", m_strCsv, inputs) ||
        OutputIsInput("merge", "the ranking file", RankingFilePath(search), inputs)) {
        return 1;
    }
    if (!m_strCsv.empty()) {
        CAtomicFile csv;
        if (!OpenCsv(csv, m_strCsv, kSearchCsvHeader, "merge")) return 1;
        for (const ShardFile* f : byShard) {
            // A shard run without --csv stops the merge before CommitCsv, so the CSV is not put in
            // place.
            if (!f->header.rows)
                return fail(fmt::format("{}: shard {}/{} has no rows; run it with --csv", f->path,
                                        f->header.shard, f->header.shards));
            for (const SearchPoint& p : f->points) csv.Write(SearchPointCsv(p));
        }
        if (!CommitCsv(csv, "merge")) return 1;
    }
    std::vector<RankedPair> candidates;
    for (const ShardFile* f : byShard)
        candidates.insert(candidates.end(), f->ranked.begin(), f->ranked.end());
    search.threads = m_nThreads;
    // The candidates of every shard are merged here. The callback ignores its progress value and
    // asks to stop once a signal has arrived.
    const SearchResult r = MergeSearch(first.settings, search, std::move(candidates),
                                       [](double) { return CInterrupt::Signal() == 0; });
    // A file error is reported, but the report is still printed; the exit status becomes 1.
    if (!r.fileError.ok()) {
        SayCannotWrite("merge", r.fileError);
    }
    PrintSearchReport(r, seconds(), m_bJson);
    return CInterrupt::ExitStatus(r.fileError.ok() ? 0 : 1);
}
