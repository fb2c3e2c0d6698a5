/*
 * Tests the shoe history file: local time stamps with their offset, formatting and parsing of one
 * CSV row, reading a whole file that has bad and half-written lines, merging rows of the same
 * shoe, appending rows while repairing a damaged tail, reading the last row, and building a row
 * from a finished shoe. SampleRow gives the row most tests start from, and ScopedTimeZone lets the
 * time test set TZ per case and restore it afterwards. Each test that touches files gets its own
 * TempDir, so no file state carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ShoeEngine.h"
#include "history/ShoeHistory.h"
#include "tests/support/TempDir.h"

namespace {

// Sets TZ while it lives.
class ScopedTimeZone {
public:
    // Saves the old TZ only when one is set, so the destructor can tell "unset" apart from
    // "empty". tzset makes the C library reread TZ; without it, local time would stay in the old
    // zone.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = ::getenv("TZ")) m_saved = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Either restores the saved zone or removes TZ entirely. It then calls tzset again so that
    // later tests see the process's original zone.
    ~ScopedTimeZone() {
        m_saved ? ::setenv("TZ", m_saved->c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }

private:
    // An empty optional means TZ was not set when the object was made.
    std::optional<std::string> m_saved;
};

// Replaces only the first occurrence of `from`. If `from` is missing, the calling test fails, so a
// mutation that did nothing can't pass as a refused line.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The non-default win-stop settings show up in the formatted line, which checks that settings are
// written out rather than assumed.
HistoryRow SampleRow() {
    HistoryRow row;
    row.start = "2026-03-01T21:07:45+08:00";
    row.end = "2026-03-01T22:10:03+08:00";
    row.hands = "ZZXHZXZZ";
    row.settings.m_nWinStopMoney = 31;
    row.settings.m_nAfterWinStop = 2;
    row.score = -7;
    row.yield = -12;
    row.cycles = 1;
    row.yuan = 0;
    row.id = "00c0ffee12345678";
    return row;
}

TEST(IsoLocalTime, GivesLocalTimeWithTheOffsetInExtendedForm) {
    struct Case {
        // POSIX offsets count west as positive, so "CST-8" is eight hours east (+08:00) and
        // "NST+3:30" gives -03:30. The last case also checks minutes in the offset.
        const char* zone;  // POSIX zone strings: no time-zone database needed
        const char* text;
    };
    const std::time_t t = 1772370465;  // 2026-03-01 13:07:45 UTC
    for (const Case& c :
         {Case{"UTC0", "2026-03-01T13:07:45+00:00"}, Case{"CST-8", "2026-03-01T21:07:45+08:00"},
          Case{"NST+3:30", "2026-03-01T09:37:45-03:30"}}) {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(IsoLocalTime(t), c.text);
    }
}

TEST(HistoryRow, IsWrittenAsOneLineAndReadBack) {
    const HistoryRow row = SampleRow();
    const std::string line = FormatHistoryRow(row);
    EXPECT_EQ(line,
              "2026-03-01T21:07:45+08:00,2026-03-01T22:10:03+08:00,ZZXHZXZZ,200,20000,31,292,4,9,"
              "40,2,-7,-12,1,0,00c0ffee12345678");
    EXPECT_EQ(ParseHistoryRow(line), row);
    // An empty start must survive a round trip; it is written as an empty first field.
    HistoryRow unknownStart = row;
    unknownStart.start.clear();
    EXPECT_EQ(ParseHistoryRow(FormatHistoryRow(unknownStart)), unknownStart);
    // Rows of old versions have no identity column.
    HistoryRow old = row;
    old.id.clear();
    // Cutting the last comma-separated field gives the row form without an identity, which must
    // parse with an empty id.
    EXPECT_EQ(ParseHistoryRow(line.substr(0, line.rfind(','))), old);
}

TEST(HistoryRow, ALineThatIsNoRowIsRefused) {
    const std::string good = FormatHistoryRow(SampleRow());
    for (const std::string& line : {
             // Each entry breaks one rule of a row: a field count, a time part, a hand letter, a
             // range, a number width or the identity's form. The two header lines must not read as
             // rows either.
             good.substr(0, good.size() - 2),                        // cut short
             good + ",5",                                            // a field too many
             std::string("x") + good,                                // a start that is no time
             std::string(",,ZZ,200,20000,29,292,4,9,40,0,0,0,0,0"),  // no end
             good.substr(0, 52) + "Q" + good.substr(53),             // a hand that is no letter
             std::string(kHistoryHeader), std::string(kHistoryHeaderWithoutId),
             Replaced(good, "2026-03-01T21:07:45", "2026-13-01T21:07:45"),  // month 13
             Replaced(good, "T21:07:45+08:00", "T21:07:45+8:00"),           // short offset
             Replaced(good, "T22:10:03", "T22:61:03"),                      // minute 61
             Replaced(good, ",-7,-12,", ",99999,-12,"),                     // score past the stakes
             Replaced(good, ",-7,-12,", ",-7,101,"),                        // yield over 100%
             Replaced(good, ",-7,-12,", ",-7,-12x,"),                       // not a number
             Replaced(good, ",200,20000,", ",200,99999999999,"),            // past 32 bits
             Replaced(good, "00c0ffee12345678", "00CCD64B3D68FEB3"),        // identity not as made
             Replaced(good, "00c0ffee12345678", "00c0ffee"),                // identity cut short
             Replaced(good, ",0,00c0", ",99999999999999999999,00c0"),       // yuan past 64 bits
             std::string(20 << 20, ','),  // a long line of commas: refused without splitting it all
         }) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ParseHistoryRow(line));
    }
}

TEST(ParseHistory, IgnoresAHalfWrittenLastRowAndCountsBadLines) {
    const std::string row = FormatHistoryRow(SampleRow());
    const std::string text =
        std::string(kHistoryHeader) + "\n" + row + "\nnot a row\n" + row + "\n" + row.substr(0, 30);
    const HistoryText history = ParseHistory(text);
    EXPECT_EQ(history.rows.size(), 2u);
    EXPECT_EQ(history.badLines, 1);
    EXPECT_TRUE(history.halfRow);
    // A whole row that only lacks its newline is a row.
    const HistoryText whole = ParseHistory(std::string(kHistoryHeader) + "\n" + row);
    EXPECT_EQ(whole.rows.size(), 1u);
    EXPECT_FALSE(whole.halfRow);
}

TEST(HistoryShoes, ShoesWithinOneSecondAreShoesOfTheirOwn) {
    // Three rows that are identical except for their NewShoeId identities stay three shoes, even
    // though their start times match. A fourth row with shoe 2's id replaces it, and the merged
    // shoe then comes last, with the longer hands.
    std::vector<HistoryRow> rows(3, SampleRow());
    for (HistoryRow& row : rows) row.id = NewShoeId();
    EXPECT_EQ(HistoryShoes(rows).size(), 3u);
    rows.push_back(rows[1]);  // shoe 2 written again
    rows.back().hands += "Z";
    const auto shoes = HistoryShoes(rows);
    ASSERT_EQ(shoes.size(), 3u);
    EXPECT_EQ(shoes[2].hands, rows[1].hands + "Z");
}

TEST(HistoryShoes, ALaterRowOfTheSameShoeReplacesTheEarlierOne) {
    // Rows of old versions, without an identity: told apart by their start time.
    HistoryRow first = SampleRow();
    first.id.clear();
    HistoryRow reopened = first;  // Back after the end, then ended again
    reopened.hands += "X";
    HistoryRow other = first;
    other.start = "2026-03-02T10:00:00+08:00";
    HistoryRow unknownA = first, unknownB = first;
    unknownA.start.clear();
    unknownB.start.clear();
    unknownB.hands = "XX";
    // Without identities, rows match by start time. reopened replaces first and appears where
    // reopened stands in the input order. The two rows with empty starts never match each other
    // and stay separate shoes.
    const auto shoes = HistoryShoes({first, other, unknownA, reopened, unknownB});
    ASSERT_EQ(shoes.size(), 4u);
    EXPECT_EQ(shoes[0], other);
    EXPECT_EQ(shoes[1], unknownA);
    EXPECT_EQ(shoes[2], reopened);
    EXPECT_EQ(shoes[3], unknownB);
}

TEST(AppendHistoryRow, StartsANewFileWithTheHeader) {
    TempDir dir;
    const HistoryRow row = SampleRow();
    // The first append creates the file with the header; the second adds only the row.
    ASSERT_TRUE(AppendHistoryRow(dir / "h.csv", row));
    ASSERT_TRUE(AppendHistoryRow(dir / "h.csv", row));
    const std::string line = FormatHistoryRow(row);
    EXPECT_EQ(ReadBytes(dir / "h.csv"),
              std::string(kHistoryHeader) + "\n" + line + "\n" + line + "\n");
}

TEST(AppendHistoryRow, KeepsARowWithoutItsNewlineAndCopiesAsideWhatItCuts) {
    const HistoryRow row = SampleRow();
    const std::string header = std::string(kHistoryHeader) + "\n";
    const std::string line = FormatHistoryRow(row) + "\n";
    const std::string oldHeader = std::string(kHistoryHeaderWithoutId) + "\n";
    const std::string oldLine = line.substr(0, line.rfind(',')) + "\n";
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        bool copiedAside;
    };
    // copiedAside marks the cases where bytes are cut from the file, and then the original file
    // must be saved beside it. A whole row that lacks only its newline is completed instead. An
    // old header is swapped for the new one, while old rows are kept as they are.
    const Case cases[] = {
        {"half a row after whole ones", header + line + line.substr(0, 20), header + line + line,
         true},
        {"half the header", header.substr(0, 10), header + line, true},
        {"a row without its newline", header + line.substr(0, line.size() - 1),
         header + line + line, false},
        {"the only row, without its newline, no header", line.substr(0, line.size() - 1),
         line + line, false},
        {"a long line of garbage", header + line + std::string(100000, ','), header + line + line,
         true},
        {"a file of old versions gets the new header", oldHeader + oldLine, header + oldLine + line,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(dir / "h.csv", c.before);
        ASSERT_TRUE(AppendHistoryRow(dir / "h.csv", row));
        const std::string text = ReadBytes(dir / "h.csv");
        EXPECT_EQ(text, c.after);
        const HistoryText history = ParseHistory(text);
        EXPECT_FALSE(history.halfRow);
        EXPECT_EQ(history.badLines, 0);
        const std::vector<std::string> names = dir.Names();
        // When bytes were cut, the second name must be the saved copy, and its content must equal
        // the file before the append.
        ASSERT_EQ(names.size(), c.copiedAside ? 2u : 1u);
        if (c.copiedAside) {
            EXPECT_EQ(names[1].substr(0, 14), "h.csv.damaged-");
            EXPECT_TRUE(ReadBytes(dir / names[1]) == c.before) << "the copy differs";
        }
    }
}

TEST(LastHistoryRow, ReadsTheLastRowFromTheEnd) {
    TempDir dir;
    // A file that does not exist gives no row.
    EXPECT_FALSE(LastHistoryRow(dir / "h.csv"));
    HistoryRow row = SampleRow();
    ASSERT_TRUE(AppendHistoryRow(dir / "h.csv", row));
    row.hands = "XX";
    ASSERT_TRUE(AppendHistoryRow(dir / "h.csv", row));
    EXPECT_EQ(LastHistoryRow(dir / "h.csv"), row);
    WriteBytes(dir / "h.csv", ReadBytes(dir / "h.csv") + "half a ro");
    // A half-written last line gives no row, rather than the whole row before it.
    EXPECT_FALSE(LastHistoryRow(dir / "h.csv"));
}

TEST(RowOfShoe, TakesTheFiguresTheWindowShows) {
    ShoeSettings settings;
    settings.m_nWinStopMoney = 3;
    CShoeEngine shoe(settings);
    shoe.ResetShoe();
    // Twelve banker hands under a win stop of 3 end the shoe with a positive score, so every
    // figure in the row is non-trivial.
    shoe.Replay("ZZZZZZZZZZZZ");
    ASSERT_TRUE(shoe.IsShoeOver());
    ASSERT_GT(shoe.m_nScore, 0);
    const HistoryRow row = RowOfShoe(shoe, "s", "e");
    EXPECT_EQ(row.hands, shoe.ResultLetters(shoe.m_nHandCount));
    EXPECT_EQ(row.settings, settings);
    EXPECT_EQ(row.score, shoe.m_nScore);
    EXPECT_EQ(row.yield, shoe.m_nYield);
    EXPECT_EQ(row.cycles, shoe.m_nWinCycles);
    // yuan must equal score times the base unit, less the shoe's commission.
    EXPECT_EQ(row.yuan, shoe.m_nScore * shoe.BaseUnit() - shoe.ComputeCommission());
}

}  // namespace
