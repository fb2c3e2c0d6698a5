#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "cli/SettingsFlags.h"
#include "tests/support/TempConfigHome.h"

namespace {

namespace fs = std::filesystem;

// A saved hive with every setting away from its default.
constexpr std::string_view kSaved =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_CURRENT_USER\\Darozova]\n"
    "\"Version\"=dword:00000138\n"
    "\"XXLimitMoney\"=dword:00000064\n"
    "\"SXLimitMoney\"=dword:00002710\n"
    "\"WinStopMoney\"=dword:00000032\n"
    "\"LossStopMoney\"=dword:ffffff9c\n"
    "\"WinStopNum\"=dword:00000003\n"
    "\"Dangerous1\"=dword:00000008\n"
    "\"Dangerous2\"=dword:00000001\n"
    "\"AfterWinStop\"=dword:00000002\n\n";
const ShoeSettings kSavedSettings{100, 10000, 50, -100, 3, 8, 1, 2};

class UserSettingsFlag : public testing::Test, protected TempConfigHome {
protected:
    // The settings a subcommand ends up with after parsing `args`.
    static ShoeSettings Parse(const std::string& args, bool withStops = true) {
        CLI::App app;
        CLI::App* command = app.add_subcommand("run");
        ShoeSettings settings;
        AddSettingsFlags(*command, settings, withStops);
        app.parse("run " + args, false);
        return settings;
    }
};

TEST_F(UserSettingsFlag, SavedSettingsUnderExplicitFlags) {
    WriteHive(kSaved);
    ShoeSettings overridden = kSavedSettings;
    overridden.m_nWinStopMoney = 7;
    overridden.m_nAfterWinStop = 0;
    const struct {
        const char* args;
        ShoeSettings expected;
    } cases[] = {
        {"", ShoeSettings{}},
        {"--win-stop 7 --after-stop 0", ShoeSettings{200, 20000, 7, 292, 4, 9, 40, 0}},
        {"--user-settings", kSavedSettings},
        {"--user-settings --win-stop 7 --after-stop 0", overridden},
        {"--win-stop 7 --after-stop 0 --user-settings", overridden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(Parse(c.args), c.expected);
    }
    // A command without the stop flags still takes the saved stops; it sets its own later.
    EXPECT_EQ(Parse("--user-settings", false), kSavedSettings);
    EXPECT_EQ(ReadBytes(Folder() / "registry.reg"), kSaved);
    EXPECT_EQ(NamesIn(Root()), std::vector<std::string>{"nuv"});
    EXPECT_EQ(Names(), std::vector<std::string>{"registry.reg"});
}

// Standard output of nuv-sim with `args` (and standard error, with `withStderr`), which must exit
// with status 0.
std::string RunSim(const fs::path& config, const std::string& args, bool withStderr = false) {
    const std::string command = "XDG_CONFIG_HOME='" + config.string() + "' " NUV_SIM_PATH " " +
                                args + (withStderr ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer;
    std::size_t n = 0;
    while (pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    if (pipe) {
        EXPECT_EQ(::pclose(pipe), 0) << args;
    }
    return out;
}

// The saved stop-loss of -100 is met by an empty shoe: the first hand is refused.
TEST_F(UserSettingsFlag, NuvSimReadsTheHiveAndLeavesItAlone) {
    const auto refused = [this](const std::string& flags) {
        return RunSim(Root(), "replay --json " + flags + " BBBBB").find("refused") !=
               std::string::npos;
    };
    EXPECT_FALSE(refused("--user-settings"));
    EXPECT_FALSE(fs::exists(Folder())) << "no hive: nothing may be created";

    WriteHive(kSaved);
    EXPECT_FALSE(refused(""));
    EXPECT_TRUE(refused("--user-settings"));
    EXPECT_FALSE(refused("--user-settings --stop-loss 292"));
    EXPECT_EQ(ReadBytes(Folder() / "registry.reg"), kSaved);
    EXPECT_EQ(Names(), std::vector<std::string>{"registry.reg"});
}

// A hive that exists but cannot be read is said once on standard error, with the file and the
// reason; the command goes on from the defaults and leaves the hive as it is.
TEST_F(UserSettingsFlag, UnreadableHiveIsSaidOnce) {
    fs::create_directories(File());  // a folder where the file should be
    const std::string out = RunSim(Root(), "replay --user-settings --json BBBBB", true);
    const std::string said = "nuv-sim: cannot read the saved settings " + File().string() +
                             ": Is a directory; starting from the defaults\n";
    EXPECT_EQ(out.find(said), 0u) << out;
    EXPECT_EQ(out.find("nuv-sim:", 1), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6) << "one line said, five hands";
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_EQ(Names(), std::vector<std::string>{"registry.reg"});
}

}  // namespace

namespace {

// A saved value outside what its flag takes (an after-stop rule of 9) is said once, naming the
// setting and its range, and the default stands in for it; the others are taken as saved.
TEST_F(UserSettingsFlag, ASavedValueOutOfItsRangeIsSaidAndDefaulted) {
    std::string hive(kSaved);
    const std::string rule = "\"AfterWinStop\"=dword:00000002";
    hive.replace(hive.find(rule), rule.size(), "\"AfterWinStop\"=dword:00000009");
    WriteHive(hive);
    testing::internal::CaptureStderr();
    const ShoeSettings parsed = Parse("--user-settings");
    const std::string said = testing::internal::GetCapturedStderr();
    ShoeSettings expected = kSavedSettings;
    expected.m_nAfterWinStop = 0;
    EXPECT_EQ(parsed, expected);
    EXPECT_EQ(said, "nuv-sim: the saved setting AfterWinStop is 9, outside 0 to 2; using 0\n");
}

}  // namespace
