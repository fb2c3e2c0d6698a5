#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>

// An amount of cents as yuan with two decimals, exactly ("-12.05"), for the CSV files.
inline std::string CentsText(std::int64_t cents) {
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    return fmt::format("{}{}.{:02}", cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
}
