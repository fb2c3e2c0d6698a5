#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Settings.h"

// The one table of the eight settings: each row names a setting's value in the hive and its member.
// The rows are in the order LoadSettings reads them, a fresh key receives them and the
// configuration dialog writes them back.
//
// The table is a template over the holder of the values, because two holders use the same member
// names: ShoeSettings (signed, what the engine reads) and the configuration dialog (unsigned, what
// its edits show). Row i of either instance is the same setting, so no second list has to follow
// this one's order.
template <typename Holder>
using SettingValueOf = std::remove_cvref_t<decltype(std::declval<Holder&>().m_nXXLimitMoney)>;

template <typename Holder>
struct SettingSlotOf {
    std::string_view name;
    SettingValueOf<Holder> Holder::*member;
};

template <typename Holder>
constexpr std::array<SettingSlotOf<Holder>, 8> SettingSlotsOf() {
    return {{
        {"XXLimitMoney", &Holder::m_nXXLimitMoney},
        {"SXLimitMoney", &Holder::m_nSXLimitMoney},
        {"WinStopMoney", &Holder::m_nWinStopMoney},
        {"LossStopMoney", &Holder::m_nLossStopMoney},
        {"WinStopNum", &Holder::m_nWinStopNum},
        {"Dangerous1", &Holder::m_nDangerous1},
        {"Dangerous2", &Holder::m_nDangerous2},
        {"AfterWinStop", &Holder::m_nAfterWinStop},
    }};
}

using SettingSlot = SettingSlotOf<ShoeSettings>;
inline constexpr std::array<SettingSlot, 8> kSettingSlots = SettingSlotsOf<ShoeSettings>();

// Copies the eight settings row by row between two holders. Each value keeps its 32-bit pattern,
// so a negative setting held unsigned comes back with the same bits.
template <typename To, typename From>
constexpr void CopySettings(To& to, const From& from) {
    constexpr auto toSlots = SettingSlotsOf<To>();
    constexpr auto fromSlots = SettingSlotsOf<From>();
    for (std::size_t i = 0; i < toSlots.size(); ++i) {
        to.*toSlots[i].member = static_cast<SettingValueOf<To>>(from.*fromSlots[i].member);
    }
}
