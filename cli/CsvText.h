#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/FileAccess.h"

// An amount of cents as yuan with two decimals, exactly ("-12.05"), for the CSV files.
inline std::string CentsText(std::int64_t cents) {
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    return fmt::format("{}{}.{:02}", cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
}

// Says on standard error that `command` could not write the file `failure` names, and why.
inline void SayCannotWrite(std::string_view command, const FileResult& failure) {
    std::cerr << fmt::format("nuv-sim {}: cannot write {}: {}\n", command, failure.path,
                             failure.reason);
}
