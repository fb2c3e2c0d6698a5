#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/Side.h"
#include "sim/ShoeRandom.h"

// One coup of punto banco as dealt: the cards of each hand in the order they were drawn, the
// totals and the winner. Card values are 0 to 9 (A = 1, 10 and court cards = 0).
struct Coup {
    std::uint8_t winner = SIDE_NONE;  // SIDE_BANKER, SIDE_PLAYER or SIDE_TIE
    std::uint8_t playerTotal = 0;
    std::uint8_t bankerTotal = 0;
    std::uint8_t playerCount = 0;  // 2 or 3
    std::uint8_t bankerCount = 0;  // 2 or 3
    std::array<std::uint8_t, 3> player{};
    std::array<std::uint8_t, 3> banker{};

    constexpr int Cards() const { return playerCount + bankerCount; }
    friend bool operator==(const Coup&, const Coup&) = default;
};

// Value of the player's third card in BankerDraws when the player stood on two cards.
inline constexpr int kPlayerStood = -1;

// The player draws a third card on a two-card total of 0 to 5 (and no natural on the table).
constexpr bool PlayerDraws(int playerTotal) {
    return playerTotal <= 5;
}

// The banker's drawing matrix by his two-card total: bit p (0 to 9) is set when he draws on the
// player's third card p, bit 10 when he draws after the player stood.
inline constexpr int kStoodBit = 10;
inline constexpr std::array<std::uint16_t, 10> kBankerDrawRows = {
    0x7FF,                      // 0: always
    0x7FF,                      // 1: always
    0x7FF,                      // 2: always
    0x7FF & ~(1u << 8),         // 3: unless the player's third card is 8
    0x0FC | (1u << kStoodBit),  // 4: on 2 to 7, or when the player stood
    0x0F0 | (1u << kStoodBit),  // 5: on 4 to 7, or when the player stood
    0x0C0,                      // 6: on 6 or 7 only
    0x000,                      // 7: never
    0x000,                      // 8: a natural
    0x000,                      // 9: a natural
};

// Whether the banker draws on his two-card total, given the player's third card (0 to 9) or
// kPlayerStood; the naturals are settled before this is asked.
constexpr bool BankerDraws(int bankerTotal, int playerThird) {
    if (bankerTotal < 0 || bankerTotal > 9 || playerThird < kPlayerStood || playerThird > 9)
        return false;
    const int bit = playerThird == kPlayerStood ? kStoodBit : playerThird;
    return (kBankerDrawRows[bankerTotal] >> bit) & 1u;
}

// Plays one coup from the cards in `cards`, in the order they leave the shoe: player, banker,
// player, banker, then the third cards as the rules call for them. Reads at most six cards;
// Cards() of the result tells how many it used.
constexpr Coup JudgeCoup(const std::uint8_t* cards) {
    auto lastDigit = [](int sum) { return sum >= 10 ? sum - 10 : sum; };
    Coup coup;
    coup.player = {cards[0], cards[2], 0};
    coup.banker = {cards[1], cards[3], 0};
    coup.playerCount = coup.bankerCount = 2;
    int p = lastDigit(cards[0] + cards[2]);
    int b = lastDigit(cards[1] + cards[3]);
    int next = 4;
    if (p < 8 && b < 8) {  // a natural on either side ends the coup
        int third = kPlayerStood;
        if (PlayerDraws(p)) {
            third = cards[next++];
            coup.player[2] = static_cast<std::uint8_t>(third);
            coup.playerCount = 3;
            p = lastDigit(p + third);
        }
        if (BankerDraws(b, third)) {
            coup.banker[2] = cards[next++];
            coup.bankerCount = 3;
            b = lastDigit(b + coup.banker[2]);
        }
    }
    coup.playerTotal = static_cast<std::uint8_t>(p);
    coup.bankerTotal = static_cast<std::uint8_t>(b);
    coup.winner = p > b ? SIDE_PLAYER : b > p ? SIDE_BANKER : SIDE_TIE;
    return coup;
}

namespace coup_rules {

// Two adjacent card values as one 16-bit load from the shoe reads them, in the machine's byte
// order. Two such pairs add without a carry between the bytes, as no sum exceeds 18.
constexpr unsigned CardPair(unsigned first, unsigned second) {
    return std::endian::native == std::endian::little ? first | second << 8 : first << 8 | second;
}

// The tables PackedCoup reads, in one object so that one base address serves all three.
struct Tables {
    // Every coup's winner and length by the last digits of the player's and the banker's first
    // two cards and the next two cards of the shoe, the only facts the rules look at: bits 0-1
    // hold the winner's side code, bits 2-4 the number of cards used. Built from JudgeCoup.
    std::array<std::uint8_t, 10000> coupByDigits{};
    // By the sum of the pairs (cards 1, 2) and (cards 3, 4) of a coup, the two hands' sums side
    // by side: the start of their block of 100 in coupByDigits, (player digit x 10 + banker
    // digit) x 100. Sums that cannot occur are 0.
    std::array<std::uint16_t, CardPair(18, 18) + 1> handsBySums{};
    // By the pair (card 5, card 6), their place in a block of coupByDigits: card 5 x 10 + card 6.
    std::array<std::uint8_t, CardPair(9, 9) + 1> drawsByPair{};
};

inline constexpr Tables kTables = [] {
    Tables t;
    for (unsigned player = 0; player < 10; ++player)
        for (unsigned banker = 0; banker < 10; ++banker)
            for (unsigned fifth = 0; fifth < 10; ++fifth)
                for (unsigned sixth = 0; sixth < 10; ++sixth) {
                    const std::uint8_t cards[6] = {
                        static_cast<std::uint8_t>(player), static_cast<std::uint8_t>(banker), 0, 0,
                        static_cast<std::uint8_t>(fifth),  static_cast<std::uint8_t>(sixth)};
                    const Coup coup = JudgeCoup(cards);
                    t.coupByDigits[((player * 10 + banker) * 10 + fifth) * 10 + sixth] =
                        static_cast<std::uint8_t>(coup.winner | coup.Cards() << 2);
                }
    for (unsigned player = 0; player <= 18; ++player)
        for (unsigned banker = 0; banker <= 18; ++banker)
            t.handsBySums[CardPair(player, banker)] =
                static_cast<std::uint16_t>((player % 10 * 10 + banker % 10) * 100);
    for (unsigned fifth = 0; fifth <= 9; ++fifth)
        for (unsigned sixth = 0; sixth <= 9; ++sixth)
            t.drawsByPair[CardPair(fifth, sixth)] = static_cast<std::uint8_t>(fifth * 10 + sixth);
    return t;
}();

}  // namespace coup_rules

// The coup dealt from `cards` as JudgeCoup plays it, packed: the winner's side code in bits 0-1,
// the number of cards used in bits 2-4. A few loads and no branch, for the simulations: whether
// a hand draws is a coin flip to the processor, and every mispredicted branch costs more than
// the lookup. The cards are read two at a time; the pairs (1, 2) and (3, 4) added give both
// hands' sums in one addition.
inline unsigned PackedCoup(const std::uint8_t* cards) {
    auto pair = [cards](int at) {
        std::uint16_t two;
        std::memcpy(&two, cards + at, sizeof two);
        return static_cast<unsigned>(two);
    };
    const coup_rules::Tables& t = coup_rules::kTables;
    const std::size_t hands = t.handsBySums[pair(0) + pair(2)];
    return t.coupByDigits[hands + t.drawsByPair[pair(4)]];
}

// An 8-deck shoe for one simulated shoe, shuffled from the shoe's own stream, so the same
// (seed, run, shoe) always deals the same cards. The shuffle is a Fisher-Yates done lazily: a
// position gets its card when the deal comes near it (a few more than a coup's six are shuffled
// and not yet dealt), so a shoe that the adviser ends early costs only the cards it used.
//
// On construction the first card is turned and burned with as many more as its value (10 for a
// 0). The cut card lies kBehindCut cards from the end; the coup during which it comes out is the
// last but one of the shoe.
class CCardShoe {
public:
    static constexpr int kDecks = 8;
    static constexpr int kCards = 52 * kDecks;
    static constexpr int kBehindCut = 14;
    static constexpr int kCutPosition = kCards - kBehindCut;  // first card behind the cut card
    static constexpr int kMaxCoupCards = 6;

    CCardShoe(std::uint64_t seed, std::int64_t run, std::int64_t shoe);

    // Deals and judges the next coup. On a shoe that is over it deals nothing and returns a coup
    // whose winner is SIDE_NONE.
    Coup DealCoup() {
        if (!Start()) return Coup{};
        Refill();
        const Coup coup = JudgeCoup(Values() + m_next);
        m_next += coup.Cards();
        return coup;
    }
    // Deals the next coup as DealCoup does (the same cards leave the shoe) and returns only its
    // winner, read from a table: what the simulations need, at a fraction of the work. Always
    // inlined: called once a hand, its shuffle block is large enough for the compiler to decline.
    [[gnu::always_inline]] int DealWinner() {
        const int next = m_next;
        // One block of four is shuffled ahead for every coup, fewer than the 4.9 cards a coup
        // takes on average, so a top-up is needed only about one coup in seventeen. A branch the
        // processor guesses wrong stalls the deal: with Refill alone (16 at a time, one coup in
        // three, at random) a card shoe took 2.5 % longer.
        if (m_shuffled <= kFarFromEnd) [[likely]] {
            // Far from the end, one test settles what Start and the guards at the end check:
            // every dealt card was shuffled first, so next <= m_shuffled <= m_lastStart and the
            // coup starts, and both blocks below fit in the shoe (a card shoe 7 ns faster). The
            // end is written here too: in a function of its own it cost 10 ns a card shoe.
            Shuffle<1>();
            if (m_shuffled < next + kMaxCoupCards) [[unlikely]]
                Shuffle<kTopUp / 4>();
        } else {
            if (!Start()) return SIDE_NONE;
            if (m_shuffled + 4 <= kCards) Shuffle<1>();
            Refill();
        }
        const unsigned coup = PackedCoup(Values() + next);
        m_next = next + static_cast<int>(coup >> 2);
        return static_cast<int>(coup & 3);
    }
    // The last coup of the shoe has been dealt.
    bool Over() const { return m_next > m_lastStart && m_lastStart != kCutPosition; }
    // The cut card has come out: at most one more coup follows.
    bool CutCardOut() const { return m_next > kCutPosition; }
    // Cards taken from the shoe so far, the burn included.
    int Dealt() const { return m_next; }
    // Cards the burn took, the turned card included (2 to 11).
    int Burned() const { return m_burned; }
    // The card at `position` (0 from the top of the shoe), -1 outside the shoe. Shuffles up to it
    // if need be, which changes nothing that is dealt.
    int Peek(int position);

private:
    // Gives the next 4 x kBlocks positions their cards, one 16-bit piece of a 64-bit draw each.
    // Always inlined: the compiler otherwise calls the deal's blocks (a card shoe 20 ns slower).
    template <int kBlocks>
    [[gnu::always_inline]] void Shuffle();
    // Whether another coup is dealt. The coup after the one that brought out the cut card (with
    // the first card behind it) is the last; that is noted here, when the next coup is asked
    // for, so that dealing a coup has one comparison of the position to make.
    bool Start() {
        if (m_next > m_lastStart) [[unlikely]] {
            if (m_lastStart != kCutPosition) return false;
            m_lastStart = m_next;
        }
        return true;
    }
    // Makes sure the next coup's six cards are shuffled (no coup starts after card
    // kCutPosition + kMaxCoupCards, so they are always there), kTopUp at a time when they are not.
    // Every card dealt was shuffled first, so one top-up always reaches six ahead.
    void Refill() {
        if (m_shuffled < m_next + kMaxCoupCards) [[unlikely]] {
            if (m_shuffled + kTopUp <= kCards) {
                Shuffle<kTopUp / 4>();
            } else {
                while (m_shuffled < kCards) Shuffle<1>();
            }
        }
    }
    // The next 64 bits of the shoe's stream, which is read one word ahead: the word a block takes
    // was mixed when the block before took its own, so the block's picks are known as soon as it
    // starts, and the loads from the shoe that follow their stores need not wait for the mixing
    // (a card shoe 17 ns faster; two words ahead measured slower).
    std::uint64_t Draw() {
        const std::uint64_t bits = m_drawn;
        m_drawn = m_random.Next64();
        return bits;
    }
    static constexpr int kTopUp = 16;  // 4, 8 and 12 measured slower
    static_assert(kTopUp % 4 == 0 && kTopUp <= 16, "whole blocks, written out");
    static_assert(kTopUp >= kMaxCoupCards, "one top-up is enough");
    // The last frontier at which DealWinner's blocks fit in the shoe and the coup surely starts.
    static constexpr int kFarFromEnd = std::min(kCutPosition, kCards - 4 - kTopUp);

    CShoeRandom m_random;
    std::uint64_t m_drawn;  // the word Draw gives next
    int m_shuffled = 0;     // positions before this one hold their final card (a multiple of 4)
    int m_next = 0;         // position of the next card to deal
    int m_burned = 0;
    // The shoe is over once a coup has started after this position: kCutPosition while the cut
    // card is in the shoe, then the position where the last coup starts.
    int m_lastStart = kCutPosition;
    // A card's value held as a type of its own rather than as a character, which may alias any
    // object: GCC then keeps the shoe's counters in registers across the shuffle's stores (a card
    // shoe 3 to 6 ns faster). The rules read the values as bytes.
    enum class Card : std::uint8_t {};
    const std::uint8_t* Values() const {
        return reinterpret_cast<const std::uint8_t*>(m_cards.data());
    }
    std::array<Card, kCards> m_cards;
};

template <int kBlocks>
inline void CCardShoe::Shuffle() {
    std::uint32_t i = static_cast<std::uint32_t>(m_shuffled);
    std::uint32_t range = kCards - i;  // positions left to draw from, counted down with i
    // The empty asm hides that range is kCards - i: GCC otherwise works each card's range out
    // afresh from i, two instructions instead of one (a card shoe 18 ns faster).
    asm("" : "+r"(range));
    // Lemire's multiply-shift: the high half of piece x range is uniform on 0 to range - 1 once
    // the products whose low half falls below 2^16 mod range are drawn again. Only a low half
    // below range can be one of them, so the division is rarely reached. As range is below 512,
    // such a low half has bits 9 to 15 clear: one test of those bits screens every card, and
    // the comparison, a second instruction, is laid out off the common path (a card shoe 3 to
    // 5 ns faster).
    static_assert(kCards < 512, "the screen of bits 9 to 15");
    auto place = [&](std::uint32_t piece) {
        std::uint32_t product = piece * range;
        if ((product & 0xFE00) == 0) [[unlikely]] {
            if ((product & 0xFFFF) < range) {
                const std::uint32_t threshold = (0x10000u - range) % range;
                while ((product & 0xFFFF) < threshold)
                    product = static_cast<std::uint32_t>(Draw() & 0xFFFF) * range;
            }
        }
        const std::uint32_t pick = i + (product >> 16);
        const Card card = m_cards[pick];
        m_cards[pick] = m_cards[i];
        m_cards[i] = card;
        ++i;
        --range;
    };
    // Written out rather than looped (kBlocks is at most 4): a loop's exit is mispredicted too
    // often here.
#pragma GCC unroll 4
    for (int block = 0; block < kBlocks; ++block) {
        const std::uint64_t bits = Draw();
        place(static_cast<std::uint32_t>(bits & 0xFFFF));
        place(static_cast<std::uint32_t>((bits >> 16) & 0xFFFF));
        place(static_cast<std::uint32_t>((bits >> 32) & 0xFFFF));
        place(static_cast<std::uint32_t>(bits >> 48));
    }
    m_shuffled = static_cast<int>(i);
}
