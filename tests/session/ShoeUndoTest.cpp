/*
 * Checks the stored record of one shoe change that can be undone. A written record reads back
 * equal, and a missing file reads as no undo. Each kind of damage to the formatted text makes
 * parsing fail; the damage is applied to FormatShoeUndo's own output.
 */
#include <gtest/gtest.h>

#include <string>

#include "session/ShoeUndo.h"
#include "tests/support/TempDir.h"

namespace {

// A paste record with every field filled; it is the base for both the round trip and the damaged
// copies.
ShoeUndo Sample() {
    return {ShoeUndo::Kind::Paste, "ZXZH", "2026-03-01T21:07:45+08:00", "00c0ffee12345678", "XX"};
}

TEST(ShoeUndo, IsWrittenAndReadBack) {
    TempDir dir;
    // The second record has empty text in its last three fields, so empty fields must round-trip
    // too; both records are written to the same file, the second over the first.
    for (const ShoeUndo& undo : {Sample(), ShoeUndo{ShoeUndo::Kind::Clear, "Z", "", "", ""}}) {
        ASSERT_TRUE(WriteShoeUndo(dir / "u", undo));
        EXPECT_EQ(ReadShoeUndo(dir / "u"), undo);
    }
    EXPECT_FALSE(ReadShoeUndo(dir / "missing"));
}

TEST(ShoeUndo, ADamagedFileIsNoUndo) {
    const std::string good = FormatShoeUndo(Sample());
    const auto replaced = [&good](std::string_view from, std::string_view to) {
        std::string text = good;
        // Each `from` must occur in the formatted text: on a miss, find gives npos and replace
        // throws out_of_range.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    for (const std::string& text : {
             good.substr(0, good.size() - 1),         // cut short
             good + "x\n",                            // a line too many
             replaced("kind=paste", "kind=undo"),     // an unknown change
             replaced("before=ZXZH", "before=ZQ"),    // not a shoe
             replaced("before=ZXZH", "before="),      // no shoe to bring back
             replaced("start=2026", "start=20x6"),    // not a time
             replaced("id=00c0ffee", "id=00c0ffeg"),  // not an identity
             replaced("nuv shoe undo 1", "nuv shoe undo 2"),
             std::string(),
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseShoeUndo(text));
    }
}

}  // namespace
