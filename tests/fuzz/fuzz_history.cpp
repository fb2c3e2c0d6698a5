// Any text as the history file: reading never fails unsafely, every row read formats back to a
// row that reads the same, and the history command's totals (which replay every shoe under its
// own settings) never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "cli/HistoryCommand.h"
#include "history/ShoeHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HistoryText history = ParseHistory(text);
    for (const HistoryRow& row : history.rows) {
        const std::optional<HistoryRow> again = ParseHistoryRow(FormatHistoryRow(row));
        if (!again || FormatHistoryRow(*again) != FormatHistoryRow(row)) std::abort();
    }
    const std::vector<HistoryRow> shoes = HistoryShoes(history.rows);
    std::ostringstream out;
    PrintHistory(shoes, true, out);
    return 0;
}
