/*
 * Checks that UserConfigFolder and UserDataFolder take XDG_CONFIG_HOME and XDG_DATA_HOME when they
 * hold an absolute path, and otherwise fall back under HOME. The test saves the three variables,
 * fixes HOME, runs each case through the environment, then restores the saved values.
 */
#include "platform/UserFolders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

std::optional<std::string> Get(const char* name) {
    const char* value = ::getenv(name);
    // nullopt marks an unset variable, so an empty value stays distinct from no value.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void Set(const char* name, const std::optional<std::string>& value) {
    // Overwrite flag 1 replaces the previous case's value; nullopt unsets the variable instead.
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
}

// Each folder follows its own XDG variable, and ignores the other one.
TEST(UserFolders, FollowXdgVariablesOrTheHomeFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> configXdg;
        std::optional<std::string> dataXdg;
        std::string config;
        std::string data;
    };
    const Case cases[] = {
        {"both set", "/cfg", "/data", "/cfg/nuv", "/data/nuv"},
        {"relative: ignored", "relative/cfg", "relative/data", "/home/u/.config/nuv",
         "/home/u/.local/share/nuv"},
        {"empty", "", "", "/home/u/.config/nuv", "/home/u/.local/share/nuv"},
        {"unset", std::nullopt, std::nullopt, "/home/u/.config/nuv", "/home/u/.local/share/nuv"},
        {"only config", "/cfg", std::nullopt, "/cfg/nuv", "/home/u/.local/share/nuv"},
        {"only data", std::nullopt, "/data", "/home/u/.config/nuv", "/data/nuv"},
    };
    // EXPECT failures do not leave the test early, so the restore at the end is reached.
    const auto savedConfig = Get("XDG_CONFIG_HOME");
    const auto savedData = Get("XDG_DATA_HOME");
    const auto savedHome = Get("HOME");
    Set("HOME", "/home/u");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("XDG_CONFIG_HOME", c.configXdg);
        Set("XDG_DATA_HOME", c.dataXdg);
        EXPECT_EQ(UserConfigFolder(), c.config);
        EXPECT_EQ(UserDataFolder(), c.data);
    }
    Set("XDG_CONFIG_HOME", savedConfig);
    Set("XDG_DATA_HOME", savedData);
    Set("HOME", savedHome);
}

}  // namespace
