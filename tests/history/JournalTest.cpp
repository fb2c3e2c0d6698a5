/*
 * Checks how a shoe journal is parsed, replayed and kept on disk. ParseJournal splits raw bytes
 * into the commands read and the length of the good prefix, and CurrentShoeCommands keeps only
 * what follows the last '/'. ApplyCommands replays commands on a CShoeEngine that has had
 * ResetShoe called. CShoeJournal opens a file for one owner, reads it back, appends to it and
 * rewrites it, and it sets aside a copy of a damaged file before cutting it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ShoeEngine.h"
#include "engine/Side.h"
#include "history/Journal.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ParseJournal, KeepsTheCommandsUpToTheFirstDamagedByte) {
    // Each case gives raw bytes, the commands that should survive, how many leading bytes count as
    // good, and whether damage is reported.
    struct Case {
        const char* name;
        std::string bytes;
        std::string commands;
        std::size_t goodBytes;
        bool damaged;
    };
    // Whitespace counts toward goodBytes but adds no command, so the third case has 7 good bytes
    // and commands ZZX. In the stray-byte case the good part stops at 2, so the ZZ after the q is
    // dropped as well.
    const Case cases[] = {
        {"empty", "", "", 0, false},
        {"clean", "ZZX-H/XZ", "ZZX-H/XZ", 8, false},
        {"whitespace is no damage", "ZZ\nX \r\n", "ZZX", 7, false},
        {"zeros at the end, as a crash leaves them", std::string("ZXH\0\0\0", 6), "ZXH", 3, true},
        {"a stray byte in the middle ends the good part", "ZXqZZ", "ZX", 2, true},
        {"lower case is not written by the program", "Zz", "Z", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JournalText text = ParseJournal(c.bytes);
        EXPECT_EQ(text.commands, c.commands);
        EXPECT_EQ(text.goodBytes, c.goodBytes);
        EXPECT_EQ(text.damaged, c.damaged);
    }
}

TEST(CurrentShoeCommands, AreThoseAfterTheLastClear) {
    EXPECT_EQ(CurrentShoeCommands("ZZX"), "ZZX");
    // In ZZ/X-/HZ the last '/' is at index 5, so only HZ remains; a trailing '/' leaves the empty
    // string.
    EXPECT_EQ(CurrentShoeCommands("ZZ/X-/HZ"), "HZ");
    EXPECT_EQ(CurrentShoeCommands("ZZ/"), "");
}

// The journal's commands rebuild exactly what the same commands did to the shoe, Back and
// refused hands included.
TEST(ApplyCommands, RebuildsTheShoeTheCommandsMade) {
    ShoeSettings settings;
    settings.m_nWinStopMoney =
        3;  // ends shoes early, so that refused hands and Back after the end occur
    const std::string script = "ZZXZXXZZXZZZXXZZZXZZ-ZXHZXZZZZXZ/XXZZH-ZZXZXZXZZZXXXZ--ZX";
    CShoeEngine direct(settings);
    direct.ResetShoe();
    std::string journal;
    // A hand or Back goes into the journal only when the engine accepts it, and '/' always goes
    // in, so the journal holds exactly the commands that took effect.
    for (const char c : script) {
        if (c == '-') {
            if (direct.Back()) journal += c;
        } else if (c == '/') {
            direct.ResetShoe();
            journal += c;
        } else if (direct.RecordHand(SideOfReplayLetter(c))) {
            journal += c;
        }
    }
    // If every command had been accepted, journal and script would be equal and the second replay
    // would prove nothing.
    ASSERT_NE(journal, script) << "the script should include refused hands";
    CShoeEngine rebuilt(settings);
    rebuilt.ResetShoe();
    ApplyCommands(rebuilt, journal);
    EXPECT_EQ(rebuilt, direct);
    CShoeEngine fromScript(settings);
    fromScript.ResetShoe();
    ApplyCommands(fromScript, script);
    EXPECT_EQ(fromScript, direct) << "refused hands in a replay change nothing either";
}

TEST(ShoeJournal, AppendsAreReadBackByTheNextOpen) {
    TempDir dir;
    {
        CShoeJournal journal;
        ASSERT_TRUE(journal.Open(dir / "j"));
        EXPECT_EQ(journal.Text().commands, "");
        ASSERT_TRUE(journal.Append("ZX"));
        ASSERT_TRUE(journal.Append("-"));
    }
    CShoeJournal journal;
    ASSERT_TRUE(journal.Open(dir / "j"));
    EXPECT_EQ(journal.Text().commands, "ZX-");
    ASSERT_TRUE(journal.Rewrite("H"));
    EXPECT_EQ(ReadBytes(dir / "j"), "H");
}

TEST(ShoeJournal, ADamagedJournalIsSetAsideWholeAndCutBackToItsLastWholeCommand) {
    TempDir dir;
    const std::string damaged("ZZX-H\0\0\x7f", 8);
    WriteBytes(dir / "j", damaged);
    CShoeJournal journal;
    ASSERT_TRUE(journal.Open(dir / "j"));
    // The first five bytes are whole commands; the zero bytes and the byte after them end the good
    // part.
    EXPECT_EQ(journal.Text().commands, "ZZX-H");
    ASSERT_FALSE(journal.DamagedCopy().empty());
    EXPECT_EQ(ReadBytes(journal.DamagedCopy()), damaged);
    EXPECT_EQ(journal.DamagedCopy().parent_path(), dir.path());
    ASSERT_TRUE(journal.Append("Z"));
    // Z follows directly after ZZX-H, which shows that Open cut the file back to its 5 good bytes
    // and did not append after the damage.
    EXPECT_EQ(ReadBytes(dir / "j"), "ZZX-HZ");
}

TEST(ShoeJournal, ASecondDamageDoesNotOverwriteTheFirstCopy) {
    TempDir dir;
    WriteBytes(dir / "j", "Z?");
    std::filesystem::path first;
    {
        CShoeJournal journal;
        ASSERT_TRUE(journal.Open(dir / "j"));
        first = journal.DamagedCopy();
    }
    WriteBytes(dir / "j", "X!");
    CShoeJournal journal;
    ASSERT_TRUE(journal.Open(dir / "j"));
    // Each damaged open writes its copy under a new name, so the earlier copy still holds Z?
    // afterwards.
    EXPECT_NE(journal.DamagedCopy(), first);
    EXPECT_EQ(ReadBytes(first), "Z?");
    EXPECT_EQ(ReadBytes(journal.DamagedCopy()), "X!");
}

TEST(ShoeJournal, IsHeldByOneOwnerAtATime) {
    TempDir dir;
    CShoeJournal first;
    ASSERT_TRUE(first.Open(dir / "j"));
    CShoeJournal second;
    const FileResult busy = second.Open(dir / "j");
    // The first journal is still open, so the second Open fails at once with EWOULDBLOCK instead
    // of waiting for it.
    EXPECT_EQ(busy.error, EWOULDBLOCK);
    EXPECT_FALSE(second.IsOpen());
}

}  // namespace
