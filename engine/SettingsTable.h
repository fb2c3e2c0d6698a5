#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Settings.h"

// The one table of the eight settings: for each, every name it goes by and the range a file or a
// flag may give it. The settings store, the configuration dialog, nuv-sim's flags, the shard
// header, the history file's columns and the history command all iterate it, so a ninth setting
// is one more row. The rows are in the order the store reads them, a fresh key receives them and
// the files list them.
//
// The table is a template over the holder of the values, because two holders use the same member
// names: ShoeSettings (signed, what the engine reads) and the configuration dialog (unsigned, what
// its edits show). Row i of either instance is the same setting.
template <typename Holder>
using SettingValueOf = std::remove_cvref_t<decltype(std::declval<Holder&>().m_nXXLimitMoney)>;

template <typename Holder>
struct SettingRowOf {
    std::string_view name;  // the value's name in the hive
    std::string_view key;   // its key in JSON and its column in CSV files
    std::string_view flag;  // nuv-sim's flag
    std::string_view help;  // the flag's help text
    std::int32_t min;       // the range a file or flag may give it
    std::int32_t max;
    bool stop;  // a stop threshold: the parameter search sets it itself
    SettingValueOf<Holder> Holder::*member;
};

template <typename Holder>
constexpr std::array<SettingRowOf<Holder>, 8> SettingRowsOf() {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    return {{
        {"XXLimitMoney", "table_min", "--table-min", "table minimum stake, yuan", kMin, kMax, false,
         &Holder::m_nXXLimitMoney},
        {"SXLimitMoney", "table_max", "--table-max", "table maximum stake, yuan", kMin, kMax, false,
         &Holder::m_nSXLimitMoney},
        {"WinStopMoney", "win_stop", "--win-stop", "win-stop, units", kMin, kMax, true,
         &Holder::m_nWinStopMoney},
        {"LossStopMoney", "stop_loss", "--stop-loss", "stop-loss, units", kMin, kMax, true,
         &Holder::m_nLossStopMoney},
        {"WinStopNum", "win_cycles", "--win-cycles", "won cycles that end the shoe", kMin, kMax,
         false, &Holder::m_nWinStopNum},
        {"Dangerous1", "alarm", "--alarm", "alarm hand count", kMin, kMax, false,
         &Holder::m_nDangerous1},
        {"Dangerous2", "danger", "--danger", "danger hand count that ends the shoe", kMin, kMax,
         false, &Holder::m_nDangerous2},
        {"AfterWinStop", "after_stop", "--after-stop",
         "after a stop rule fires: 0 stop, 1 follow long runs, 2 follow all", 0, 2, false,
         &Holder::m_nAfterWinStop},
    }};
}

using SettingRow = SettingRowOf<ShoeSettings>;
inline constexpr std::array<SettingRow, 8> kSettingRows = SettingRowsOf<ShoeSettings>();

// Copies the eight settings row by row between two holders. Each value keeps its 32-bit pattern,
// so a negative setting held unsigned comes back with the same bits.
template <typename To, typename From>
constexpr void CopySettings(To& to, const From& from) {
    constexpr auto toRows = SettingRowsOf<To>();
    constexpr auto fromRows = SettingRowsOf<From>();
    for (std::size_t i = 0; i < toRows.size(); ++i) {
        to.*toRows[i].member = static_cast<SettingValueOf<To>>(from.*fromRows[i].member);
    }
}
