#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Settings.h"
#include "platform/FileAccess.h"

class CShoeEngine;

// One finished or cleared shoe of the history file.
struct HistoryRow {
    std::string start;  // first hand, ISO 8601 local time with offset; empty when not known
    std::string end;    // when the shoe ended or was cleared, same form
    std::string hands;  // replay letters Z, X, H
    ShoeSettings settings;
    int score = 0;
    int yield = 0;
    int cycles = 0;         // won cycles
    std::int64_t yuan = 0;  // the amount the advice line gives at the end of the shoe
    // The shoe's own identity (hex digits), the same in every row of one shoe; empty in rows
    // written before shoes had one.
    std::string id;

    friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
};

// The first line of the history file.
extern const char kHistoryHeader[];
// The first line of files written before rows carried the shoe's identity; such a file gets the
// new header at its next append, its rows kept as they are.
extern const char kHistoryHeaderWithoutId[];

// A new shoe identity: 16 hex digits, different for every shoe.
std::string NewShoeId();
// True for an identity NewShoeId could have made.
bool IsShoeId(std::string_view text);
// True for a time IsoLocalTime writes ("2026-03-01T21:07:45+08:00"), with each part in range.
bool IsIsoTime(std::string_view text);

// `time` as local ISO 8601 with the offset from UTC: "2026-03-01T21:07:45+08:00".
std::string IsoLocalTime(std::time_t time);

// The row for the shoe in `shoe`, with the settings it is read under.
HistoryRow RowOfShoe(CShoeEngine& shoe, std::string start, std::string end, std::string id = {});

// One line of the file, without its newline.
std::string FormatHistoryRow(const HistoryRow& row);
// A line of the file (without its newline) back into a row; nullopt when it is not one. Every
// field is checked: the times, the letters, the identity, each number within its range. Work and
// memory stay bounded by the row's size, whatever the line holds.
std::optional<HistoryRow> ParseHistoryRow(std::string_view line);

struct HistoryText {
    std::vector<HistoryRow> rows;  // every whole row, in the file's order
    int badLines = 0;              // whole lines that were no row (the headers not counted)
    // The file ended in a line without its newline that is no row (left out). A whole row that
    // only lacks its newline is read as a row.
    bool halfRow = false;
};
HistoryText ParseHistory(std::string_view text);

// The shoes of the history: a shoe written again (reopened with Back after its end, or brought
// back by an undo, then ended or cleared) has a later row with the same identity, which replaces
// the earlier one. Rows without an identity are told apart by their start time.
std::vector<HistoryRow> HistoryShoes(const std::vector<HistoryRow>& rows);

// The last row of the history file at `path`, read from its end only; nullopt when the file is
// missing or its last line is no row.
std::optional<HistoryRow> LastHistoryRow(const std::filesystem::path& path);

// Appends `row` to the history file at `path` and waits until it is on the disk, reading only the
// end of the file, so an append costs the same however long the history is. A new file gets the
// header first. A last row that only lacks its newline gets it; a last line that is no row (the
// program or the machine stopped while writing it) is cut off, after the whole file was copied
// aside as "<name>.damaged-<time>". A file with the header of old versions gets the new header.
[[nodiscard]] FileResult AppendHistoryRow(const std::filesystem::path& path, const HistoryRow& row);
