#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/ShoeEngine.h"
#include "sim/CardShoe.h"
#include "sim/RandomTrial.h"
#include "sim/ShoeGame.h"
#include "sim/ShoeRandom.h"
#include "tests/support/RandomSettings.h"

namespace {

ShoeSettings WinStop(int units) {
    ShoeSettings s;
    s.m_nWinStopMoney = units;
    return s;
}

// Settings under which only the 66-hand limit and the progression's forced stop end a shoe.
ShoeSettings NoStops() {
    ShoeSettings s;
    s.m_nWinStopMoney = s.m_nLossStopMoney = s.m_nWinStopNum = s.m_nDangerous2 = 1000000;
    return s;
}

TEST(ShoeGame, GameNames) {
    for (const Game game : {Game::Coin, Game::Cards}) EXPECT_EQ(ParseGame(GameName(game)), game);
    EXPECT_EQ(GameName(Game::Coin), "coin");
    EXPECT_EQ(GameName(Game::Cards), "cards");
    for (const char* word : {"", "Cards", "card", "coins", "coin "})
        EXPECT_EQ(ParseGame(word), std::nullopt) << '"' << word << '"';
}

TEST(ShoeGame, SettleBets) {
    struct Case {
        TableBets bets;
        int winner;
        std::int64_t net, commission;  // cents
    };
    const Case cases[] = {
        {{300, 200}, SIDE_BANKER, 28500 - 20000, 1500},
        {{300, 200}, SIDE_PLAYER, 20000 - 30000, 0},
        {{300, 200}, SIDE_TIE, 0, 0},
        {{200, 300}, SIDE_BANKER, 19000 - 30000, 1000},  // commission on the minimum too
        {{200, 300}, SIDE_PLAYER, 30000 - 20000, 0},
        {{0, 50}, SIDE_PLAYER, 5000, 0},
        {{50, 0}, SIDE_BANKER, 4750, 250},
        {{50, 0}, SIDE_PAUSE, 0, 0},
        {{}, SIDE_BANKER, 0, 0},
    };
    for (const Case& c : cases) {
        const BetSettlement money = SettleBets(c.bets, c.winner);
        EXPECT_EQ(money.netCents, c.net)
            << c.bets.banker << "/" << c.bets.player << " " << c.winner;
        EXPECT_EQ(money.commissionCents, c.commission)
            << c.bets.banker << "/" << c.bets.player << " " << c.winner;
    }
}

// Money over hand-built shoes, worked out hand by hand.
TEST(ShoeGame, MoneyOfHandBuiltShoes) {
    struct Case {
        const char* name;
        ShoeSettings settings;
        const char* hands;
        ShoeOutcome expected;  // score, net, commission, hands, banker, player, tie
    };
    const Case cases[] = {
        // Hand 5: banker 1 split 300/200, banker wins +285 - 200. Hand 6: banker 200, tie,
        // returned. Hand 7: the advice repeats after the tie, banker 200 wins +190. Hand 8: won
        // cycle, banker 1 split again, player wins -300 + 200.
        {"split, push on a tie, banker pays 0.95", {}, "ZZZZ ZHZX", {2, 17500, 2500, 8, 6, 1, 1}},
        // Player 1 split 300/200; banker wins: +190 on the minimum, -300 on the advice.
        {"commission on the other side's minimum", {}, "XXXXZ", {-1, -11000, 1000, 5, 1, 4, 0}},
        {"a tie returns both halves of a split", {}, "ZZZZH", {0, 0, 0, 5, 4, 0, 1}},
        {"0.95 of 50 yuan is kept to the cent",
         Limits(50, 20000),
         "ZZZZZ",
         {1, 4750, 250, 5, 5, 0, 0}},
        {"hands after the end of the shoe are not played",
         WinStop(1),
         "ZZZZZZZX",
         {1, 8500, 1500, 5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShoeEngine engine(c.settings);
        const ShoeOutcome got = PlayResults(engine, c.hands);
        EXPECT_EQ(got.score, c.expected.score);
        EXPECT_EQ(got.netCents, c.expected.netCents);
        EXPECT_EQ(got.commissionCents, c.expected.commissionCents);
        EXPECT_EQ(got.hands, c.expected.hands);
        EXPECT_EQ(got.banker, c.expected.banker);
        EXPECT_EQ(got.player, c.expected.player);
        EXPECT_EQ(got.tie, c.expected.tie);
        EXPECT_EQ(engine.m_nScore, got.score);
    }
}

// The coin game: the shoe's hands are the coin flips of its own stream, and its record is the one
// a replay of its letters through the pipeline gives; money score x unit. An engine that played
// the shoes before gives the same shoe.
TEST(ShoeGame, CoinShoeIsItsStreamReplayed) {
    for (const ShoeSettings& s : {ShoeSettings{}, Limits(50, 20000), NoStops()}) {
        CShoeEngine engine(s), reference(s);
        reference.m_bSimulating = 1;
        for (std::int64_t shoe = 1; shoe <= 200; ++shoe) {
            const ShoeOutcome got = PlayShoe(Game::Coin, engine, 99, 2, shoe);
            const std::string letters = ShoeLetters(Game::Coin, s, 99, 2, shoe);
            CShoeRandom coin(99, 2, shoe);
            for (const char letter : letters)
                ASSERT_EQ(SideOfReplayLetter(letter), coin.NextSide());
            reference.Replay(letters);
            CShoeEngine fresh(s);
            ASSERT_EQ(PlayShoe(Game::Coin, fresh, 99, 2, shoe), got);
            ASSERT_EQ(fresh, reference);
            ASSERT_EQ(engine.ResultLetters(got.hands), letters);
            ASSERT_EQ(got.hands, static_cast<int>(letters.size()));
            ASSERT_EQ(got.banker, std::count(letters.begin(), letters.end(), 'Z'));
            ASSERT_EQ(got.player, std::count(letters.begin(), letters.end(), 'X'));
            ASSERT_EQ(got.tie, 0);
            ASSERT_EQ(got.netCents, std::int64_t{got.score} * engine.BaseUnit() * 100);
            ASSERT_EQ(got.commissionCents, 0);
        }
    }
}

// A card shoe enters its coups in deal order until the engine's shoe is over, and its money is
// that of the bets the advice line showed before each hand, settled one by one.
TEST(ShoeGame, CardShoeFeedsItsCoupsIntoTheEngine) {
    // Limits: the minimum a multiple of the unit or not (a stake of 2 units splits at 250), a
    // unit of 0 (every bet splits), negative limits, no stops.
    for (const ShoeSettings& s :
         {ShoeSettings{}, Limits(50, 20000), Limits(250, 20000), Limits(200, 100),
          Limits(200, -200000), Limits(-100, 20000), NoStops()}) {
        CShoeEngine engine(s), check(s);
        for (std::int64_t shoe = 1; shoe <= 200; ++shoe) {
            const ShoeOutcome got = PlayShoe(Game::Cards, engine, 4, 1, shoe);
            ASSERT_EQ(got, PlayCardShoe(check, 4, 1, shoe));  // the same every time

            CCardShoe cards(4, 1, shoe);
            std::string dealt;
            while (static_cast<int>(dealt.size()) < got.hands)
                dealt += ReplayLetter(cards.DealCoup().winner);
            ASSERT_EQ(engine.ResultLetters(got.hands), dealt);
            ASSERT_EQ(ShoeLetters(Game::Cards, s, 4, 1, shoe), dealt);
            ASSERT_TRUE(engine.IsShoeOver());
            ASSERT_EQ(got.banker, std::count(dealt.begin(), dealt.end(), 'Z'));
            ASSERT_EQ(got.player, std::count(dealt.begin(), dealt.end(), 'X'));
            ASSERT_EQ(got.tie, std::count(dealt.begin(), dealt.end(), 'H'));
            ASSERT_EQ(PlayResults(check, dealt), got);

            // The reference: each hand settled with the bets shown just before it.
            check.m_bSimulating = 1;
            check.ResetShoe();
            BetSettlement total;
            for (const char letter : dealt) {
                const int side = SideOfReplayLetter(letter);
                const BetSettlement money = SettleBets(AdvisedBets(check), side);
                total.netCents += money.netCents;
                total.commissionCents += money.commissionCents;
                check.RecordHand(side);
            }
            ASSERT_EQ(got.netCents, total.netCents) << "shoe " << shoe;
            ASSERT_EQ(got.commissionCents, total.commissionCents) << "shoe " << shoe;
        }
    }
}

// Hands entered by card shoes played through the engine with the default settings come out
// banker, player and tie in the published shares, each within 4 standard errors.
TEST(ShoeGame, CardShoeResultsMatchTheProbabilities) {
    const ShoeSettings s;
    CShoeEngine engine(s);
    std::int64_t banker = 0, player = 0, tie = 0;
    for (std::int64_t shoe = 1; shoe <= 100000; ++shoe) {
        const ShoeOutcome o = PlayCardShoe(engine, 31, 1, shoe);
        banker += o.banker;
        player += o.player;
        tie += o.tie;
    }
    const double hands = static_cast<double>(banker + player + tie);
    for (const auto& [count, p] :
         {std::pair{banker, 0.458597}, {player, 0.446247}, {tie, 0.095156}}) {
        const double se = std::sqrt(p * (1 - p) / hands);
        EXPECT_NEAR(static_cast<double>(count) / hands, p, 4 * se) << p;
    }
}

}  // namespace
