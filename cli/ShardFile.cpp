#include "cli/ShardFile.h"

#include <fmt/format.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/CsvText.h"
#include "cli/Interrupt.h"
#include "cli/JsonText.h"
#include "platform/FileAccess.h"
#include "sim/Shard.h"

namespace {

using Json = nlohmann::ordered_json;

// The settings under the names of their nuv-sim flags.
constexpr std::pair<const char*, std::int32_t ShoeSettings::*> kSettingKeys[] = {
    {"table_min", &ShoeSettings::m_nXXLimitMoney}, {"table_max", &ShoeSettings::m_nSXLimitMoney},
    {"win_stop", &ShoeSettings::m_nWinStopMoney},  {"stop_loss", &ShoeSettings::m_nLossStopMoney},
    {"win_cycles", &ShoeSettings::m_nWinStopNum},  {"alarm", &ShoeSettings::m_nDangerous1},
    {"danger", &ShoeSettings::m_nDangerous2},      {"after_stop", &ShoeSettings::m_nAfterWinStop},
};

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
    for (const auto& [name, member] : kSettingKeys) settings[name] = h.settings.*member;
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

// Reads `key` of `j` into `out`; false when it is missing or of another type or range.
template <typename T>
bool Take(const Json& j, const char* key, T& out) {
    const auto it = j.find(key);
    if (it == j.end()) return false;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) return false;
        out = it->template get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
        out = it->template get<std::string>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!it->is_number()) return false;
        out = static_cast<T>(it->template get<double>());
    } else {
        if (!it->is_number_integer()) return false;
        if (it->is_number_unsigned()) {
            const auto v = it->template get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(v);
        } else {
            const auto v = it->template get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) >
                              static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                return false;
            out = static_cast<T>(v);
        }
    }
    return true;
}

bool ReadHeader(const Json& j, ShardHeader& h) {
    std::string game;
    if (!Take(j, "shard_of", h.kind) || (h.kind != "search" && h.kind != "test")) return false;
    if (!Take(j, "shard", h.shard) || !Take(j, "shards", h.shards) || !Take(j, "seed", h.seed) ||
        !Take(j, "game", game) || !Take(j, "runs", h.runs) || !Take(j, "shoes", h.shoes) ||
        !Take(j, "first", h.first) || !Take(j, "end", h.end) ||
        !Take(j, "cancelled", h.cancelled)) {
        return false;
    }
    const std::optional<Game> parsed = ParseGame(game);
    if (!parsed) return false;
    h.game = *parsed;
    const auto settings = j.find("settings");
    if (settings == j.end() || !settings->is_object()) return false;
    for (const auto& [name, member] : kSettingKeys) {
        if (!Take(*settings, name, h.settings.*member)) return false;
    }
    if (h.kind == "search" &&
        (!Take(j, "win", h.win) || !Take(j, "loss", h.loss) ||
         !Take(j, "win_radius", h.winRadius) || !Take(j, "loss_radius", h.lossRadius) ||
         !Take(j, "check_shoes", h.checkShoes) || !Take(j, "rows", h.rows))) {
        return false;
    }
    return h.shards >= 1 && h.shards <= kMaxShards && h.shard >= 0 && h.shard < h.shards &&
           h.first >= 0 && h.end >= h.first;
}

// What a shard did, `done` being its points tested or shoes played.
void PrintShardReport(const ShardHeader& h, const std::string& path, std::int64_t done,
                      double seconds, bool json) {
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
    const ShardShare share = ShareOf(items, shard.index, shard.count);
    h.first = share.begin;
    h.end = share.end;
    return h;
}

}  // namespace

void AddShardFlags(CLI::App& command, ShardOption& shard, std::string& out,
                   const std::string& what) {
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
    command.add_option("--out", out, "the shard file (default: " + what + "-shard-I-of-N.jsonl)");
}

ShardHeader SearchShardHeader(const SearchOptions& o, const ShoeSettings& settings,
                              const ShardOption& shard) {
    ShardHeader h = WorkHeader("search", o.seed, o.game, o.runs, o.shoes, settings, shard,
                               EstimateSearch(o).gridPoints);
    h.win = o.win;
    h.loss = o.loss;
    h.winRadius = o.winRadius;
    h.lossRadius = o.lossRadius;
    h.checkShoes = o.checkShoes;
    return h;
}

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
    return WorkHeader("test", o.seed, o.game, o.runs, o.shoes, settings, shard, o.runs);
}

std::string ShardFileName(const std::string& kind, const ShardOption& shard) {
    return fmt::format("{}-shard-{}-of-{}.jsonl", kind, shard.index, shard.count);
}

std::string ShardText(const ShardFile& f) {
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

bool ReadShardFile(const std::string& path, ShardFile& f, std::string& error) {
    f = ShardFile{};
    f.path = path;
    std::string text;
    if (const FileResult read = ReadWholeFile(path, text); !read) {
        error = fmt::format("cannot read {}: {}", path, read.reason);
        return false;
    }
    const auto bad = [&](const std::string& why) {
        error = fmt::format("{} is not a whole shard file: {}", path, why);
        return false;
    };
    std::istringstream in(text);
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);) {
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return bad("a line is not a JSON object");
        lines.push_back(std::move(j));
    }
    if (lines.size() < 2 || !ReadHeader(lines[0], f.header)) return bad("no shard header");
    const Json& body = lines[1];
    if (f.header.kind == "search") {
        const auto ranked = body.find("ranked");
        if (ranked == body.end() || !ranked->is_array() || ranked->size() > CRanking::kRows)
            return bad("no ranked pairs");
        for (const Json& r : *ranked) {
            RankedPair p;
            if (!r.is_object() || !Take(r, "point", p.point) || !Take(r, "win", p.win) ||
                !Take(r, "loss", p.loss) || !Take(r, "average", p.average) ||
                !Take(r, "yield", p.yield) || p.point < f.header.first || p.point >= f.header.end) {
                return bad("a ranked pair is malformed or outside the shard's share");
            }
            f.ranked.push_back(p);
        }
        for (std::size_t i = 2; i < lines.size(); ++i) {
            SearchPoint p;
            if (!Take(lines[i], "point", p.index) || !Take(lines[i], "win", p.win) ||
                !Take(lines[i], "loss", p.loss) || !Take(lines[i], "average", p.average) ||
                !Take(lines[i], "yield", p.yield) ||
                !Take(lines[i], "first_loss_run", p.firstLossRun) ||
                !Take(lines[i], "shoes_played", p.shoesPlayed) ||
                p.index != f.header.first + static_cast<std::int64_t>(f.points.size())) {
                return bad("a point row is malformed or out of order");
            }
            f.points.push_back(p);
        }
        if (f.header.rows && !f.header.cancelled &&
            static_cast<std::int64_t>(f.points.size()) != f.header.end - f.header.first) {
            return bad("rows are missing");
        }
    } else {
        RandomTrialResult& t = f.test;
        std::string stats, charts;
        if (lines.size() != 2 || !Take(body, "total_win", t.totalWin) ||
            !Take(body, "first_loss_run", t.firstLossRun) ||
            !Take(body, "shoes_played", t.shoesPlayed) ||
            !Take(body, "hands_played", t.handsPlayed) || !Take(body, "last_run", t.lastRun) ||
            !Take(body, "last_shoe", t.lastShoe) || !Take(body, "stats", stats) ||
            !Take(body, "charts", charts)) {
            return bad("no test result");
        }
        const std::optional<CTrialStats> parsed = CTrialStats::Parse(stats);
        if (!parsed || parsed->Shoes() != t.shoesPlayed) return bad("its statistics are damaged");
        t.stats = *parsed;
        const std::optional<CTrialCharts> shapes = CTrialCharts::ParseSummary(charts);
        if (!shapes || shapes->Shoes() != t.shoesPlayed) return bad("its charts are damaged");
        t.charts = *shapes;
        t.game = f.header.game;
        t.cancelled = f.header.cancelled;
    }
    return true;
}

int FinishShard(const ShardFile& shard, std::int64_t done, double seconds, bool json) {
    if (const FileResult written = WriteFileAtomically(shard.path, ShardText(shard)); !written) {
        SayCannotWrite(shard.header.kind, written);
        return 1;
    }
    PrintShardReport(shard.header, shard.path, done, seconds, json);
    return CInterrupt::ExitStatus(0);
}
