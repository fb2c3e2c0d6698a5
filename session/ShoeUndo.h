#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileAccess.h"

// What undoes the last whole-shoe change of the player's shoe (a Clear or a paste): the shoe as
// it was before, and the shoe the change left, by which the undo knows that it still applies.
// Kept in a file beside the journal, so that an undo works after a restart too.
struct ShoeUndo {
    enum class Kind { Clear, Paste };
    Kind kind = Kind::Clear;
    std::string before;  // replay letters of the shoe before the change
    std::string start;   // its start time and identity, as the history has them
    std::string id;
    std::string after;  // replay letters of the shoe the change left

    friend bool operator==(const ShoeUndo&, const ShoeUndo&) = default;
};

inline constexpr const char* kUndoFileName = "shoe.undo";

std::string FormatShoeUndo(const ShoeUndo& undo);
// The text of an undo file back; nullopt for anything FormatShoeUndo does not write.
std::optional<ShoeUndo> ParseShoeUndo(std::string_view text);

// Replaces the undo file at `path` whole (a crash leaves the old one or the new one).
[[nodiscard]] FileResult WriteShoeUndo(const std::filesystem::path& path, const ShoeUndo& undo);
// The undo file at `path`; nullopt when it is missing or damaged.
std::optional<ShoeUndo> ReadShoeUndo(const std::filesystem::path& path);
