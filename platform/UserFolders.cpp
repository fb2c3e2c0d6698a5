/*
 * Finds the program's per-user config and data folders: an absolute XDG variable wins, otherwise a
 * subfolder of the home folder, which comes from HOME or the password database.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    // The reentrant lookup gets a fixed buffer. A failed call, a missing entry or a relative home
    // folder all give an empty path.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/') {
        return {};
    }
    return found->pw_dir;
}

// $`variable`/nuv, or <home>/`underHome`/nuv.
fs::path ProgramFolder(const char* variable, const fs::path& underHome) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return fs::path(xdg) / "nuv";
    const fs::path home = HomeFolder();
    if (home.empty()) return {};
    return home / underHome / "nuv";
}

}  // namespace

fs::path UserConfigFolder() {
    return ProgramFolder("XDG_CONFIG_HOME", ".config");
}

fs::path UserDataFolder() {
    return ProgramFolder("XDG_DATA_HOME", fs::path(".local") / "share");
}
