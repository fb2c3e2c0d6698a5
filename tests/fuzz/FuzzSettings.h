#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/SettingsTable.h"

// The eight settings from the first bytes of a fuzz input (four bytes each, as many as there are),
// taken off the front of `data`; the rest keep their defaults.
inline ShoeSettings TakeSettings(const std::uint8_t*& data, std::size_t& size) {
    ShoeSettings settings;
    for (const SettingRow& row : kSettingRows) {
        if (size < sizeof(std::int32_t)) break;
        std::memcpy(&(settings.*row.member), data, sizeof(std::int32_t));
        data += sizeof(std::int32_t);
        size -= sizeof(std::int32_t);
    }
    return settings;
}
