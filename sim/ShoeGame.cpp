#include "sim/ShoeGame.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/ShoeEngine.h"
#include "engine/Side.h"
#include "sim/CardShoe.h"
#include "sim/ShoeRandom.h"

namespace {

// Four 32-bit lanes in the compilers' vector extension, which GCC and Clang turn into SSE2 on
// every x86-64 processor (and NEON on ARM). A comparison gives -1 in the lanes where it holds.
using Lanes = std::int32_t __attribute__((vector_size(16)));

// Four hands of a shoe's record as CountTable reads them: their result sides, advised sides and
// stakes.
struct FourHands {
    Lanes result, advised, stake;
};

// The side codes of four cells: a cell is three ints, its side the third, so the twelve ints of
// four cells are loaded as three vectors a, b, c and the sides, a[2], b[1], c[0] and c[3], picked
// out in two shuffles that SSE2 makes in one instruction each.
Lanes SidesOf(const CCellRecord* cells) {
    static_assert(sizeof(CCellRecord) == 12 && offsetof(CCellRecord, m_nSide) == 8,
                  "three ints a cell, the side last");
    Lanes a, b, c;
    std::memcpy(&a, cells, sizeof a);
    std::memcpy(&b, reinterpret_cast<const char*>(cells) + 16, sizeof b);
    std::memcpy(&c, reinterpret_cast<const char*>(cells) + 32, sizeof c);
    const Lanes first = __builtin_shufflevector(a, b, 2, 2, 5, 5);  // a[2], a[2], b[1], b[1]
    return __builtin_shufflevector(first, c, 0, 2, 4, 7);
}

// The sums of the lanes of a, b, c and d, in that order, in three additions: adding unpacked
// pairs halves the lanes twice.
Lanes LaneSums(Lanes a, Lanes b, Lanes c, Lanes d) {
    const Lanes ab =
        __builtin_shufflevector(a, b, 0, 4, 1, 5) + __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Lanes cd =
        __builtin_shufflevector(c, d, 0, 4, 1, 5) + __builtin_shufflevector(c, d, 2, 6, 3, 7);
    return __builtin_shufflevector(ab, cd, 0, 1, 4, 5) +
           __builtin_shufflevector(ab, cd, 2, 3, 6, 7);
}

FourHands HandsAt(const CCellRecord* results, const CCellRecord* advice, const int* stakes) {
    FourHands h{SidesOf(results), SidesOf(advice), {}};
    std::memcpy(&h.stake, stakes, sizeof h.stake);
    return h;
}

// The money of the shoe in `engine` once it is over, read from its record after the shoe rather
// than counted as the hands are dealt, which would add work to every hand. Every hand's advice
// cell and stake still hold what the advice line showed before the hand was entered: only the
// pending cell after the last hand is cleared, and a tie's stake, which the tie returns anyway.
// The cells from the pending hand's on may hold an earlier simulated shoe's, so only the hands
// played are counted.
ShoeOutcome CountTable(const CShoeEngine& engine) {
    const std::int64_t unit = engine.BaseUnit();
    const std::int64_t minimum = engine.Settings().m_nXXLimitMoney;
    const int n = engine.m_nHandCount;
    ShoeOutcome outcome;
    outcome.score = engine.m_nScore;
    outcome.hands = n;
    // No bet is ever cut to zero, and the two halves of a split differ by the advised amount, so
    // a hand wins or loses its settled units x the base unit, less the commission on a winning
    // banker bet. With both limits at least 0 the banker bet of a hand (BetsOf) is its stake x
    // unit when banker is advised, plus the table minimum when that amount was below it and
    // either side is advised. A stake below `splitBelow` units is such an amount (stakes are at
    // most kStakeCap), so the loop compares small numbers only.
    const bool plainLimits = minimum >= 0 && unit >= 0;
    const int splitBelow = !plainLimits  ? 0
                           : unit > 0    ? static_cast<int>((minimum + unit - 1) / unit)
                           : minimum > 0 ? INT32_MAX
                                         : 0;
    // Four hands at a time, in lanes that count down (a true comparison is -1). The last block,
    // when fewer than four hands are left, masks out the hands from n on. Ties are the hands left
    // over.
    Lanes banker{}, player{}, bankerStakes{}, splits{};
    constexpr Lanes kBanker = {SIDE_BANKER, SIDE_BANKER, SIDE_BANKER, SIDE_BANKER};
    constexpr Lanes kPlayer = {SIDE_PLAYER, SIDE_PLAYER, SIDE_PLAYER, SIDE_PLAYER};
    const auto count = [&](const FourHands& h, Lanes played) {
        const Lanes bankerWon = (h.result == kBanker) & played;
        const Lanes onBanker = h.advised == kBanker;
        const Lanes bet = onBanker | (h.advised == kPlayer);
        banker += bankerWon;
        player += (h.result == kPlayer) & played;
        bankerStakes += h.stake & bankerWon & onBanker;
        splits += bankerWon & bet & (h.stake < splitBelow);
    };
    constexpr Lanes kAll = {-1, -1, -1, -1};
    constexpr int kBlockedHands = CShoeEngine::kHands / 4 * 4;
    const int whole = std::min(n, kBlockedHands) & ~3;
    int i = 0;
    for (; i < whole; i += 4)
        count(HandsAt(&engine.m_ResultCell[i], &engine.m_AdviceCell[i], &engine.m_nStake[i]), kAll);
    if (i < n) {
        // The last two of a 66-hand shoe have no block of four in the record: they are counted
        // from a copy.
        const CCellRecord* results = &engine.m_ResultCell[i];
        const CCellRecord* advice = &engine.m_AdviceCell[i];
        const int* stakes = &engine.m_nStake[i];
        std::array<CCellRecord, 4> lastResults, lastAdvice;  // filled only when needed
        std::array<int, 4> lastStakes;
        if (i == kBlockedHands) {
            for (int k = 0; k < 4; ++k) {
                const bool played = i + k < n;
                lastResults[k] = played ? results[k] : CCellRecord{};
                lastAdvice[k] = played ? advice[k] : CCellRecord{};
                lastStakes[k] = played ? stakes[k] : 0;
            }
            results = lastResults.data();
            advice = lastAdvice.data();
            stakes = lastStakes.data();
        }
        count(HandsAt(results, advice, stakes), Lanes{0, 1, 2, 3} + i < n);
    }
    const Lanes sums = LaneSums(banker, player, bankerStakes, splits);
    outcome.banker = -sums[0];
    outcome.player = -sums[1];
    outcome.tie = n - outcome.banker - outcome.player;
    if (plainLimits) {
        outcome.commissionCents = 5 * (sums[2] * unit - sums[3] * minimum);
        outcome.netCents = engine.m_nScore * unit * 100 - outcome.commissionCents;
        return outcome;
    }
    // A negative limit: each hand's bets settled as the table would.
    for (int h = 0; h < n; ++h) {
        const BetSettlement money =
            SettleBets(BetsOf(engine.m_AdviceCell[h].m_nSide, engine.m_nStake[h], unit, minimum),
                       engine.m_ResultCell[h].m_nSide);
        outcome.netCents += money.netCents;
        outcome.commissionCents += money.commissionCents;
    }
    return outcome;
}

}  // namespace

std::string_view GameName(Game game) {
    return game == Game::Cards ? "cards" : "coin";
}

std::optional<Game> ParseGame(std::string_view word) {
    if (word == "coin") return Game::Coin;
    if (word == "cards") return Game::Cards;
    return std::nullopt;
}

BetSettlement SettleBets(const TableBets& bets, int winner) {
    const std::int64_t banker = winner == SIDE_BANKER;
    const std::int64_t player = winner == SIDE_PLAYER;
    return {banker * (95 * bets.banker - 100 * bets.player) +
                player * (100 * bets.player - 100 * bets.banker),
            banker * 5 * bets.banker};
}

ShoeOutcome PlayCoinShoe(CShoeEngine& engine, std::uint64_t seed, std::int64_t run,
                         std::int64_t shoe) {
    CShoeRandom coin(seed, run, shoe);
    engine.SimulateShoe([&] { return coin.NextSide(); });
    const int player = coin.PlayerSides();
    ShoeOutcome outcome;
    outcome.score = engine.m_nScore;
    outcome.netCents = std::int64_t{engine.m_nScore} * engine.BaseUnit() * 100;
    outcome.hands = engine.m_nHandCount;
    outcome.player = player;
    outcome.banker = engine.m_nHandCount - player;
    return outcome;
}

ShoeOutcome PlayCardShoe(CShoeEngine& engine, std::uint64_t seed, std::int64_t run,
                         std::int64_t shoe) {
    CCardShoe cards(seed, run, shoe);
    // The shoe is dealt one coup ahead of the hand entered: the processor then works out the next
    // coup while the engine takes the current one, and the engine's mispredicted branches, being
    // younger, do not throw that work away. A shoe the engine ends early costs one coup more.
    int ahead = cards.DealWinner();
    engine.SimulateShoe([&] {
        const int side = ahead;
        ahead = cards.DealWinner();
        return side;
    });
    return CountTable(engine);
}

ShoeOutcome PlayShoe(Game game, CShoeEngine& engine, std::uint64_t seed, std::int64_t run,
                     std::int64_t shoe) {
    return game == Game::Cards ? PlayCardShoe(engine, seed, run, shoe)
                               : PlayCoinShoe(engine, seed, run, shoe);
}

std::string ShoeLetters(Game game, const ShoeSettings& settings, std::uint64_t seed,
                        std::int64_t run, std::int64_t shoe) {
    CShoeEngine engine(settings);
    PlayShoe(game, engine, seed, run, shoe);
    return engine.ResultLetters(engine.m_nHandCount);
}

ShoeOutcome PlayResults(CShoeEngine& engine, std::string_view letters) {
    std::size_t next = 0;
    engine.SimulateShoe([&] {
        while (next < letters.size()) {
            const int side = SideOfReplayLetter(letters[next++]);
            if (side != SIDE_NONE) return side;
        }
        return static_cast<int>(SIDE_NONE);
    });
    return CountTable(engine);
}
