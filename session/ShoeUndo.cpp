/*
 * Saves and loads the undo record as a small text file: a fixed first line, then exactly five
 * key=value lines in a set order. Parsing accepts only what formatting writes, checking every
 * value, and reading refuses files over 4096 bytes before parsing.
 */
#include "session/ShoeUndo.h"

#include "engine/ShoeEngine.h"
#include "engine/Side.h"
#include "history/ShoeHistory.h"

namespace {

constexpr std::string_view kFirstLine = "nuv shoe undo 1";

bool IsLetters(std::string_view text) {
    // Text with more letters than the engine has hands is refused. An empty string passes.
    if (text.size() > static_cast<std::size_t>(CShoeEngine::kHands)) return false;
    for (const char c : text) {
        if (c != 'Z' && c != 'X' && c != 'H') return false;
    }
    return true;
}

// Takes "key=value\n" off the front of `text`; false when the next line is not that key.
bool TakeLine(std::string_view& text, std::string_view key, std::string_view& value) {
    const std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, newline);
    // With key "id", the line "id=" gives an empty value, while "identity=x" fails because the
    // character after the key is not '='.
    if (line.size() < key.size() + 1 || line.substr(0, key.size()) != key ||
        line[key.size()] != '=')
        return false;
    value = line.substr(key.size() + 1);
    text.remove_prefix(newline + 1);
    return true;
}

}  // namespace

std::string FormatShoeUndo(const ShoeUndo& undo) {
    std::string text(kFirstLine);
    text += "\nkind=";
    text += undo.kind == ShoeUndo::Kind::Clear ? "clear" : "paste";
    text += "\nbefore=" + undo.before + "\nstart=" + undo.start + "\nid=" + undo.id +
            "\nafter=" + undo.after + "\n";
    return text;
}

std::optional<ShoeUndo> ParseShoeUndo(std::string_view text) {
    // A text shorter than the first line plus its newline fails here too.
    if (text.substr(0, kFirstLine.size() + 1) != std::string(kFirstLine) + '\n')
        return std::nullopt;
    text.remove_prefix(kFirstLine.size() + 1);
    std::string_view kind, before, start, id, after;
    if (!TakeLine(text, "kind", kind) || !TakeLine(text, "before", before) ||
        !TakeLine(text, "start", start) || !TakeLine(text, "id", id) ||
        !TakeLine(text, "after", after) || !text.empty()) {
        return std::nullopt;
    }
    ShoeUndo undo;
    if (kind == "clear") {
        undo.kind = ShoeUndo::Kind::Clear;
    } else if (kind == "paste") {
        undo.kind = ShoeUndo::Kind::Paste;
    } else {
        return std::nullopt;
    }
    // An empty before would leave nothing to restore. An empty after is what a Clear leaves.
    if (!IsLetters(before) || before.empty() || !IsLetters(after)) return std::nullopt;
    // Start and id may be empty; otherwise they must have the history's formats.
    if (!(start.empty() || IsIsoTime(start)) || !(id.empty() || IsShoeId(id))) return std::nullopt;
    undo.before = before;
    undo.start = start;
    undo.id = id;
    undo.after = after;
    return undo;
}

FileResult WriteShoeUndo(const std::filesystem::path& path, const ShoeUndo& undo) {
    return WriteFileAtomically(path, FormatShoeUndo(undo));
}

std::optional<ShoeUndo> ReadShoeUndo(const std::filesystem::path& path) {
    std::string text;
    if (!ReadWholeFile(path, text) || text.size() > 4096) return std::nullopt;
    return ParseShoeUndo(text);
}
