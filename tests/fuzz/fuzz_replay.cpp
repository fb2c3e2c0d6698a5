// Any replay letters under any settings (the first 32 bytes): the check never fails unsafely,
// and letters it takes replay, with the roads, as a table and as JSON without a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string_view>

#include "cli/ReplayCommand.h"
#include "tests/fuzz/FuzzSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ShoeSettings settings = TakeSettings(data, size);
    const std::string_view letters(reinterpret_cast<const char*>(data), size);
    const bool whitespace = size % 2 == 1;
    if (CheckReplayInput(letters, whitespace)) return 0;
    std::ostringstream out;
    RunReplay(letters, settings, false, out, true);
    RunReplay(letters, settings, true, out, true);
    return 0;
}
