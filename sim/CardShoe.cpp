#include "sim/CardShoe.h"

#include "engine/Bytes.h"

namespace {

// The eight decks in a fixed order, before the shuffle: per deck and suit A, 2 to 9, then 10, J,
// Q and K, which count 0.
constexpr auto kOrderedShoe = [] {
    std::array<std::uint8_t, CCardShoe::kCards> cards{};
    int i = 0;
    for (int suit = 0; suit < 4 * CCardShoe::kDecks; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            cards[i++] = static_cast<std::uint8_t>(rank < 10 ? rank : 0);
    return cards;
}();

}  // namespace

static_assert(CCardShoe::kCards % 4 == 0, "the shuffle gives out positions four at a time");

CCardShoe::CCardShoe(std::uint64_t seed, std::int64_t run, std::int64_t shoe)
    : m_random(seed, run, shoe, CShoeRandom::kCardStream), m_drawn(m_random.Next64()) {
    CopyBytes(m_cards.data(), kOrderedShoe.data(), sizeof m_cards);
    Shuffle<1>();
    const int first = static_cast<int>(m_cards[0]);
    m_burned = 1 + (first == 0 ? 10 : first);
    m_next = m_burned;
    // Sixteen cards in all, without a branch on the burn (a loop's exit was guessed wrong): the
    // first coup's six, but for the last one after the longest burn (11 cards), which the deal's
    // own block or Refill shuffles.
    Shuffle<3>();
}

int CCardShoe::Peek(int position) {
    if (position < 0 || position >= kCards) return -1;
    while (m_shuffled <= position) Shuffle<1>();
    return static_cast<int>(m_cards[position]);
}
