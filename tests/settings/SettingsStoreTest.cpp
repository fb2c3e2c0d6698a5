/*
 * Tests the settings store, which keeps eight shoe settings and a version as values of one key in
 * a registry-export style text hive under the user's config folder. Each test writes hive text
 * through the TempConfigHome fixture, calls the load, read, write, peek, extra-value or
 * key-deletion functions, and then compares the file's exact text, inode or modification time,
 * what was printed, and the values read. A key whose version is not 312 is rebuilt; a current key
 * only gets its missing values added, and values longer than four bytes are replaced. Hives that
 * cannot be parsed are moved aside; hives that cannot be read are reported and left as they are.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include "settings/SettingsStore.h"
#include "tests/support/TempConfigHome.h"

namespace {

namespace fs = std::filesystem;

// Header line that starts every hive file, followed by a blank line; Hive puts it in front of each
// body.
constexpr std::string_view kHead = "Windows Registry Editor Version 5.00\n\n";

// The key as a first start leaves it: nine REG_DWORDs in the order of reading.
constexpr std::string_view kFreshKey =
    "[HKEY_CURRENT_USER\\Darozova]\n"
    "\"Version\"=dword:00000138\n"
    "\"XXLimitMoney\"=dword:000000c8\n"
    "\"SXLimitMoney\"=dword:00004e20\n"
    "\"WinStopMoney\"=dword:0000001d\n"
    "\"LossStopMoney\"=dword:00000124\n"
    "\"WinStopNum\"=dword:00000004\n"
    "\"Dangerous1\"=dword:00000009\n"
    "\"Dangerous2\"=dword:00000028\n"
    "\"AfterWinStop\"=dword:00000000\n"
    "\n";

// Builds a whole file's text from key blocks; as the expected texts show, each block ends with an
// empty line.
std::string Hive(std::string_view body) {
    return std::string(kHead) + std::string(body);
}

// A key at version 312 holding `lines` after "Version".
std::string Current(std::string_view lines) {
    // Each of `lines` must end in a newline; the extra newline is the blank line that closes the
    // key.
    return Hive("[HKEY_CURRENT_USER\\Darozova]\n\"Version\"=dword:00000138\n" + std::string(lines) +
                "\n");
}

// SetUp fails the test at once unless the hive path resolves to the fixture's temporary file, so
// no test reads or writes a hive outside the temporary config home.
class SettingsStoreTest : public testing::Test, protected TempConfigHome {
protected:
    void SetUp() override { ASSERT_EQ(CRegistryHive::UserHivePath(), File()); }
};

// All eight members are set negative, so a member that a load leaves unset shows up as a mismatch
// against the expected settings.
ShoeSettings Garbage() {
    return {-7, -7, -7, -7, -7, -7, -7, -7};
}

// A first start prints "Key not found." twice, fills the defaults, and writes the nine values in
// the order of kFreshKey.
TEST_F(SettingsStoreTest, FirstStartWritesTheDefaults) {
    ShoeSettings settings = Garbage();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(LoadSettings(settings).ok());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Key not found.\nKey not found.\n");
    EXPECT_EQ(settings, ShoeSettings{});
    EXPECT_EQ(HiveText(), Hive(kFreshKey));
}

// Each case writes `before`, loads into Garbage, and checks the printed lines, the settings, the
// file afterwards, and that a read-only peek gives the same settings.
TEST_F(SettingsStoreTest, StartFromEachKindOfStoredKey) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        ShoeSettings settings;
        const char* printed;
    };
    const std::string tuned =
        "\"XXLimitMoney\"=dword:00000064\n\"SXLimitMoney\"=dword:00002710\n"
        "\"WinStopMoney\"=dword:00000032\n\"LossStopMoney\"=dword:000000c8\n"
        "\"WinStopNum\"=dword:00000003\n\"Dangerous1\"=dword:00000008\n";
    // In the short-values case, hex:05,01 is read with its first byte lowest, as 5 + 1 × 256 =
    // 261, and "a" is read as its byte 97; both are kept as stored. In the negative case, dwords
    // are read as signed 32-bit numbers, so 80000000 is INT32_MIN and fffffed4 is -300. Only the
    // cases that rebuild the key print anything, apart from the obsolete-keys case, which prints
    // nothing.
    const Case cases[] = {
        {"version 311: the key is rebuilt and the tuned win-stop is lost",
         Hive("[HKEY_CURRENT_USER\\Darozova]\n\"Version\"=dword:00000137\n"
              "\"WinStopMoney\"=dword:00000032\n\n"),
         Hive(kFreshKey), ShoeSettings{}, "Key not found.\nKey not found.\n"},
        {"version missing from an existing key: rebuilt",
         Hive("[HKEY_CURRENT_USER\\Darozova]\n\"WinStopMoney\"=dword:00000032\n\n"),
         Hive(kFreshKey), ShoeSettings{}, "Key not found.\nKey not found.\n"},
        {"obsolete keys two levels deep go entirely; other keys stay",
         Hive("[HKEY_CURRENT_USER\\Vevududu]\n\"a\"=dword:00000001\n\n"
              "[HKEY_CURRENT_USER\\Vevududu\\One]\n\n"
              "[HKEY_CURRENT_USER\\Vevududu\\One\\Two]\n\"b\"=\"deep\"\n\n"
              "[HKEY_CURRENT_USER\\Vevududu\\Other]\n\n"
              "[HKEY_CURRENT_USER\\Devevivu]\n\n"
              "[HKEY_CURRENT_USER\\Devevivu\\X]\n\n"
              "[HKEY_CURRENT_USER\\Devevivu\\X\\Y]\n\n"
              "[HKEY_CURRENT_USER\\DevevivuKeep]\n\"k\"=dword:00000001\n\n"
              "[HKEY_CURRENT_USER\\Darozova]\n\"Version\"=dword:00000005\n\n"
              "[HKEY_CURRENT_USER\\Darozova\\Stale]\n\n"),
         Hive("[HKEY_CURRENT_USER\\DevevivuKeep]\n\"k\"=dword:00000001\n\n" +
              std::string(kFreshKey)),
         ShoeSettings{}, ""},
        {"version 312 with only Dangerous2 missing: only that is added",
         Current(tuned + "\"AfterWinStop\"=dword:00000002\n"),
         Current(tuned + "\"AfterWinStop\"=dword:00000002\n\"Dangerous2\"=dword:00000028\n"),
         ShoeSettings{100, 10000, 50, 200, 3, 8, 40, 2}, ""},
        {"a string of more than 4 bytes is replaced in place by the default",
         Current("\"LossStopMoney\"=\"abcd\"\n\"WinStopMoney\"=dword:00000007\n"),
         Current("\"LossStopMoney\"=dword:00000124\n\"WinStopMoney\"=dword:00000007\n"
                 "\"XXLimitMoney\"=dword:000000c8\n\"SXLimitMoney\"=dword:00004e20\n"
                 "\"WinStopNum\"=dword:00000004\n\"Dangerous1\"=dword:00000009\n"
                 "\"Dangerous2\"=dword:00000028\n\"AfterWinStop\"=dword:00000000\n"),
         ShoeSettings{200, 20000, 7, 292, 4, 9, 40, 0}, ""},
        {"short values and values of other types are read as their bytes and kept",
         Current(tuned + "\"WinStopNum\"=hex:05,01\n\"Dangerous2\"=\"a\"\n"
                         "\"AfterWinStop\"=hex(0):\n"),
         Current(tuned + "\"WinStopNum\"=hex:05,01\n\"Dangerous2\"=\"a\"\n"
                         "\"AfterWinStop\"=hex(0):\n"),
         ShoeSettings{100, 10000, 50, 200, 261, 8, 'a', 0}, ""},
        {"stored negative numbers come back negative",
         Current("\"XXLimitMoney\"=dword:80000000\n\"SXLimitMoney\"=dword:7fffffff\n"
                 "\"WinStopMoney\"=dword:ffffffff\n\"LossStopMoney\"=dword:fffffed4\n"
                 "\"WinStopNum\"=dword:00000000\n\"Dangerous1\"=dword:00000000\n"
                 "\"Dangerous2\"=dword:00000000\n\"AfterWinStop\"=dword:00000000\n"),
         Current("\"XXLimitMoney\"=dword:80000000\n\"SXLimitMoney\"=dword:7fffffff\n"
                 "\"WinStopMoney\"=dword:ffffffff\n\"LossStopMoney\"=dword:fffffed4\n"
                 "\"WinStopNum\"=dword:00000000\n\"Dangerous1\"=dword:00000000\n"
                 "\"Dangerous2\"=dword:00000000\n\"AfterWinStop\"=dword:00000000\n"),
         ShoeSettings{std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max(), -1, -300, 0, 0, 0, 0},
         ""},
    };
    // Every case rewrites the same fixture file from scratch, so no case depends on the one before
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHive(c.before);
        ShoeSettings settings = Garbage();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(LoadSettings(settings).ok());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(settings, c.settings);
        EXPECT_EQ(HiveText(), c.after);
        // What was loaded is what the next start loads, read only.
        EXPECT_EQ(PeekUserSettings(), c.settings);
    }
}

// WriteSetting truncates toward zero, saturates to a 64-bit integer and keeps the low 32 bits.
// ReadSetting gives those bits back unsigned, unlike LoadSettings, which reads them signed. For
// example, -2.9 truncates to -2 and is stored as fffffffe, which reads back as 4294967294.
// Likewise 4294967303 keeps only its low bits, 7, and NaN and -inf both store 0.
TEST_F(SettingsStoreTest, WriteKeepsTheLow32BitsOfTheTruncatedValue) {
    struct Case {
        double value;
        const char* stored;
        double readBack;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {29.0, "0000001d", 29.0},
        {2.9, "00000002", 2.0},
        {-2.9, "fffffffe", 4294967294.0},
        {-1.0, "ffffffff", 4294967295.0},
        {-0.5, "00000000", 0.0},
        {4294967296.0 + 7, "00000007", 7.0},
        {-2147483648.0, "80000000", 2147483648.0},
        {std::nan(""), "00000000", 0.0},
        {1e300, "ffffffff", 4294967295.0},  // saturates at the largest 64-bit integer
        {-inf, "00000000", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // With the hive empty at the start, each write leaves exactly one key holding this one
        // value, overwritten from case to case.
        WriteSetting("WinStopMoney", c.value);
        EXPECT_EQ(HiveText(), Hive("[HKEY_CURRENT_USER\\Darozova]\n\"WinStopMoney\"=dword:" +
                                   std::string(c.stored) + "\n\n"));
        // The default 5.0 never shows here, because a 4-byte value is always present.
        EXPECT_EQ(ReadSetting("WinStopMoney", 5.0), c.readBack);
    }
}

// ReadSetting keeps any stored value of at most four bytes and reads it as its bytes, whatever its
// type. A longer value or a missing one gives the default, which is then stored as a dword, so 42
// is stored as 0000002a.
TEST_F(SettingsStoreTest, ReadFallsBackToTheDefaultAndStoresIt) {
    struct Case {
        const char* name;
        const char* stored;  // the value's line, or "" for no value
        double result;
        const char* after;  // the value's line afterwards
    };
    const Case cases[] = {
        {"a dword", "\"V\"=dword:00000138", 312.0, "\"V\"=dword:00000138"},
        {"two bytes", "\"V\"=hex:05,01", 261.0, "\"V\"=hex:05,01"},
        {"no bytes", "\"V\"=hex:", 0.0, "\"V\"=hex:"},
        {"a short string", "\"V\"=\"a\"", 97.0, "\"V\"=\"a\""},
        {"eight bytes", "\"V\"=hex(b):01,00,00,00,00,00,00,00", 42.0, "\"V\"=dword:0000002a"},
        {"a longer string", "\"V\"=\"abc\"", 42.0, "\"V\"=dword:0000002a"},
        {"missing", "", 42.0, "\"V\"=dword:0000002a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty `stored` leaves the key present with no value line.
        const std::string lines = *c.stored ? std::string(c.stored) + "\n" : "";
        WriteHive(Hive("[HKEY_CURRENT_USER\\Darozova]\n" + lines + "\n"));
        EXPECT_EQ(ReadSetting("V", 42.0), c.result);
        EXPECT_EQ(HiveText(),
                  Hive("[HKEY_CURRENT_USER\\Darozova]\n" + std::string(c.after) + "\n\n"));
    }
    // With no file at all, the default is returned, and a hive holding just the key and that value
    // is created.
    fs::remove(File());
    EXPECT_EQ(ReadSetting("V", 42.0), 42.0);
    EXPECT_EQ(HiveText(), Hive("[HKEY_CURRENT_USER\\Darozova]\n\"V\"=dword:0000002a\n\n"));
}

// Round trip of negative members, INT32_MIN included, through WriteSetting and a later
// LoadSettings, which reads each dword back signed.
TEST_F(SettingsStoreTest, NegativeSettingsSurviveARestart) {
    ShoeSettings saved{-1, 20000, std::numeric_limits<std::int32_t>::min(), -292, 4, 9, 40, 2};
    ShoeSettings loaded;
    // This first load creates the current key with its version, so the second load does not
    // rebuild the key and drop what was written; its output is ignored.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(LoadSettings(loaded).ok());
    testing::internal::GetCapturedStdout();
    // As the configuration dialog saves them: each member as a double.
    WriteSetting("XXLimitMoney", saved.m_nXXLimitMoney);
    WriteSetting("SXLimitMoney", saved.m_nSXLimitMoney);
    WriteSetting("WinStopMoney", saved.m_nWinStopMoney);
    WriteSetting("LossStopMoney", saved.m_nLossStopMoney);
    WriteSetting("WinStopNum", saved.m_nWinStopNum);
    WriteSetting("Dangerous1", saved.m_nDangerous1);
    WriteSetting("Dangerous2", saved.m_nDangerous2);
    WriteSetting("AfterWinStop", saved.m_nAfterWinStop);
    EXPECT_TRUE(LoadSettings(loaded).ok());
    EXPECT_EQ(loaded, saved);
}

// DeleteKeyTree takes a writable char16_t buffer holding the path, which it lengthens as it
// descends into subkeys, so the buffer's size limits how deep it can go.
class DeleteKeyTreeTest : public SettingsStoreTest {
protected:
    // Runs DeleteKeyTree on `path` in a buffer of `size` characters; gives the result, what it
    // printed and what the buffer holds afterwards.
    std::tuple<bool, std::string, std::u16string> Delete(std::u16string_view path,
                                                         std::size_t size = 520) {
        // Filled with zeros, so the path is terminated whenever it is shorter than `size`.
        std::vector<char16_t> buffer(size, u'\0');
        std::copy(path.begin(), path.end(), buffer.begin());
        CRegistryHive hive(File());
        testing::internal::CaptureStdout();
        const bool gone = DeleteKeyTree(hive, buffer);
        // buffer.data() converts up to the first NUL, so the third element is the path that
        // DeleteKeyTree left in the buffer.
        return {gone, testing::internal::GetCapturedStdout(), buffer.data()};
    }
};

// The named key goes with everything beneath it, while keys that only share its prefix, such as
// DevevivuX, stay. A missing key still returns true and prints "Key not found.".
TEST_F(DeleteKeyTreeTest, RemovesOnlyTheNamedTree) {
    const std::string keep = "[HKEY_CURRENT_USER\\DevevivuX]\n\n[HKEY_CURRENT_USER\\Other]\n\n";
    const std::string tree =
        "[HKEY_CURRENT_USER\\Devevivu]\n\"v\"=dword:00000001\n\n"
        "[HKEY_CURRENT_USER\\Devevivu\\A]\n\n[HKEY_CURRENT_USER\\Devevivu\\A\\B]\n\n"
        "[HKEY_CURRENT_USER\\Devevivu\\C]\n\n";
    struct Case {
        const char* name;
        std::u16string path;
        bool exists;
        const char* printed;
    };
    const Case cases[] = {
        {"a tree", u"Devevivu", true, ""},
        {"a tree, named with a trailing backslash", u"Devevivu\\", true, ""},
        {"a subtree", u"Devevivu\\A", true, ""},
        {"a missing key", u"Nothing", false, "Key not found.\n"},
        {"a missing key with a trailing backslash", u"Devevivu\\", false, "Key not found.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHive(Hive(keep + (c.exists ? tree : "")));
        const auto [gone, printed, path] = Delete(c.path);
        EXPECT_TRUE(gone);
        EXPECT_EQ(printed, c.printed);
        std::u16string expected = c.path;
        // The buffer is expected to lose a trailing backslash.
        if (expected.ends_with(u'\\')) expected.pop_back();
        EXPECT_EQ(path, expected);
        // A fresh hive object on the same file confirms that the key is gone on disk, not only in
        // the deleting object.
        CRegKey key;
        EXPECT_EQ(CRegistryHive(File()).OpenKeyForRead(
                      std::string(expected.begin(), expected.end()), key),
                  RegStatus::kNotFound);
    }
    // The subtree case left the rest of the tree.
    WriteHive(Hive(keep + tree));
    // Deleting A removes A and A\B but keeps the parent, its value and the sibling C.
    Delete(u"Devevivu\\A");
    EXPECT_EQ(HiveText(), Hive(keep + "[HKEY_CURRENT_USER\\Devevivu]\n\"v\"=dword:00000001\n\n"
                                      "[HKEY_CURRENT_USER\\Devevivu\\C]\n\n"));
}

// Each failure returns false and leaves the file exactly as it was.
TEST_F(DeleteKeyTreeTest, StopsWhereItCannotGoOn) {
    const std::string longName(300, 'n');
    const std::string deep = Hive(
        "[HKEY_CURRENT_USER\\Devevivu]\n\n[HKEY_CURRENT_USER\\Devevivu\\Sub]\n\n"
        "[HKEY_CURRENT_USER\\Devevivu\\Sub\\Deeper]\n\n");
    // "Devevivu\Sub\Deeper" needs 20 characters with its terminator.
    WriteHive(deep);
    // A buffer of 19 is one short of the deepest path, so the descent fails, nothing is deleted,
    // and the buffer ends holding the starting path again.
    auto [gone, printed, path] = Delete(u"Devevivu", 19);
    EXPECT_FALSE(gone) << "the path buffer bounds the descent";
    EXPECT_EQ(path, u"Devevivu");
    EXPECT_EQ(HiveText(), deep);
    // A buffer of 20 fits the deepest path with its terminator, so the whole tree is deleted.
    std::tie(gone, printed, path) = Delete(u"Devevivu", 20);
    EXPECT_TRUE(gone);

    // A subkey name longer than the 260-character name buffer cannot be enumerated.
    const std::string tooLong = Hive("[HKEY_CURRENT_USER\\Devevivu\\" + longName + "]\n\n");
    // The 300-character name fails without any message: false, nothing printed, and the file
    // untouched.
    WriteHive(tooLong);
    std::tie(gone, printed, path) = Delete(u"Devevivu");
    EXPECT_FALSE(gone);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(HiveText(), tooLong);

    // The root itself is never deleted.
    WriteHive(Hive("[HKEY_CURRENT_USER\\Keep]\n\n"));
    // An empty path would name HKEY_CURRENT_USER itself; DeleteKeyTree refuses it and keeps Keep.
    std::tie(gone, printed, path) = Delete(u"");
    EXPECT_FALSE(gone);
    EXPECT_EQ(HiveText(), Hive("[HKEY_CURRENT_USER\\Keep]\n\n"));

    // A hive that cannot be read is not "not found".
    fs::remove(File());
    fs::create_directories(File());
    std::tie(gone, printed, path) = Delete(u"Devevivu");
    EXPECT_FALSE(gone);
    EXPECT_EQ(printed, "Error opening key.\n");
}

// The unparsable hive is moved to a name beginning registry.reg.bad- and replaced by a fresh key.
// The second load finds that fresh key, so the two loads together write exactly one line to
// stderr.
TEST_F(SettingsStoreTest, UnparsableHiveIsKeptAsideAndDefaultsUsed) {
    const std::string bad = Hive("[HKEY_CURRENT_USER\\Darozova]\n\"WinStopMoney\"=dword:zz\n");
    WriteHive(bad);
    ShoeSettings settings = Garbage();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadSettings(settings).ok());
    EXPECT_TRUE(LoadSettings(settings).ok());
    const std::string said = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings, ShoeSettings{});
    EXPECT_EQ(HiveText(), Hive(kFreshKey));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    const auto names = Names();
    const auto aside = std::find_if(names.begin(), names.end(), [](const std::string& n) {
        return n.starts_with("registry.reg.bad-");
    });
    ASSERT_NE(aside, names.end());
    // The moved-aside file keeps the bad text byte for byte.
    EXPECT_EQ(ReadBytes(Folder() / *aside), bad);
}

// When the folder cannot be made, LoadSettings reports ENOTDIR but still fills the defaults,
// ReadSetting returns its default, and nothing new appears under the root.
TEST_F(SettingsStoreTest, NoWritableFolderMeansDefaults) {
    // XDG_CONFIG_HOME names a plain file: the hive's folder cannot exist.
    WriteBytes(Root() / "plain", "x");
    ::setenv("XDG_CONFIG_HOME", (Root() / "plain").c_str(), 1);
    ShoeSettings settings = Garbage();
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadSettings(settings).error, ENOTDIR);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings, ShoeSettings{});
    EXPECT_EQ(ReadSetting("WinStopMoney", 5.0), 5.0);
    EXPECT_EQ(NamesIn(Root()), std::vector<std::string>{"plain"});
}

// Gives zero when stat fails, as for a missing file. A rewrite that replaces the file shows up as
// a different inode.
ino_t Inode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// LoadSettings reads the hive once, whatever it holds (forty thousand values included), and
// rewrites it at most once.
TEST_F(SettingsStoreTest, LoadSettingsReadsTheHiveOnce) {
    // Forty thousand extra values go inside the key, before AfterWinStop, so reading the file once
    // per value would show up in the read count.
    std::string many = Hive(kFreshKey);
    many.insert(many.find("\"AfterWinStop\""), [] {
        std::string values;
        for (int i = 0; i < 40000; ++i)
            values += "\"Extra" + std::to_string(i) + "\"=dword:00000001\n";
        return values;
    }());
    struct Case {
        const char* name;
        std::string hive;  // "" for none
        bool rewritten;
    };
    // `rewritten` tells whether the file is replaced: a first start and another version rebuild
    // the key, while a current key, however many values it holds, is left alone.
    const Case cases[] = {
        {"first start", "", true},
        {"current key", Hive(kFreshKey), false},
        {"current key with forty thousand more values", many, false},
        {"another version", Hive("[HKEY_CURRENT_USER\\Darozova]\n\"Version\"=dword:00000137\n\n"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Folder());
        if (!c.hive.empty()) WriteHive(c.hive);
        const ino_t before = Inode(File());
        // FileReads counts whole-file reads for the whole process, so the test checks differences:
        // one read for LoadSettings, then one more for PeekUserSettings.
        const std::uint64_t reads = CRegistryHive::FileReads();
        ShoeSettings settings = Garbage();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(LoadSettings(settings).ok());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(CRegistryHive::FileReads(), reads + 1);
        EXPECT_EQ(settings, ShoeSettings{});
        // On a first start `before` is 0, so any file that exists afterwards counts as rewritten.
        EXPECT_EQ(Inode(File()) != before, c.rewritten);
        EXPECT_EQ(PeekUserSettings(), ShoeSettings{});
        EXPECT_EQ(CRegistryHive::FileReads(), reads + 2);
    }
}

// WriteSettings stores the eight as eight WriteSetting calls would, in one rewrite.
TEST_F(SettingsStoreTest, WriteSettingsStoresAllEightAtOnce) {
    // Starting from no hive, WriteSettings reads the file once and writes the eight values, but no
    // Version, in kFreshKey's order.
    const std::uint64_t reads = CRegistryHive::FileReads();
    EXPECT_TRUE(WriteSettings(ShoeSettings{}).ok());
    EXPECT_EQ(CRegistryHive::FileReads(), reads + 1);
    std::string eight(kFreshKey);
    eight.erase(eight.find("\"Version\""), std::string_view("\"Version\"=dword:00000138\n").size());
    EXPECT_EQ(HiveText(), Hive(eight));
    const ShoeSettings tuned{100, 10000, -5, 200, 3, 8, 35, 2};
    EXPECT_TRUE(WriteSettings(tuned).ok());
    // Version is added by hand so that LoadSettings treats the key as current and keeps the tuned
    // values, including the negative one, instead of rebuilding the key.
    WriteSetting("Version", 312);
    ShoeSettings loaded;
    EXPECT_TRUE(LoadSettings(loaded).ok());
    EXPECT_EQ(loaded, tuned);
}

// A hive that exists but cannot be read is said, with the file and the reason, and never written
// over: the settings are the defaults, and saving them fails with the same reason.
TEST_F(SettingsStoreTest, UnreadableHiveIsReportedAndNeverWritten) {
    struct Case {
        const char* name;
        std::function<void()> make;
        int error;
    };
    // The text that the unreadable-file case must still hold after every attempt to write.
    const std::string saved = Current("\"WinStopMoney\"=dword:00000007\n");
    const Case cases[] = {
        {"a folder where the file should be", [this] { fs::create_directories(File()); }, EISDIR},
        {"a file that may not be read",
         [&] {
             WriteHive(saved);
             ::chmod(File().c_str(), 0);
         },
         EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Folder());
        c.make();
        // A process running as root can still read after chmod 0, so the EACCES case cannot be set
        // up and is skipped.
        if (c.error == EACCES && ::access(File().c_str(), R_OK) == 0) continue;  // root reads all
        ShoeSettings settings = Garbage();
        testing::internal::CaptureStdout();
        // The result carries the errno, the hive's path and a reason, while the settings are still
        // filled with the defaults.
        const FileResult loaded = LoadSettings(settings);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(loaded.error, c.error);
        EXPECT_EQ(loaded.path, File().string());
        EXPECT_FALSE(loaded.reason.empty());
        EXPECT_EQ(settings, ShoeSettings{});

        // Peek reports the same errno through its optional result and still gives the defaults.
        FileResult peeked;
        EXPECT_EQ(PeekUserSettings(&peeked), ShoeSettings{});
        EXPECT_EQ(peeked.error, c.error);

        // WriteSettings fails with the same errno. What WriteSetting does is checked on disk: the
        // folder stays a folder, and the unreadable file keeps the saved text.
        EXPECT_EQ(WriteSettings(ShoeSettings{}).error, c.error);
        WriteSetting("WinStopMoney", 5);
        if (c.error == EISDIR) {
            EXPECT_TRUE(fs::is_directory(File()));
        } else {
            ::chmod(File().c_str(), 0600);
            EXPECT_EQ(HiveText(), saved);
        }
        // No moved-aside or other new file appears: only the hive and registry.reg.lock are left.
        EXPECT_EQ(Names(), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
    }
}

// With no hive, peeking gives the defaults and does not create the folder.
TEST_F(SettingsStoreTest, PeekChangesNothing) {
    // No hive: defaults, and no folder made.
    EXPECT_EQ(PeekUserSettings(), ShoeSettings{});
    EXPECT_FALSE(fs::exists(Folder()));

    const struct {
        const char* name;
        std::string text;
        ShoeSettings expected;
    } cases[] = {
        {"missing values are defaults", Current("\"WinStopNum\"=hex:05,01\n"),
         ShoeSettings{200, 20000, 29, 292, 261, 9, 40, 0}},
        {"another version would be wiped",
         Hive("[HKEY_CURRENT_USER\\Darozova]\n"
              "\"Version\"=dword:00000137\n"
              "\"WinStopMoney\"=dword:00000007\n\n"),
         ShoeSettings{}},
        {"an unparsable hive is left where it is", Hive("[HKEY_CURRENT_USER\\Darozova\n"),
         ShoeSettings{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHive(c.text);
        struct stat before {};
        ::stat(File().c_str(), &before);
        // Anything printed to stderr while peeking at the unparsable hive is captured and ignored.
        testing::internal::CaptureStderr();
        EXPECT_EQ(PeekUserSettings(), c.expected);
        testing::internal::GetCapturedStderr();
        struct stat after {};
        ::stat(File().c_str(), &after);
        EXPECT_EQ(HiveText(), c.text);
        // Comparing the modification time to the nanosecond catches a rewrite even when the text
        // is identical.
        EXPECT_EQ(std::tie(before.st_mtim.tv_sec, before.st_mtim.tv_nsec),
                  std::tie(after.st_mtim.tv_sec, after.st_mtim.tv_nsec));
        // Only the hive itself exists afterwards: peeking leaves no moved-aside copy and no lock
        // file.
        EXPECT_EQ(Names(), std::vector<std::string>{"registry.reg"});
    }
}

// Extra state sits beside the nine values: never written as a default, written only when it
// changes, read back with its sign, and only as a 4-byte REG_DWORD.
TEST_F(SettingsStoreTest, ExtraValuesAreWrittenOnlyWhenTheyChange) {
    // Extra values are never stored as defaults: reading an absent value gives nullopt, before a
    // load and after it, and reading does not create the folder.
    EXPECT_EQ(ReadExtraValue("RoadWndOpen"), std::nullopt);
    EXPECT_FALSE(fs::exists(Folder()));
    ShoeSettings settings;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(LoadSettings(settings).ok());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadExtraValue("RoadWndOpen"), std::nullopt);
    EXPECT_EQ(HiveText(), Hive(kFreshKey));

    // Read back signed: -5 is stored as fffffffb and returns as -5.
    WriteExtraValue("RoadWndX", -5);
    // kFreshKey without its closing blank line, so RoadWndX is appended inside the same key.
    const std::string withExtra = Hive(std::string(kFreshKey.substr(0, kFreshKey.size() - 1)) +
                                       "\"RoadWndX\"=dword:fffffffb\n\n");
    EXPECT_EQ(HiveText(), withExtra);
    EXPECT_EQ(ReadExtraValue("RoadWndX"), -5);
    struct stat before {};
    ::stat(File().c_str(), &before);
    WriteExtraValue("RoadWndX", -5);  // unchanged: the file is not replaced
    struct stat after {};
    ::stat(File().c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);

    // A 3-byte hex value or a string does not count as an extra value. Reading it gives nullopt,
    // and writing 5 replaces it with a dword.
    for (const char* stored : {"\"RoadWndX\"=hex:05,00,00\n", "\"RoadWndX\"=\"5\"\n"}) {
        SCOPED_TRACE(stored);
        WriteHive(Current(stored));
        EXPECT_EQ(ReadExtraValue("RoadWndX"), std::nullopt);
        WriteExtraValue("RoadWndX", 5);
        EXPECT_EQ(HiveText(), Current("\"RoadWndX\"=dword:00000005\n"));
    }
}

}  // namespace
