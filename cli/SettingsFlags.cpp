#include "cli/SettingsFlags.h"

#include <cstdint>
#include <iostream>
#include <string>

#include "cli/StrictNumber.h"
#include "engine/SettingsTable.h"
#include "settings/SettingsStore.h"

namespace {

// --user-settings: the settings start from the desktop program's saved ones, read without touching
// its hive; the settings flags given on the command line are then applied again on top. A hive
// that exists but cannot be read is said on standard error, and the defaults are used.
void AddUserSettingsFlag(CLI::App& command, ShoeSettings& s, const std::string& group) {
    command
        .add_flag_callback(
            "--user-settings",
            [&command, &s, group] {
                FileResult error;
                s = PeekUserSettings(&error);
                if (!error.ok()) {
                    std::cerr << "nuv-sim: cannot read the saved settings " << error.path << ": "
                              << error.reason << "; starting from the defaults\n";
                }
                // A saved value outside what the flag takes is said, and its default used.
                const ShoeSettings defaults;
                for (const SettingRow& row : kSettingRows) {
                    std::int32_t& value = s.*row.member;
                    if (value >= row.min && value <= row.max) continue;
                    std::cerr << "nuv-sim: the saved setting " << row.name << " is " << value
                              << ", outside " << row.min << " to " << row.max << "; using "
                              << defaults.*row.member << '\n';
                    value = defaults.*row.member;
                }
                for (CLI::Option* option : command.get_options()) {
                    if (option->get_group() == group && option->count() > 0 &&
                        option->get_name() != "--user-settings") {
                        option->run_callback();
                    }
                }
            },
            "start from the settings the desktop program saved (read only); flags still override")
        ->group(group);
}

}  // namespace

void AddSettingsFlags(CLI::App& command, ShoeSettings& s, bool withStops) {
    const char* group = "Settings";
    for (const SettingRow& row : kSettingRows) {
        if (row.stop && !withStops) continue;
        command.add_option(std::string(row.flag), s.*row.member, std::string(row.help))
            ->capture_default_str()
            ->transform(StrictInteger(row.min, row.max))
            ->group(group);
    }
    AddUserSettingsFlag(command, s, group);
}

void AddGameFlag(CLI::App& command, Game& game) {
    command
        .add_option_function<std::string>(
            "--game", [&game](const std::string& word) { game = ParseGame(word).value(); },
            "the game of the shoes: coin (banker or player, half and half) or cards (8-deck "
            "shoes dealt by the punto banco rules, with commission)")
        ->default_str("coin")
        ->check(CLI::Validator(
            [](std::string& word) -> std::string {
                return ParseGame(word) ? std::string()
                                       : "'" + word + "' is not a game; give coin or cards";
            },
            "coin|cards", "Game"));
}
