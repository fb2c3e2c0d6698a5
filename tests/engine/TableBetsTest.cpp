#include <gtest/gtest.h>

#include <cstdint>

#include "engine/TableBets.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/RandomSettings.h"

namespace {

// The rule itself on the cases that decide it: a split below the minimum, none at it, and no bet
// below zero on either side however the minimum and the base unit make one (a table minimum of
// zero or less, a table maximum below 200 or negative).
TEST(BetsOf, SplitsBelowTheMinimumAndNeverBetsBelowZero) {
    struct Case {
        const char* name;
        int side, stake;
        std::int64_t unit, minimum;
        TableBets bets;
    };
    const Case cases[] = {
        {"banker at the minimum", SIDE_BANKER, 2, 100, 200, {200, 0}},
        {"banker below the minimum: split", SIDE_BANKER, 1, 100, 200, {300, 200}},
        {"player below the minimum: split", SIDE_PLAYER, 1, 100, 200, {200, 300}},
        {"player above the minimum", SIDE_PLAYER, 3, 100, 200, {0, 300}},
        {"pause", SIDE_PAUSE, 1, 100, 200, {0, 0}},
        {"no advice", SIDE_NONE, 1, 100, 200, {0, 0}},
        {"zero minimum and unit: a bet of 0", SIDE_BANKER, 1, 0, 0, {0, 0}},
        {"negative minimum: nothing on either side", SIDE_BANKER, 3, -100, -100, {0, 0}},
        {"negative minimum, player", SIDE_PLAYER, 1, -100, -100, {0, 0}},
        {"zero unit, positive minimum: the minimum on both", SIDE_BANKER, 4, 0, 200, {200, 200}},
        {"negative unit, split still above zero", SIDE_BANKER, 1, -100, 200, {100, 200}},
        {"negative unit, split below zero: cut to 0", SIDE_PLAYER, 3, -100, 200, {200, 0}},
        {"amounts past 32 bits", SIDE_BANKER, 300, 10737418, 2147483647, {300 * 10737418ll, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BetsOf(c.side, c.stake, c.unit, c.minimum), c.bets);
    }
}

// The bets of the advice line for the next hand, after the hands given.
TEST(AdvisedBets, ForTheHandAboutToBeEntered) {
    struct Case {
        const char* name;
        ShoeSettings settings;
        const char* hands;
        std::int64_t banker, player;
    };
    ShoeSettings winStop1;
    winStop1.m_nWinStopMoney = 1;
    const Case cases[] = {
        {"nothing before the fifth hand", {}, "BBB", 0, 0},
        {"banker 1 unit below the minimum: split", {}, "BBBB", 300, 200},
        {"player 1 unit below the minimum: split", {}, "PPPP", 200, 300},
        {"pause: no bet", {}, "BPBP", 0, 0},
        {"2 units equal to the minimum: one bet", {}, "BBBBB", 200, 0},
        {"unit 50 at minimum 50: one bet", Limits(50, 20000), "BBBB", 50, 0},
        {"unit 150 at minimum 150: one bet", Limits(150, 30000), "PPPP", 0, 150},
        {"shoe over: no bet", winStop1, "BBBBB", 0, 0},
        {"zero minimum: a bet of 0 is no bet", Limits(0, 20000), "BBBB", 0, 0},
        {"negative minimum: no negative bets", Limits(-100, 20000), "BBBB", 0, 0},
        {"amounts past 32 bits", Limits(2147483647, 2147483647), "BBBBB",
         2 * 10737418 + 2147483647ll, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShoeEngine engine(c.settings);
        Play(engine, c.hands);
        const TableBets bets = AdvisedBets(engine);
        EXPECT_EQ(bets.banker, c.banker);
        EXPECT_EQ(bets.player, c.player);
    }
}

// A settings change that ends the shoe takes the bets away at once, before the pipeline has
// emptied the pending advice.
TEST(AdvisedBets, NoneOnceNewSettingsEndTheShoe) {
    ShoeSettings s;
    CShoeEngine engine(s);
    Play(engine, "BBBB");
    ASSERT_EQ(AdvisedBets(engine), (TableBets{300, 200}));
    s.m_nDangerous2 = 0;
    EXPECT_EQ(AdvisedBets(engine), TableBets{});
}

}  // namespace
