/*
 * Reads the window's history.csv and parses it, warning on standard error about a half-written
 * last row or damaged lines. It then either replays the chosen shoe through RunReplay or lists all
 * shoes with their totals, as a table or as JSON lines. Units staked are not read from the rows:
 * TotalsOf finds them by replaying each shoe under its own settings.
 */
#include "cli/HistoryCommand.h"

#include <fmt/format.h>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>

#include "cli/JsonText.h"
#include "cli/ReplayCommand.h"
#include "engine/ShoeEngine.h"
#include "history/LiveShoe.h"
#include "platform/UserFolders.h"
#include "sim/DecimalText.h"

namespace {

using Json = nlohmann::ordered_json;

// Units bet and settled in a shoe of the history, replayed under its own settings.
long long StakedUnits(const HistoryRow& row) {
    CShoeEngine shoe(row.settings);
    shoe.ResetShoe();
    // Replay rebuilds the engine's advice cells from the hand letters. Settled values from
    // kFirstAdvised onward add their size, and cells of value 0 add nothing.
    shoe.Replay(row.hands);
    long long staked = 0;
    for (int i = CShoeEngine::kFirstAdvised; i < CShoeEngine::kHands; ++i)
        staked += std::abs(shoe.m_AdviceCell[i].m_nValue);
    return staked;
}

Json SettingsJson(const ShoeSettings& s) {
    return Json{{"table_min", s.m_nXXLimitMoney}, {"table_max", s.m_nSXLimitMoney},
                {"win_stop", s.m_nWinStopMoney},  {"stop_loss", s.m_nLossStopMoney},
                {"win_cycles", s.m_nWinStopNum},  {"alarm", s.m_nDangerous1},
                {"danger", s.m_nDangerous2},      {"after_stop", s.m_nAfterWinStop}};
}

// A sum of yuan as a JSON number, or, past what JSON readers take exactly (64 bits), as the
// string of its digits.
Json YuanJson(__int128 yuan) {
    // A sum that fits in 64 bits stays a JSON number. A larger one becomes the string of its
    // digits from DecimalText.
    if (yuan >= std::numeric_limits<std::int64_t>::min() &&
        yuan <= std::numeric_limits<std::int64_t>::max()) {
        return Json(static_cast<std::int64_t>(yuan));
    }
    return Json(DecimalText(yuan));
}

}  // namespace

HistoryTotals TotalsOf(const std::vector<HistoryRow>& shoes) {
    HistoryTotals t;
    for (const HistoryRow& row : shoes) {
        ++t.shoes;
        t.hands += static_cast<long long>(row.hands.size());
        t.score += row.score;
        t.staked += StakedUnits(row);
        t.cycles += row.cycles;
        t.yuan += row.yuan;
    }
    // The yield truncates: score 7 on 40 staked gives 17. When nothing was staked the yield is 0,
    // with no division.
    t.yield = t.staked > 0 ? static_cast<int>(t.score * 100 / t.staked) : 0;
    return t;
}

void PrintHistory(const std::vector<HistoryRow>& shoes, bool json, std::ostream& out) {
    const HistoryTotals t = TotalsOf(shoes);
    if (json) {
        // Shoes are numbered from 1 in list order, the same numbering --shoe uses. An empty start
        // prints as null in JSON and as "-" in the table.
        for (std::size_t i = 0; i < shoes.size(); ++i) {
            const HistoryRow& r = shoes[i];
            out << JsonText(Json{{"shoe", i + 1},
                                 {"start", r.start.empty() ? Json(nullptr) : Json(r.start)},
                                 {"end", r.end},
                                 {"hands", r.hands},
                                 {"settings", SettingsJson(r.settings)},
                                 {"score", r.score},
                                 {"yield", r.yield},
                                 {"cycles", r.cycles},
                                 {"yuan", r.yuan}})
                << '\n';
        }
        // The totals come last, as one object. Their yuan goes through YuanJson because the
        // 128-bit sum may pass 64 bits.
        out << JsonText(Json{{"total",
                              {{"shoes", t.shoes},
                               {"hands", t.hands},
                               {"score", t.score},
                               {"staked", t.staked},
                               {"yield", t.yield},
                               {"cycles", t.cycles},
                               {"yuan", YuanJson(t.yuan)}}}})
            << '\n';
        return;
    }
    out << fmt::format("{:>4}  {:<25}  {:<25}  {:>5}  {:>6}  {:>5}  {:>6}  {:>10}\n", "shoe",
                       "start", "end", "hands", "score", "yield", "cycles", "yuan");
    for (std::size_t i = 0; i < shoes.size(); ++i) {
        const HistoryRow& r = shoes[i];
        out << fmt::format("{:>4}  {:<25}  {:<25}  {:>5}  {:>6}  {:>5}  {:>6}  {:>10}\n", i + 1,
                           r.start.empty() ? "-" : r.start, r.end, r.hands.size(), r.score, r.yield,
                           r.cycles, r.yuan);
    }
    // The 128-bit yuan sum is printed with DecimalText.
    out << fmt::format(
        "total: {} shoes, {} hands, score {}, staked {}, yield {}%, cycles {}, {} yuan\n", t.shoes,
        t.hands, t.score, t.staked, t.yield, t.cycles, DecimalText(t.yuan));
}

CHistoryCommand::CHistoryCommand(CLI::App& app)
    : m_pCommand(app.add_subcommand(
          "history", "List the shoes the window has finished, or replay one of them.")) {
    m_pCommand->add_flag("--json", m_bJson, "one JSON object per line");
    // PositiveNumber rejects 0, which stays reserved for listing every shoe.
    m_pCommand->add_option("--shoe", m_nShoe, "replay shoe N of the list (1 = the oldest)")
        ->check(CLI::PositiveNumber);
    m_pCommand->add_option("--data-dir", m_strFolder,
                           "the folder of history.csv (default: $XDG_DATA_HOME/nuv, or "
                           "~/.local/share/nuv)");
}

int CHistoryCommand::Run() {
    const std::filesystem::path folder =
        m_strFolder.empty() ? UserDataFolder() : std::filesystem::path(m_strFolder);
    const std::filesystem::path path = folder / CLiveShoe::kHistoryName;
    std::string text;
    // A missing file is not an error; the command goes on with what ParseHistory makes of the
    // text. Any other read failure exits with status 1.
    if (const FileResult read = ReadWholeFile(path, text); !read && read.error != ENOENT) {
        std::cerr << "nuv-sim history: " << read.path << ": " << read.reason << '\n';
        return 1;
    }
    const HistoryText history = ParseHistory(text);
    if (history.halfRow)
        std::cerr << "nuv-sim history: " << path.string()
                  << ": a half-written last row is left out\n";
    if (history.badLines > 0) {
        std::cerr << "nuv-sim history: " << path.string() << ": " << history.badLines
                  << " damaged line(s) left out\n";
    }
    // --shoe indexes this list of shoes, not the file's raw lines.
    const std::vector<HistoryRow> shoes = HistoryShoes(history.rows);

    if (m_nShoe > 0) {
        // A shoe number past the end exits with status 2, apart from status 1 for an unreadable
        // file.
        if (m_nShoe > static_cast<int>(shoes.size())) {
            std::cerr << "nuv-sim history: there is no shoe " << m_nShoe << " (the history has "
                      << shoes.size() << ")\n";
            return 2;
        }
        const HistoryRow& row = shoes[static_cast<std::size_t>(m_nShoe - 1)];
        RunReplay(row.hands, row.settings, m_bJson, std::cout);
        return 0;
    }
    PrintHistory(shoes, m_bJson, std::cout);
    return 0;
}
