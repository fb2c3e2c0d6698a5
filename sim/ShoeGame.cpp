#include "sim/ShoeGame.h"

#include <array>
#include <cstdint>

#include "engine/ShoeEngine.h"
#include "engine/Side.h"
#include "sim/CardShoe.h"
#include "sim/ShoeRandom.h"

namespace {

// What a hand adds to the counts of banker, player and tie results (16 bits each; a shoe has at
// most 66 hands), by the result's side code.
constexpr std::array<std::uint64_t, 4> kResultCount = {0, 1, 1ull << 16, 1ull << 32};

// By result x 8 + advised side code: bit 0 when banker won on banker advice, bit 1 when banker won
// with a bet on either side. Looked up, where the comparisons would cost most of a hand's count.
constexpr auto kBankerWins = [] {
    std::array<std::uint8_t, 32> table{};
    for (int advised = 0; advised < 8; ++advised) {
        const bool bet = advised == SIDE_BANKER || advised == SIDE_PLAYER;
        table[SIDE_BANKER * 8 + advised] =
            static_cast<std::uint8_t>((advised == SIDE_BANKER) | bet << 1);
    }
    return table;
}();

// The money of the shoe in `engine` once it is over, read from its record after the shoe rather
// than counted as the hands are dealt, which would add work to every hand. Every hand's advice
// cell and stake still hold what the advice line showed before the hand was entered: only the
// pending cell after the last hand is cleared, and a tie's stake, which the tie returns anyway.
ShoeOutcome CountTable(const CShoeEngine& engine) {
    const std::int64_t unit = engine.BaseUnit();
    const std::int64_t minimum = engine.Settings().m_nXXLimitMoney;
    const int n = engine.m_nHandCount;
    ShoeOutcome outcome;
    outcome.score = engine.m_nScore;
    outcome.hands = n;
    std::uint64_t results = 0;
    if (minimum >= 0 && unit >= 0) {
        // No bet is ever cut to zero, and the two halves of a split differ by the advised amount,
        // so a hand wins or loses its settled units x the base unit, less the commission on a
        // winning banker bet. With both limits at least 0 the banker bet of a hand (BetsOf) is
        // its stake x unit when banker is advised, plus the table minimum when that amount was
        // below it and either side is advised. A stake below `splitBelow` units is such an
        // amount (stakes are at most kStakeCap), so the loop compares small numbers only.
        const int splitBelow = unit > 0      ? static_cast<int>((minimum + unit - 1) / unit)
                               : minimum > 0 ? INT32_MAX
                                             : 0;
        int bankerStakes = 0;  // units advised on banker in the hands banker won (66 x 300 at most)
        int splits = 0;        // bets on either side in those hands below the table minimum
        for (int i = 0; i < n; ++i) {
            const unsigned result = static_cast<unsigned>(engine.m_ResultCell[i].m_nSide) & 3;
            const unsigned advised = static_cast<unsigned>(engine.m_AdviceCell[i].m_nSide) & 7;
            const int stake = engine.m_nStake[i];
            results += kResultCount[result];
            const unsigned wins = kBankerWins[result * 8 + advised];
            bankerStakes += stake & -static_cast<int>(wins & 1);
            splits += static_cast<int>((wins >> 1) & (stake < splitBelow));
        }
        outcome.commissionCents = 5 * (bankerStakes * unit + splits * minimum);
        outcome.netCents = engine.m_nScore * unit * 100 - outcome.commissionCents;
    } else {
        for (int i = 0; i < n; ++i) {
            const int result = engine.m_ResultCell[i].m_nSide;
            results += kResultCount[static_cast<unsigned>(result) & 3];
            const BetSettlement money = SettleBets(
                BetsOf(engine.m_AdviceCell[i].m_nSide, engine.m_nStake[i], unit, minimum), result);
            outcome.netCents += money.netCents;
            outcome.commissionCents += money.commissionCents;
        }
    }
    outcome.banker = static_cast<int>(results & 0xFFFF);
    outcome.player = static_cast<int>((results >> 16) & 0xFFFF);
    outcome.tie = static_cast<int>(results >> 32);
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
    int banker = 0;
    engine.SimulateShoe([&] {
        const int side = coin.NextSide();
        banker += side == SIDE_BANKER;
        return side;
    });
    ShoeOutcome outcome;
    outcome.score = engine.m_nScore;
    outcome.netCents = std::int64_t{engine.m_nScore} * engine.BaseUnit() * 100;
    outcome.hands = engine.m_nHandCount;
    outcome.banker = banker;
    outcome.player = engine.m_nHandCount - banker;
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
