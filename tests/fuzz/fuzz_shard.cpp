// Any two texts as shard files of one work: reading never fails unsafely, and two shards the
// reader takes merge (a test's figures, a search's ranking) without overflow or a crash. The
// input is split at its first NUL byte into the two files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ShardFile.h"
#include "sim/Shard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string_view texts[2] = {input.substr(0, cut), cut == std::string_view::npos
                                                                 ? std::string_view()
                                                                 : input.substr(cut + 1)};
    ShardFile files[2];
    std::string error;
    for (int i = 0; i < 2; ++i) {
        if (!ParseShardText(texts[i], "shard", files[i], error)) return 0;
    }
    const ShardHeader& h = files[0].header;
    if (h.kind != files[1].header.kind) return 0;
    if (h.kind == "test") {
        if (const auto merged = MergeTestShards({files[0].test, files[1].test})) {
            (void)merged->stats.Score();
            (void)merged->stats.Yuan();
            (void)merged->charts.MaxDrawdownCents();
        }
        return 0;
    }
    SearchOptions search = SearchOptionsOf(h);
    search.rankingFile = false;
    search.checkShoes = 0;
    std::vector<RankedPair> candidates = files[0].ranked;
    candidates.insert(candidates.end(), files[1].ranked.begin(), files[1].ranked.end());
    (void)MergeSearch(h.settings, search, std::move(candidates), {});
    return 0;
}
