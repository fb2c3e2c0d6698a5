/*
 * Implements the `test` subcommand. The constructor binds every flag to a member, using strict
 * number validators. Run copies those members into RandomTrialOptions and, when sharded, narrows
 * the runs to the shard's share. It may stream one CSV row per shoe to an atomic file, and plays
 * the trial under a terminal progress bar that also polls for SIGINT or SIGTERM. A shard's result
 * goes to FinishShard, and a whole test's result goes to PrintTestReport as text or JSON.
 */
#include "cli/TestCommand.h"

#include <fmt/format.h>

#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>

#include "cli/CsvText.h"
#include "cli/FixedText.h"
#include "cli/Interrupt.h"
#include "cli/JsonText.h"
#include "cli/Progress.h"
#include "cli/SettingsFlags.h"
#include "cli/StrictNumber.h"
#include "platform/FileAccess.h"
#include "sim/BlockScheduler.h"
#include "sim/RandomTrial.h"
#include "sim/ShoeRandom.h"

CTestCommand::CTestCommand(CLI::App& app)
    : m_pCommand(app.add_subcommand("test",
                                    "Play random shoes of the chosen game through the advice and "
                                    "add up its score and money.")) {
    // Counts are whole numbers from 0 up to the int64 maximum, and this single validator is shared
    // by --runs and --shoes.
    const CLI::Validator count = StrictInteger(0, std::numeric_limits<std::int64_t>::max());
    m_pCommand->add_option("--runs", m_nRuns, "number of runs; the test stops after a losing run")
        ->capture_default_str()
        ->transform(count);
    m_pCommand->add_option("--shoes", m_nShoes, "shoes per run")
        ->capture_default_str()
        ->transform(count);
    m_pCommand->add_option("--seed", m_nSeed, "seed of the random shoes (default: from the clock)")
        ->transform(StrictInteger<std::uint64_t>());
    m_pCommand
        ->add_option("--threads", m_nThreads, "worker threads, at most 1024 (default: every core)")
        ->transform(StrictInteger(0, CBlockScheduler::kMaxWorkers));
    AddGameFlag(*m_pCommand, m_game);
    m_pCommand->add_flag("--json", m_bJson, "print one JSON object");
    m_pCommand
        ->add_option("--csv", m_strCsv,
                     "write one row per shoe played (run,shoe,hands,score,yuan) to FILE")
        ->check(FileNameValue());
    AddSettingsFlags(*m_pCommand, m_settings);
    AddShardFlags(*m_pCommand, m_shard, m_strOut, "test");
    // Every shard must deal the shoes of the same test: a seed from each shard's clock would not.
    m_pCommand->get_option("--shard")->needs("--seed");
}

int CTestCommand::Run() {
    RandomTrialOptions options;
    options.runs = m_nRuns;
    options.shoes = m_nShoes;
    // count() tells an absent --seed from an explicit --seed 0, so only an absent one falls back
    // to the clock.
    options.seed = m_pCommand->count("--seed") ? m_nSeed : ClockSeed();
    options.threads = m_nThreads;
    options.game = m_game;
    // The report reads r.charts for drawdown and histogram, so the trial is asked for them.
    options.charts = true;

    // A shard plays its share of the runs and stops at its own first losing run; the merge
    // adds the shards up as the whole test would.
    ShardFile shard;
    const bool sharded = m_shard.count > 0;
    if (sharded) {
        shard.header = TestShardHeader(options, m_settings, m_shard);
        // header.first counts runs from 0 and firstRun counts from 1, while runs takes the share's
        // end. For example, a share [250, 500) gives firstRun 251 and runs 500.
        options.firstRun = shard.header.first + 1;
        options.runs = shard.header.end;
        shard.path = m_strOut.empty() ? ShardFileName("test", m_shard) : m_strOut;
        // Refuses a --csv path that is also the shard's output file, since one would overwrite the
        // other.
        if (OutputIsInput("test", "--csv", m_strCsv, {shard.path})) return 1;
    }

    // The rows go to a temporary file beside FILE, renamed over it once the test has ended, so
    // FILE is never left half-written.
    CAtomicFile csv;
    // Without --csv the sink stays empty. Otherwise the lambda holds `csv` by reference, which
    // stays valid because `csv` outlives RunRandomTrial.
    ShoeRowSink rows;
    if (!m_strCsv.empty()) {
        if (!OpenCsv(csv, m_strCsv, "run,shoe,hands,score,yuan\n", "test")) return 1;
        rows = [&csv](const ShoeRow& row) {
            csv.Write(fmt::format("{},{},{},{},{}\n", row.run, row.shoe, row.hands, row.score,
                                  CentsText(row.netCents)));
        };
    }

    // SIGINT or SIGTERM stops the test at its next block; what was played is still reported.
    const CInterrupt interrupt;
    RandomTrialResult r;
    double seconds;
    {
        // The braces end the progress display's lifetime right after the trial. Seconds are read
        // from it before that.
        CTerminalProgress progress;
        r = RunRandomTrial(
            m_settings, options,
            [&](double f) {
                progress.Update(f);
                // Returning false once a signal has arrived tells the trial to stop at its next
                // block.
                return CInterrupt::Signal() == 0;
            },
            rows);
        seconds = progress.Seconds();
    }
    // The CSV is committed even after a cancel, so the rows played are kept. A failed commit
    // returns 1 before any shard file or report is written.
    if (!m_strCsv.empty() && !CommitCsv(csv, "test")) return 1;
    if (sharded) {
        // The shard file records whether its share was cut short, and FinishShard's status becomes
        // the command's exit status.
        shard.header.cancelled = r.cancelled;
        shard.test = r;
        return FinishShard(shard, r.shoesPlayed, seconds, m_bJson);
    }
    options.runs = m_nRuns;
    PrintTestReport(options, r, seconds, m_bJson);
    return CInterrupt::ExitStatus(0);
}

void PrintTestReport(const RandomTrialOptions& options, const RandomTrialResult& r, double seconds,
                     bool json) {
    const CTrialCharts& charts = r.charts;
    // Zero elapsed seconds gives a rate of 0 rather than a division by zero.
    const double perSecond = seconds > 0 ? static_cast<double>(r.shoesPlayed) / seconds : 0.0;
    const CTrialStats& st = r.stats;
    const Estimate score = st.Score();
    const Estimate yuan = st.Yuan();

    if (json) {
        nlohmann::ordered_json j;
        j["runs"] = options.runs;
        j["shoes"] = options.shoes;
        j["seed"] = options.seed;
        j["total_win"] = r.totalWin;
        j["first_loss_run"] = r.firstLossRun;
        j["shoes_played"] = r.shoesPlayed;
        j["hands_played"] = r.handsPlayed;
        j["cancelled"] = r.cancelled;
        j["seconds"] = seconds;
        j["shoes_per_second"] = perSecond;
        j["game"] = GameName(r.game);
        j["banker_hands"] = st.BankerHands();
        j["player_hands"] = st.PlayerHands();
        j["tie_hands"] = st.TieHands();
        j["mean_score"] = score.mean;
        j["sd_score"] = score.sd;
        j["se_score"] = score.se;
        j["ci95_score"] = {score.low, score.high};
        j["net_yuan"] = st.NetYuan();
        j["mean_yuan"] = yuan.mean;
        j["se_yuan"] = yuan.se;
        j["ci95_yuan"] = {yuan.low, yuan.high};
        j["commission_yuan"] = st.CommissionYuan();
        j["shoes_won"] = st.ShoesWon();
        j["shoes_lost"] = st.ShoesLost();
        j["shoes_even"] = st.ShoesEven();
        j["max_drawdown_units"] = charts.MaxDrawdownUnits();
        // Drawdown is held in cents, so dividing by 100 gives yuan, e.g. 12345 cents prints as
        // 123.45.
        j["max_drawdown_yuan"] = static_cast<double>(charts.MaxDrawdownCents()) / 100.0;
        j["histogram"] = {{"low", charts.HistogramLow()},
                          {"bin_width", charts.BinWidth()},
                          {"counts", charts.Histogram()}};
        std::cout << JsonText(j) << '\n';
    } else {
        std::cout << fmt::format("total win        {} units\n", r.totalWin)
                  << fmt::format("first loss run   {}\n", r.firstLossRun)
                  << fmt::format("shoes played     {} of {} x {}\n", r.shoesPlayed, options.runs,
                                 options.shoes)
                  << fmt::format("hands played     {}\n", r.handsPlayed)
                  << fmt::format("seconds          {:.3f}\n", seconds)
                  << fmt::format("shoes per second {:.0f}\n", perSecond)
                  << fmt::format("seed             {}\n", options.seed)
                  << fmt::format("game             {}\n", GameName(r.game))
                  << fmt::format("hands B / P / T  {} / {} / {}\n", st.BankerHands(),
                                 st.PlayerHands(), st.TieHands());
        // Unit figures print with four decimals and money with two.
        const auto units = [](double v) { return FixedText(v, 4); };
        const auto money = [](double v) { return FixedText(v, 2); };
        std::cout << fmt::format("max drawdown     {} units, {} yuan\n", charts.MaxDrawdownUnits(),
                                 money(static_cast<double>(charts.MaxDrawdownCents()) / 100.0));
        std::cout << fmt::format("score per shoe   mean {}, sd {}, se {}, 95% [{}, {}] units\n",
                                 units(score.mean), units(score.sd), units(score.se),
                                 units(score.low), units(score.high))
                  << fmt::format("net money        {} yuan\n", money(st.NetYuan()))
                  << fmt::format("money per shoe   mean {}, se {}, 95% [{}, {}] yuan\n",
                                 money(yuan.mean), money(yuan.se), money(yuan.low),
                                 money(yuan.high))
                  << fmt::format("commission       {} yuan\n", money(st.CommissionYuan()))
                  << fmt::format("shoes won / lost / even  {} / {} / {}\n", st.ShoesWon(),
                                 st.ShoesLost(), st.ShoesEven());
        // The JSON carries the same fact in its "cancelled" field. The text report adds this line
        // only when the trial was stopped early.
        if (r.cancelled) std::cout << "cancelled        yes: the figures cover the shoes played\n";
    }
}
