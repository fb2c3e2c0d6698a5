#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/Settings.h"
#include "engine/SettingsTable.h"
#include "platform/RegistryHive.h"

// The eight settings kept between runs in the per-user registry hive, under the key
// HKEY_CURRENT_USER\Darozova, one REG_DWORD value per setting.
//
// The store keeps nothing in memory: every call opens the key, does its work and lets it go, so a
// change made by another running copy is seen by the next call. LoadSettings, WriteSettings and
// PeekSettings each do their many reads and writes on one reading of the hive and write it back
// at most once (CRegistryHive::Batch), so their time grows with the size of the hive and no
// faster. The functions without a hive use the user's hive (CRegistryHive::UserHivePath()); the
// others serve tests and tools.

// Stores `value`, truncated toward zero to 64 bits, as the low 32 bits of a REG_DWORD. Silent on
// failure.
void WriteSetting(std::string_view name, double value);
void WriteSetting(CRegistryHive& hive, std::string_view name, double value);

// The stored value as an unsigned 32-bit number, or `defaultValue` (then written back) when the
// key or the value is missing or its data is longer than 4 bytes.
double ReadSetting(std::string_view name, double defaultValue);
double ReadSetting(CRegistryHive& hive, std::string_view name, double defaultValue);

// Deletes the key named by the NUL-terminated UTF-16 `path` (below the hive's root) with all its
// subkeys. True when the key is gone afterwards (also when it was never there), false when it
// stays. `path` is working space: the path of each subkey is built in it, never past its end (a
// subkey that would not fit stops the descent, and the result is false). On return it holds the
// path it was given without a trailing backslash. Prints "Key not found." or "Error opening key."
// on standard output when the key cannot be opened. An empty path (the root) is never deleted.
bool DeleteKeyTree(CRegistryHive& root, std::span<char16_t> path);

// Checks the layout version (wiping old keys when it differs) and fills the eight settings. When
// the hive exists but cannot be read (no permission, a folder in its place), the settings are the
// defaults, the hive is left as it is, and the result says which file and why; it is empty
// otherwise, also when the defaults could not be written back.
[[nodiscard]] FileResult LoadSettings(ShoeSettings& settings);
[[nodiscard]] FileResult LoadSettings(CRegistryHive& hive, ShoeSettings& settings);

// Writes the eight settings in the order of kSettingRows, as eight calls of WriteSetting would,
// in one rewrite of the hive. The result says why nothing could be stored, if so.
[[nodiscard]] FileResult WriteSettings(const ShoeSettings& settings);
[[nodiscard]] FileResult WriteSettings(CRegistryHive& hive, const ShoeSettings& settings);

// The eight settings as LoadSettings would give them at the next start, read without creating,
// changing, locking or moving anything (for tools that must leave the user's hive alone).
// `error`, if given, receives why a hive that exists could not be read (the defaults are given).
ShoeSettings PeekSettings(const CRegistryHive& hive, FileResult* error = nullptr);
ShoeSettings PeekUserSettings(FileResult* error = nullptr);

// State that is not one of the eight settings (which extra windows are open, and where) is kept
// as more REG_DWORD values with English names in the same key. A missing value is never written
// back with a default, so a first start still writes only the nine values above; the version
// clean-up may wipe them, which only brings back the defaults.

// The stored 32-bit pattern, or nullopt when the key or the value is missing or the value is not
// a 4-byte REG_DWORD. Writes nothing.
std::optional<std::int32_t> ReadExtraValue(std::string_view name);
std::optional<std::int32_t> ReadExtraValue(const CRegistryHive& hive, std::string_view name);

// Stores `value` as a REG_DWORD unless exactly that is stored already, so that an unchanged
// state never rewrites the hive. Silent on failure.
void WriteExtraValue(std::string_view name, std::int32_t value);
void WriteExtraValue(CRegistryHive& hive, std::string_view name, std::int32_t value);
