/*
 * Writes and reads the shard files that a sharded search or test leaves for the merge, as JSON
 * lines. The first line is a header describing the work and the shard's share of it. The second is
 * the shard's ranking or its test result, and a search run with rows adds one line per grid point
 * tested. WorkHeader and its two wrappers build the header from a command's options, ShardText
 * writes the text, and FinishShard stores it atomically and reports. ParseShardText reads a file
 * back through CFields, which keeps the first bad field, and checks each figure against its range,
 * the header and the other figures.
 */
#include "cli/ShardFile.h"

#include <fmt/format.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "cli/CsvText.h"
#include "cli/Interrupt.h"
#include "cli/JsonText.h"
#include "cli/StrictNumber.h"
#include "engine/SettingsTable.h"
#include "platform/FileAccess.h"
#include "sim/DecimalText.h"
#include "sim/Shard.h"

namespace {

using Json = nlohmann::ordered_json;

// Search-only fields are written only for a search. The settings go in one nested object keyed by
// each row's key; ReadHeader expects exactly this layout.
Json HeaderJson(const ShardHeader& h) {
    Json j;
    j["shard_of"] = h.kind;
    j["shard"] = h.shard;
    j["shards"] = h.shards;
    j["seed"] = h.seed;
    j["game"] = GameName(h.game);
    j["runs"] = h.runs;
    j["shoes"] = h.shoes;
    Json settings;
    for (const SettingRow& row : kSettingRows)
        settings[std::string(row.key)] = h.settings.*row.member;
    j["settings"] = settings;
    if (h.kind == "search") {
        j["win"] = h.win;
        j["loss"] = h.loss;
        j["win_radius"] = h.winRadius;
        j["loss_radius"] = h.lossRadius;
        j["check_shoes"] = h.checkShoes;
        j["rows"] = h.rows;
    }
    j["first"] = h.first;
    j["end"] = h.end;
    j["cancelled"] = h.cancelled;
    return j;
}

// Reads the fields of one JSON object of a shard file, keeping the first that is missing, of
// another type or outside its range, as "field: why".
class CFields {
public:
    // Keeps a reference, so the JSON object must outlive the CFields.
    explicit CFields(const Json& j) : m_j(j) {}

    // Does nothing once a fault is recorded, so a reader can call Get for every field and check Ok
    // once at the end. Booleans must be JSON booleans. Floating fields take any finite number
    // between min and max, and integer fields any JSON integer within min and max.
    template <typename T>
    void Get(const char* key, T& out, T min = std::numeric_limits<T>::lowest(),
             T max = std::numeric_limits<T>::max()) {
        if (!Ok()) return;
        const auto it = m_j.find(key);
        if (it == m_j.end()) return Fail(key, "missing");
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) return Fail(key, "not true or false");
            out = it->template get<bool>();
        } else if constexpr (std::is_floating_point_v<T>) {
            // get<double> is called only on a number; anything else fails the test below.
            const double v = it->is_number() ? it->template get<double>() : 0.0;
            if (!it->is_number() || !std::isfinite(v) || v < static_cast<double>(min) ||
                v > static_cast<double>(max))
                return Fail(key, "not a number a shard writes");
            out = static_cast<T>(v);
        } else {
            if (!it->is_number_integer()) return Fail(key, "not a whole number");
            // The value is read as unsigned or signed 64 bits and widened to __int128, so any JSON
            // integer compares with any T's range without wrapping. For example, 3000000000 in an
            // int32 field fails with "3000000000 is outside -2147483648 to 2147483647".
            const __int128 v = it->is_number_unsigned()
                                   ? static_cast<__int128>(it->template get<std::uint64_t>())
                                   : static_cast<__int128>(it->template get<std::int64_t>());
            if (v < static_cast<__int128>(min) || v > static_cast<__int128>(max)) {
                return Fail(key, fmt::format("{} is outside {} to {}", DecimalText(v),
                                             DecimalText(static_cast<__int128>(min)),
                                             DecimalText(static_cast<__int128>(max))));
            }
            out = static_cast<T>(v);
        }
    }
    void GetText(const char* key, std::string& out) {
        if (!Ok()) return;
        const auto it = m_j.find(key);
        if (it == m_j.end()) return Fail(key, "missing");
        if (!it->is_string()) return Fail(key, "not a string");
        out = it->template get<std::string>();
    }
    // Records a fault of `key` unless one is recorded already.
    void Fail(std::string_view key, std::string_view why) {
        // Gives messages such as "\"end\": before first".
        if (Ok()) m_fault = fmt::format("\"{}\": {}", key, why);
    }
    bool Ok() const { return m_fault.empty(); }
    const std::string& Fault() const { return m_fault; }

private:
    const Json& m_j;
    std::string m_fault;
};

// The header: what the shard was given. Its numbers are checked against their ranges and each
// other, so that nothing later computes with a share outside the work.
void ReadHeader(const Json& j, ShardHeader& h, CFields& f) {
    // The checks run in this order and each one waits on f.Ok(), so the fault named is the first
    // one met.
    f.GetText("shard_of", h.kind);
    if (f.Ok() && h.kind != "search" && h.kind != "test")
        f.Fail("shard_of", "neither search nor test");
    std::string game;
    // shard runs from 0 to kMaxShards - 1 and shards from 1 to kMaxShards, and shard must be below
    // shards; "3 of 3" fails as "not below shards".
    f.Get("shard", h.shard, std::int64_t{0}, kMaxShards - 1);
    f.Get("shards", h.shards, std::int64_t{1}, kMaxShards);
    if (f.Ok() && h.shard >= h.shards) f.Fail("shard", "not below shards");
    f.Get("seed", h.seed);
    f.GetText("game", game);
    if (f.Ok()) {
        const std::optional<Game> parsed = ParseGame(game);
        if (!parsed) f.Fail("game", "neither coin nor cards");
        // After a bad game the fault is already recorded; Coin only fills the field.
        h.game = parsed.value_or(Game::Coin);
    }
    // runs, shoes, first and end must be at least 0, and end must not be below first.
    f.Get("runs", h.runs, std::int64_t{0});
    f.Get("shoes", h.shoes, std::int64_t{0});
    f.Get("first", h.first, std::int64_t{0});
    f.Get("end", h.end, std::int64_t{0});
    if (f.Ok() && h.end < h.first) f.Fail("end", "before first");
    f.Get("cancelled", h.cancelled);
    // The settings are read only when every field above is good.
    if (!f.Ok()) return;
    const auto settings = j.find("settings");
    if (settings == j.end() || !settings->is_object()) return f.Fail("settings", "not an object");
    CFields values(*settings);
    for (const SettingRow& row : kSettingRows) {
        // Each setting must lie within its row's range, the same range its flag accepts.
        values.Get(std::string(row.key).c_str(), h.settings.*row.member, row.min, row.max);
    }
    // The nested fault is wrapped under "settings", as in "\"settings\": \"<key>\": missing".
    if (!values.Ok()) return f.Fail("settings", values.Fault());
    // items is the size of the whole work: the runs of a test, or the grid points of a search.
    std::int64_t items = h.runs;
    if (h.kind == "search") {
        f.Get("win", h.win);
        f.Get("loss", h.loss);
        f.Get("win_radius", h.winRadius);
        f.Get("loss_radius", h.lossRadius);
        f.Get("check_shoes", h.checkShoes, std::int64_t{0});
        f.Get("rows", h.rows);
        if (!f.Ok()) return;
        // Every win-stop and stop-loss of the grid is a 32-bit setting (a negative radius is an
        // empty grid).
        const auto beyond = [](std::int32_t centre, std::int32_t radius) {
            return radius >= 0 &&
                   (std::int64_t{centre} - radius < std::numeric_limits<std::int32_t>::min() ||
                    std::int64_t{centre} + radius > std::numeric_limits<std::int32_t>::max());
        };
        if (beyond(h.win, h.winRadius))
            return f.Fail("win_radius", "the grid's win-stops pass 32 bits");
        if (beyond(h.loss, h.lossRadius))
            return f.Fail("loss_radius", "the grid's stop-losses pass 32 bits");
        // The grid points are counted from the header the way the search counts them, through
        // SearchOptionsOf.
        items = EstimateSearch(SearchOptionsOf(h)).gridPoints;
    }
    // end may equal items, so the last shard's share can end at the end of the work.
    if (h.end > items) f.Fail("end", h.kind == "search" ? "past the grid" : "past the runs");
}

// The grid point `point` of the search `h` in grid order: its win-stop and stop-loss.
std::pair<std::int32_t, std::int32_t> GridPair(const ShardHeader& h, std::int64_t point) {
    // Grid order runs along the win-stops first, from win - radius upward, then steps the
    // stop-loss down from loss + radius. For example, with win 10 radius 1 and loss -5 radius 2
    // there are three win values: point 0 is (9, -3) and point 4 is (10, -4).
    const std::int64_t winValues = 2 * std::int64_t{h.winRadius} + 1;
    return {static_cast<std::int32_t>(h.win - h.winRadius + point % winValues),
            static_cast<std::int32_t>(h.loss + h.lossRadius - point / winValues)};
}

// A search's point or ranked pair: in the shard's share, with the grid's pair at its point, and
// the yield that its average gives.
void CheckPoint(const ShardHeader& h, std::int64_t point, std::int32_t win, std::int32_t loss,
                float average, float yield, CFields& f) {
    // The yield is compared exactly, so it must be the very float that SearchYield gives for this
    // average and stop-loss.
    if (!f.Ok()) return;
    if (point < h.first || point >= h.end) return f.Fail("point", "outside the shard's share");
    const auto [gridWin, gridLoss] = GridPair(h, point);
    if (win != gridWin) return f.Fail("win", "not the grid's win-stop at this point");
    if (loss != gridLoss) return f.Fail("loss", "not the grid's stop-loss at this point");
    if (yield != SearchYield(average, loss)) f.Fail("yield", "not the yield of this average");
}

void ReadRanked(const Json& body, ShardFile& file, CFields& f) {
    const ShardHeader& h = file.header;
    const auto ranked = body.find("ranked");
    // ranked must be an array of at most CRanking::kRows pairs.
    if (ranked == body.end() || !ranked->is_array()) return f.Fail("ranked", "not an array");
    if (ranked->size() > CRanking::kRows) return f.Fail("ranked", "more than six pairs");
    for (const Json& r : *ranked) {
        if (!r.is_object()) return f.Fail("ranked", "a pair is not an object");
        RankedPair p;
        CFields pair(r);
        pair.Get("point", p.point);
        pair.Get("win", p.win);
        pair.Get("loss", p.loss);
        pair.Get("average", p.average);
        pair.Get("yield", p.yield);
        CheckPoint(h, p.point, p.win, p.loss, p.average, p.yield, pair);
        // Each pair is checked only against the pairs read before it, and only after its own
        // fields pass.
        if (pair.Ok() && !file.ranked.empty()) {
            // Best first: a later pair never has a higher yield, and no point comes twice.
            if (p.yield > file.ranked.back().yield) pair.Fail("yield", "above the pair before");
            for (const RankedPair& q : file.ranked) {
                if (q.point == p.point) pair.Fail("point", "ranked twice");
            }
        }
        // A pair's fault is reported under "ranked", and the pairs after it are not read.
        if (!pair.Ok()) return f.Fail("ranked", pair.Fault());
        file.ranked.push_back(p);
    }
}

void ReadPoint(ShardFile& file, CFields& f) {
    const ShardHeader& h = file.header;
    SearchPoint p;
    f.Get("point", p.index);
    f.Get("win", p.win);
    f.Get("loss", p.loss);
    f.Get("average", p.average);
    f.Get("yield", p.yield);
    // first_loss_run must lie from 0 to runs, and shoes_played from 0 to TrialShoes(runs, shoes).
    f.Get("first_loss_run", p.firstLossRun, std::int64_t{0}, h.runs);
    f.Get("shoes_played", p.shoesPlayed, std::int64_t{0}, TrialShoes(h.runs, h.shoes));
    // Rows must be consecutive from first: with first 40, the third row must be point 42.
    if (f.Ok() && p.index != h.first + static_cast<std::int64_t>(file.points.size()))
        return f.Fail("point", "out of order");
    CheckPoint(h, p.index, p.win, p.loss, p.average, p.yield, f);
    if (f.Ok()) file.points.push_back(p);
}

// A test's result, whose figures must agree with each other and with the shard's share.
void ReadTest(ShardFile& file, CFields& f) {
    const ShardHeader& h = file.header;
    RandomTrialResult& t = file.test;
    // At most every shoe of the share's runs.
    const __int128 shareShoes = static_cast<__int128>(h.end - h.first) * h.shoes;
    const std::int64_t maxShoes = static_cast<std::int64_t>(
        std::min<__int128>(shareShoes, std::numeric_limits<std::int64_t>::max()));
    std::string stats, charts;
    f.Get("total_win", t.totalWin);
    f.Get("first_loss_run", t.firstLossRun, std::int64_t{0}, h.end);
    f.Get("shoes_played", t.shoesPlayed, std::int64_t{0}, maxShoes);
    f.Get("hands_played", t.handsPlayed, std::int64_t{0});
    f.Get("last_run", t.lastRun, std::int64_t{0}, h.end);
    f.Get("last_shoe", t.lastShoe, std::int64_t{0}, h.shoes);
    f.GetText("stats", stats);
    f.GetText("charts", charts);
    if (!f.Ok()) return;
    // first_loss_run 0 means no losing run. Any other value must be a run of the share, above
    // first: with first 10, the values 11 to end are allowed.
    if (t.firstLossRun != 0 && t.firstLossRun <= h.first)
        return f.Fail("first_loss_run", "before the shard's share");
    // last_run, shoes_played and last_shoe are either all zero or all non-zero, and a non-zero
    // last_run lies above first.
    if ((t.lastRun == 0) != (t.shoesPlayed == 0) || (t.lastRun == 0) != (t.lastShoe == 0) ||
        (t.lastRun != 0 && t.lastRun <= h.first))
        return f.Fail("last_run", "not a run of the shard's share with a shoe played");
    if (!h.cancelled) {
        // A finished shard played every shoe of its runs up to its first losing run.
        const std::int64_t lastRun = t.firstLossRun != 0 ? t.firstLossRun : h.end;
        const __int128 played = static_cast<__int128>(lastRun - h.first) * h.shoes;
        if (played != t.shoesPlayed)
            return f.Fail("shoes_played", "not the shoes of the runs the shard finished");
        if (t.shoesPlayed > 0 && (t.lastRun != lastRun || t.lastShoe != h.shoes))
            return f.Fail("last_run", "not the last shoe of the runs the shard finished");
    }
    // The serialized statistics and chart summary must parse and agree with the figures above:
    // their shoes, their hands, their score against total_win, and the charts' money against that
    // of the statistics.
    const std::optional<CTrialStats> parsed = CTrialStats::Parse(stats);
    if (!parsed) return f.Fail("stats", "damaged");
    if (parsed->Shoes() != t.shoesPlayed) return f.Fail("stats", "its shoes are not shoes_played");
    if (parsed->Hands() != t.handsPlayed) return f.Fail("stats", "its hands are not hands_played");
    if (parsed->ScoreSum() != t.totalWin) return f.Fail("stats", "its score is not total_win");
    t.stats = *parsed;
    const std::optional<CTrialCharts> shapes = CTrialCharts::ParseSummary(charts);
    if (!shapes) return f.Fail("charts", "damaged");
    if (shapes->Shoes() != t.shoesPlayed) return f.Fail("charts", "its shoes are not shoes_played");
    if (shapes->UnitsTotal() != t.totalWin) return f.Fail("charts", "its total is not total_win");
    if (shapes->CentsTotal() != t.stats.TotalCents())
        return f.Fail("charts", "its money is not that of the statistics");
    t.charts = *shapes;
    // game and cancelled are taken from the header, where they are written.
    t.game = h.game;
    t.cancelled = h.cancelled;
}

// What a shard did, `done` being its points tested or shoes played.
void PrintShardReport(const ShardHeader& h, const std::string& path, std::int64_t done,
                      double seconds, bool json) {
    // In text, the share is shown as an inclusive range counted from 0, so first 0 and end 25
    // print as "0 to 24". An empty share prints first twice.
    const char* unit = h.kind == "search" ? "pairs" : "shoes";
    if (json) {
        nlohmann::ordered_json j;
        j["shard"] = h.shard;
        j["shards"] = h.shards;
        j["first"] = h.first;
        j["end"] = h.end;
        j[h.kind == "search" ? "points_done" : "shoes_played"] = done;
        j["cancelled"] = h.cancelled;
        j["seconds"] = seconds;
        j["shard_file"] = path;
        std::cout << JsonText(j) << '\n';
        return;
    }
    std::cout << fmt::format("shard           {} of {} ({} {} to {}, from 0)\n", h.shard, h.shards,
                             h.kind == "search" ? "points" : "runs", h.first,
                             h.end == h.first ? h.first : h.end - 1)
              << fmt::format("{:<16}{}\n", std::string(unit) + " done", done)
              << fmt::format("seconds         {:.3f}\n", seconds)
              << fmt::format("shard file      {}\n", path);
    if (h.cancelled) std::cout << "cancelled       yes: run this shard again before the merge\n";
}

// What every shard header says: the work, and the shard's share of its `items` (grid points or
// runs).
ShardHeader WorkHeader(const char* kind, std::uint64_t seed, Game game, std::int64_t runs,
                       std::int64_t shoes, const ShoeSettings& settings, const ShardOption& shard,
                       std::int64_t items) {
    ShardHeader h;
    h.kind = kind;
    h.shard = shard.index;
    h.shards = shard.count;
    h.seed = seed;
    h.game = game;
    h.runs = runs;
    h.shoes = shoes;
    h.settings = settings;
    // ShareOf splits the work's items among the shards; first and end bound this shard's part,
    // with end excluded.
    const ShardShare share = ShareOf(items, shard.index, shard.count);
    h.first = share.begin;
    h.end = share.end;
    return h;
}

}  // namespace

void AddShardFlags(CLI::App& command, ShardOption& shard, std::string& out,
                   const std::string& what) {
    // The validator runs before this callback, so std::stoll only ever sees checked digits.
    command
        .add_option_function<std::string>(
            "--shard",
            [&shard](const std::string& text) {
                const std::size_t slash = text.find('/');
                shard.index = std::stoll(text.substr(0, slash));
                shard.count = std::stoll(text.substr(slash + 1));
            },
            "run only shard I (from 0) of N of the " + what +
                " and write a shard file for nuv-sim merge")
        ->type_name("I/N")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                const std::string usage =
                    "give I/N: shard I from 0 to N - 1 of N shards, N from 1 to " +
                    std::to_string(kMaxShards);
                const std::size_t slash = text.find('/');
                if (slash == std::string::npos) return "'" + text + "' is not a shard; " + usage;
                const std::string i = text.substr(0, slash), n = text.substr(slash + 1);
                const auto digits = [](const std::string& s) {
                    return !s.empty() && s.size() <= 7 &&
                           s.find_first_not_of("0123456789") == std::string::npos;
                };
                if (!digits(i) || !digits(n) || std::stoll(n) < 1 || std::stoll(n) > kMaxShards ||
                    std::stoll(i) >= std::stoll(n)) {
                    return "'" + text + "' is not a shard; " + usage;
                }
                return {};
            },
            "I/N", "Shard"));
    command.add_option("--out", out, "the shard file (default: " + what + "-shard-I-of-N.jsonl)")
        ->check(FileNameValue());
}

ShardHeader SearchShardHeader(const SearchOptions& o, const ShoeSettings& settings,
                              const ShardOption& shard) {
    // A search's items are its grid points, as counted by EstimateSearch.
    ShardHeader h = WorkHeader("search", o.seed, o.game, o.runs, o.shoes, settings, shard,
                               EstimateSearch(o).gridPoints);
    h.win = o.win;
    h.loss = o.loss;
    h.winRadius = o.winRadius;
    h.lossRadius = o.lossRadius;
    h.checkShoes = o.checkShoes;
    return h;
}

// Copies only what the header holds. The folder, threads and share bounds keep their SearchOptions
// defaults, which is enough for counting the grid.
SearchOptions SearchOptionsOf(const ShardHeader& h) {
    SearchOptions o;
    o.win = h.win;
    o.loss = h.loss;
    o.winRadius = h.winRadius;
    o.lossRadius = h.lossRadius;
    o.runs = h.runs;
    o.shoes = h.shoes;
    o.seed = h.seed;
    o.game = h.game;
    o.checkShoes = h.checkShoes;
    return o;
}

ShardHeader TestShardHeader(const RandomTrialOptions& o, const ShoeSettings& settings,
                            const ShardOption& shard) {
    // A test's items are its runs.
    return WorkHeader("test", o.seed, o.game, o.runs, o.shoes, settings, shard, o.runs);
}

std::string ShardFileName(const std::string& kind, const ShardOption& shard) {
    // For a search, shard 2 of 4, this gives "search-shard-2-of-4.jsonl".
    return fmt::format("{}-shard-{}-of-{}.jsonl", kind, shard.index, shard.count);
}

std::string ShardText(const ShardFile& f) {
    // Each JSON object goes on its own line ending in '\n', header first.
    std::string text = JsonText(HeaderJson(f.header)) + '\n';
    if (f.header.kind == "search") {
        Json ranked = Json::array();
        for (const RankedPair& p : f.ranked) {
            ranked.push_back({{"point", p.point},
                              {"win", p.win},
                              {"loss", p.loss},
                              {"average", p.average},
                              {"yield", p.yield}});
        }
        // A search writes its ranking line even when it is empty, then one line per kept point. A
        // test writes a single result line, with its statistics and charts as serialized text.
        text += JsonText(Json{{"ranked", ranked}}) + '\n';
        for (const SearchPoint& p : f.points) {
            text += JsonText(Json{{"point", p.index},
                                  {"win", p.win},
                                  {"loss", p.loss},
                                  {"average", p.average},
                                  {"yield", p.yield},
                                  {"first_loss_run", p.firstLossRun},
                                  {"shoes_played", p.shoesPlayed}}) +
                    '\n';
        }
    } else {
        const RandomTrialResult& t = f.test;
        text += JsonText(Json{{"total_win", t.totalWin},
                              {"first_loss_run", t.firstLossRun},
                              {"shoes_played", t.shoesPlayed},
                              {"hands_played", t.handsPlayed},
                              {"last_run", t.lastRun},
                              {"last_shoe", t.lastShoe},
                              {"stats", t.stats.Serialize()},
                              {"charts", t.charts.SerializeSummary()}}) +
                '\n';
    }
    return text;
}

bool ParseShardText(std::string_view text, const std::string& path, ShardFile& f,
                    std::string& error) {
    // f is reset first, so a failure never leaves fields from an earlier file.
    f = ShardFile{};
    f.path = path;
    const auto bad = [&](std::size_t line, const std::string& why) {
        error = fmt::format("{}:{}: {}", path, line, why);
        return false;
    };
    std::vector<Json> lines;
    // Splits on '\n' only. A final newline ends the text without adding a line, but a blank line
    // anywhere else is refused.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t newline = text.find('\n', at);
        const std::string_view line =
            text.substr(at, newline == std::string_view::npos ? text.npos : newline - at);
        at = newline == std::string_view::npos ? text.size() : newline + 1;
        // Parsed without exceptions: bad JSON comes back as discarded.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return bad(lines.size() + 1, line.empty() ? "an empty line" : "not a JSON object");
        lines.push_back(std::move(j));
    }
    if (lines.empty()) return bad(1, "no shard header");
    CFields header(lines[0]);
    ReadHeader(lines[0], f.header, header);
    if (!header.Ok()) return bad(1, header.Fault());
    // A header alone is refused.
    if (lines.size() < 2) return bad(2, "missing: the shard's result");
    CFields body(lines[1]);
    if (f.header.kind == "test") {
        // A test's shard is exactly two lines.
        if (lines.size() > 2) return bad(3, "a test's shard has two lines");
        ReadTest(f, body);
        // Gives true when the result reads well; otherwise bad records the error and gives false.
        return body.Ok() || bad(2, body.Fault());
    }
    ReadRanked(lines[1], f, body);
    if (!body.Ok()) return bad(2, body.Fault());
    // Point rows are allowed only in a shard written with rows set.
    if (!f.header.rows && lines.size() > 2) return bad(3, "rows in a shard run without --csv");
    for (std::size_t i = 2; i < lines.size(); ++i) {
        CFields row(lines[i]);
        ReadPoint(f, row);
        if (!row.Ok()) return bad(i + 1, row.Fault());
    }
    // A finished shard with rows must hold one row per point of its share; the fault is placed at
    // the line after the last.
    if (f.header.rows && !f.header.cancelled &&
        static_cast<std::int64_t>(f.points.size()) != f.header.end - f.header.first) {
        return bad(lines.size() + 1, "rows are missing");
    }
    return true;
}

bool ReadShardFile(const std::string& path, ShardFile& f, std::string& error) {
    std::string text;
    if (const FileResult read = ReadWholeFile(path, text); !read) {
        // f is reset on a failed read too, as ParseShardText does on a failed parse.
        f = ShardFile{};
        error = fmt::format("cannot read {}: {}", path, read.reason);
        return false;
    }
    return ParseShardText(text, path, f, error);
}

int FinishShard(const ShardFile& shard, std::int64_t done, double seconds, bool json) {
    // A failed write is reported and exits with 1, without the shard report.
    if (const FileResult written = WriteFileAtomically(shard.path, ShardText(shard)); !written) {
        SayCannotWrite(shard.header.kind, written);
        return 1;
    }
    PrintShardReport(shard.header, shard.path, done, seconds, json);
    // A cancelled shard is still written and reported, with its header marked cancelled so that
    // the merge can name it unfinished.
    return CInterrupt::ExitStatus(0);
}
