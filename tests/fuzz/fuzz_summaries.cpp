// Any four lines as the statistics and charts summaries of two test shards: parsing never fails
// unsafely, a summary read writes back as the same text, and merging two of them (then asking for
// every figure) never overflows or crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "sim/TrialCharts.h"
#include "sim/TrialStats.h"

namespace {

std::string_view NextLine(std::string_view& text) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<CTrialStats> stats[2];
    std::optional<CTrialCharts> charts[2];
    for (int i = 0; i < 2; ++i) {
        stats[i] = CTrialStats::Parse(NextLine(text));
        charts[i] = CTrialCharts::ParseSummary(NextLine(text));
        if (stats[i] && CTrialStats::Parse(stats[i]->Serialize()) != stats[i]) std::abort();
        if (charts[i] && CTrialCharts::ParseSummary(charts[i]->SerializeSummary()) != charts[i])
            std::abort();
    }
    if (stats[0] && stats[1]) {
        CTrialStats merged = *stats[0];
        if (merged.Merge(*stats[1])) {
            (void)merged.Score();
            (void)merged.Yuan();
            (void)merged.HandsPerShoe();
        }
    }
    if (charts[0] && charts[1]) {
        CTrialCharts joined = *charts[0];
        if (joined.AppendSummary(*charts[1])) (void)joined.SerializeSummary();
    }
    return 0;
}
