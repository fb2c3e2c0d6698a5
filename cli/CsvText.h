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

// Opens `file` for the CSV at `path`, its first line `header`; says why not on standard error.
inline bool OpenCsv(CAtomicFile& file, const std::string& path, std::string_view header,
                    std::string_view command) {
    if (const FileResult opened = file.Open(path); !opened) {
        SayCannotWrite(command, opened);
        return false;
    }
    file.Write(header);
    return true;
}

// Puts the finished CSV in place; says why not on standard error.
inline bool CommitCsv(CAtomicFile& file, std::string_view command) {
    if (const FileResult written = file.Commit(); !written) {
        SayCannotWrite(command, written);
        return false;
    }
    return true;
}
