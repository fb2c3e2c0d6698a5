#pragma once

#include <filesystem>

// The program's per-user folders, after the XDG base directory rules. An XDG variable that is unset
// or not absolute is ignored; the home folder is $HOME when absolute, else the user's entry in the
// password database. Empty when there is no home folder either. The folders may not exist yet.

// $XDG_CONFIG_HOME/nuv, or ~/.config/nuv: the registry hive.
std::filesystem::path UserConfigFolder();

// $XDG_DATA_HOME/nuv, or ~/.local/share/nuv: the journal, the history and the ranking file.
std::filesystem::path UserDataFolder();
