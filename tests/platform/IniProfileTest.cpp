/*
 * Tests the INI profile functions against a real file in a temporary folder, then the IniProfile
 * text model on its own. Reads return the caller's default for any absent file, section or key,
 * and never create the file. Writes create the file, keep each key at its first place, and match
 * names without ASCII case or surrounding blanks. They refuse names and values that could not be
 * read back, and report paths that cannot be opened. The closing tests drive Parse, Set and Text
 * directly to check that lines nobody changed survive a round trip, and that written text parses
 * back to itself.
 */
#include "platform/IniProfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// Each test gets its own temporary folder; the file name is non-ASCII, so every test also
// exercises UTF-8 paths.
class IniProfileFile : public ::testing::Test {
protected:
    TempDir m_dir;
    // m_dir is declared before m_path, so it is constructed first and can be used in this
    // initializer.
    std::filesystem::path m_path = m_dir / "最优参数记录表_292_29.ini";

    // The fatal ASSERT only leaves this helper, so a caller continues after a failed write but the
    // test is still marked failed.
    void Write(std::string_view section, std::string_view key, std::string_view value) {
        const FileResult result = WriteProfileString(m_path, section, key, value);
        ASSERT_TRUE(result.ok()) << result.path << ": " << result.reason;
    }
    // The default "*" keeps an absent key apart from a present key with an empty value.
    std::string Read(std::string_view section, std::string_view key) {
        return ReadProfileString(m_path, section, key, "*");
    }
};

TEST_F(IniProfileFile, AbsentFileSectionOrKeyReadsAsTheDefault) {
    EXPECT_EQ(Read("Record", "1"), "*");
    EXPECT_FALSE(std::filesystem::exists(m_path)) << "a read never creates the file";

    WriteBytes(m_path, "[Record]\ncomment=\n1=row\n");
    EXPECT_EQ(Read("Other", "1"), "*");
    EXPECT_EQ(Read("Record", "2"), "*");
    EXPECT_EQ(Read("Record", "1"), "row");
    EXPECT_EQ(Read("Record", "comment"), "") << "an empty value is present, not absent";
}

TEST_F(IniProfileFile, WritingCreatesTheFileAndKeysKeepTheirFirstPlace) {
    Write("Record", "comment", "");
    Write("Record", "0", "heads");
    Write("Record", "1", "first");
    Write("Record", "2", "second");
    Write("Record", "1", "moved");  // a rewrite keeps the key where it was
    Write("Other", "x", "y");
    Write("Record", "3", "third");  // a new key goes to the end of its own section

    // A new section is appended after a blank line, and a new key in an earlier section goes
    // before that section's trailing blank line.
    EXPECT_EQ(ReadBytes(m_path),
              "[Record]\ncomment=\n0=heads\n1=moved\n2=second\n3=third\n\n[Other]\nx=y\n");
    EXPECT_EQ(IniProfile::Parse(ReadBytes(m_path)).Keys("Record"),
              (std::vector<std::string>{"comment", "0", "1", "2", "3"}));
    // Only the profile remains in the folder, so a write leaves no temporary or lock file behind.
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{m_path.filename().string()});
}

TEST_F(IniProfileFile, NamesMatchWithoutAsciiCaseOrSurroundingBlanks) {
    Write("Record", "WinStop", "1");
    // The second call finds the same key despite different case and blanks, so it replaces the
    // value and keeps the first spelling.
    Write("RECORD", " winstop ", "2");

    EXPECT_EQ(ReadBytes(m_path), "[Record]\nWinStop=2\n") << "one key, first spelling kept";
    EXPECT_EQ(Read("record", "WINSTOP"), "2");
    // Only ASCII letters fold: Ä and ä are different names.
    Write("Record", "Ä", "upper");
    EXPECT_EQ(Read("Record", "ä"), "*");
}

TEST_F(IniProfileFile, ChineseKeysTabsAndPercentSignsRoundTrip) {
    const std::string comment =
        "本次测试范围为：盈利点 29 ± 10 和 止损点 292 ± 10， 测试了 1次 1靴";
    const std::string heads = "盈利点\t止损点\t平均每靴赢\t收益率％\t开始输的次数";
    Write("Record", comment, "");
    Write("Record", "0", heads);
    Write("Record", "1", "29\t292\t1.25\t0.43\t0");
    // printf-style specifiers in names and values are stored literally.
    Write("Record", "%d %s", "100% of %d");

    EXPECT_EQ(Read("Record", comment), "");
    EXPECT_EQ(Read("Record", "0"), heads);
    EXPECT_EQ(Read("Record", "1"), "29\t292\t1.25\t0.43\t0");
    EXPECT_EQ(Read("Record", "%d %s"), "100% of %d");
    EXPECT_EQ(ReadBytes(m_path), "[Record]\n" + comment + "=\n0=" + heads +
                                     "\n1=29\t292\t1.25\t0.43\t0\n%d %s=100% of %d\n");
}

TEST_F(IniProfileFile, ValuesTheReaderWouldAlterAreQuotedAndReadBackExactly) {
    // Written bare, each of these would be trimmed, unquoted, split at '=' or taken for a section
    // or comment line when read.
    const std::string values[] = {
        " leading blank", "trailing tab\t",  "\"quoted\"",      "'single'", "\"",
        "a=b=c",          "[not a section]", "; not a comment", "",         "\t"};
    // The same key is rewritten each round, so replacing an earlier quoted value is covered too.
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        Write("Record", "v", value);
        EXPECT_EQ(Read("Record", "v"), value);
    }
}

TEST_F(IniProfileFile, NamesAndValuesThatCannotBeReadBackAreRefused) {
    Write("Record", "1", "kept");
    // The file is captured so that each refused write can be shown to change nothing.
    const std::string before = ReadBytes(m_path);
    // The key " " counts as empty because blanks around names are dropped, and the CR LF value
    // would start a new section on the next read.
    const struct {
        const char* name;
        std::string section, key, value;
    } cases[] = {
        {"key with '='", "Record", "a=b", "v"},
        {"key with a line break", "Record", "a\nb", "v"},
        {"key that opens a section", "Record", "[x", "v"},
        {"key that opens a comment", "Record", ";x", "v"},
        {"empty key", "Record", " ", "v"},
        {"section with ']'", "a]b", "k", "v"},
        {"empty section", "", "k", "v"},
        {"value with a line break", "Record", "1", "x\r\n[Evil]"},
        {"value with NUL", "Record", "1", std::string("x\0y", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileResult result = WriteProfileString(m_path, c.section, c.key, c.value);
        // Every refused write reports EINVAL with a non-empty reason.
        EXPECT_EQ(result.error, EINVAL);
        EXPECT_FALSE(result.reason.empty());
        EXPECT_EQ(ReadBytes(m_path), before);
    }
}

TEST_F(IniProfileFile, BufferSizeCutsTheResultLikeAWindowsProfileRead) {
    Write("Record", "row", "29\t292\t1.25\t0.43\t0");
    Write("Record", "cjk", "盈利点");
    Write("Record", "emoji", "a😀b");  // 😀 is two UTF-16 characters
    // The size counts UTF-16 units including a terminator, so at most size-1 come back. Size 5
    // gives four characters, "29\t2", and sizes 1 and 0 give nothing. The emoji is a surrogate
    // pair, so size 3 leaves room for "a" and half the pair, which is dropped, while size 4 fits
    // it.
    const struct {
        const char* key;
        std::size_t size;
        std::string expected;
    } cases[] = {
        {"row", 50, "29\t292\t1.25\t0.43\t0"},
        {"row", 5, "29\t2"},
        {"row", 1, ""},
        {"row", 0, ""},
        {"cjk", 3, "盈利"},
        {"emoji", 3, "a"},
        {"emoji", 4, "a😀"},
        {"absent", 3, "**"},  // the default is cut the same way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + std::to_string(c.size));
        // The five-character default is cut too: size 3 leaves "**".
        EXPECT_EQ(ReadProfileString(m_path, "Record", c.key, "*****", c.size), c.expected);
    }
}

TEST_F(IniProfileFile, AFileThatCannotBeReadIsReportedNotOverwritten) {
    const auto folder = m_dir / "folder.ini";
    std::filesystem::create_directory(folder);
    const auto loop = m_dir / "loop.ini";  // a link to itself: present, but every open fails
    // The relative target resolves inside m_dir to the link itself.
    std::filesystem::create_symlink("loop.ini", loop);
    const struct {
        const char* name;
        std::filesystem::path path;
        int error;
    } cases[] = {
        {"a folder in the file's place", folder, EISDIR},
        {"a link that leads nowhere", loop, ELOOP},
        {"a folder that does not exist", m_dir / "missing" / "ranking.ini", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileResult result = WriteProfileString(c.path, "Record", "0", "x");
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.path, c.path.string());
        // A read of the same path falls back to the default instead of failing.
        EXPECT_EQ(ReadProfileString(c.path, "Record", "0", "*"), "*");
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
    // No temporary or lock file is left and nothing new is created.
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"folder.ini", "loop.ini"}));
}

// Get trims names and ignores their case, unquotes values, takes the first of duplicate keys, and
// skips lines without '=' and keys before any section.
TEST(IniProfile, ParseWriteParseKeepsWhatItDidNotChange) {
    const std::string text =
        "\xEF\xBB\xBF; written by hand\r\n"
        "loose=before any section\r\n"
        "[Record]\r\n"
        "  Key One  =  spaced value  \r\n"
        "quoted=\"  kept  \"\r\n"
        "dup=first\r\n"
        "dup=second\r\n"
        "no equals sign\r\n"
        "; comment\r\n"
        "\r\n"
        "[ Other ]\r\n"
        "x=1\r\n";
    IniProfile profile = IniProfile::Parse(text);
    const auto check = [](const IniProfile& p) {
        EXPECT_EQ(p.Get("Record", "key one"), "spaced value");
        EXPECT_EQ(p.Get("Record", "quoted"), "  kept  ");
        EXPECT_EQ(p.Get("Record", "dup"), "first");
        EXPECT_EQ(p.Get("Record", "no equals sign"), std::nullopt);
        EXPECT_EQ(p.Get("Record", "loose"), std::nullopt);
        EXPECT_EQ(p.Get("other", "x"), "1");
    };
    check(profile);

    // The first three bytes are the UTF-8 byte order mark, which Text drops along with every CR.
    std::string plain = text.substr(3);  // without the byte order mark and the CRs
    std::erase(plain, '\r');
    EXPECT_EQ(profile.Text(), plain);
    check(IniProfile::Parse(profile.Text()));

    // Set replaces only the first "dup". It puts a new key after the section's last line, here the
    // comment, ahead of the blank line. A new section goes at the end after a blank line.
    ASSERT_TRUE(profile.Set("Record", "dup", "third"));
    ASSERT_TRUE(profile.Set("Record", "new", "after the comment"));
    ASSERT_TRUE(profile.Set("Third", "k", "v"));
    EXPECT_EQ(profile.Text(),
              "; written by hand\n"
              "loose=before any section\n"
              "[Record]\n"
              "  Key One  =  spaced value  \n"
              "quoted=\"  kept  \"\n"
              "dup=third\n"
              "dup=second\n"
              "no equals sign\n"
              "; comment\n"
              "new=after the comment\n"
              "\n"
              "[ Other ]\n"
              "x=1\n"
              "\n"
              "[Third]\n"
              "k=v\n");
    const IniProfile again = IniProfile::Parse(profile.Text());
    EXPECT_EQ(again.Get("Record", "dup"), "third");
    EXPECT_EQ(again.Get("Record", "new"), "after the comment");
    EXPECT_EQ(again.Get("Third", "k"), "v");
    // Output is stable: reparsing written text and writing it again gives the same bytes.
    EXPECT_EQ(again.Text(), profile.Text());
}

// Found by fuzzing: a line ending in several CRs, or a doubled byte order mark, read back
// differently once written out.
TEST(IniProfileText, WrittenTextReadsBackTheSame) {
    // One Parse and Text pass must reach a fixed point, so a second pass over the written text
    // changes nothing.
    for (const char* text : {"[a]\r\nk \r\r\n", "[a]\nk=v\r\r\r", "[a]\nk=a\rb\n", "\r\n\r\r\n[a]",
                             "\xEF\xBB\xBF\xEF\xBB\xBF; c\n"}) {
        SCOPED_TRACE(text);
        const std::string written = IniProfile::Parse(text).Text();
        EXPECT_EQ(IniProfile::Parse(written).Text(), written);
    }
}

}  // namespace
