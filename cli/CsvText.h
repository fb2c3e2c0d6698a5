#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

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

// True when `a` and `b` name the same file: the same existing file by any path, or the same
// path once made absolute and normal.
inline bool SameFileName(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
    const std::filesystem::path x = std::filesystem::weakly_canonical(a, ec);
    const std::filesystem::path y = std::filesystem::weakly_canonical(b, ec);
    return !ec && x == y;
}

// Says on standard error and returns true when the output `what` (a flag such as "--csv") names
// one of `others`, files the command reads or also writes: writing it would destroy them.
inline bool OutputIsInput(std::string_view command, std::string_view what,
                          const std::filesystem::path& output,
                          const std::vector<std::filesystem::path>& others) {
    if (output.empty()) return false;
    for (const std::filesystem::path& other : others) {
        if (other.empty() || !SameFileName(output, other)) continue;
        std::cerr << fmt::format("nuv-sim {}: {} {} is the same file as {}; give another name\n",
                                 command, what, output.string(), other.string());
        return true;
    }
    return false;
}
