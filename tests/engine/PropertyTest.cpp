#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/LiteralStrategy.h"
#include "tests/support/RandomSettings.h"

namespace {

// Checks the stake, advised side, counters, score and yield that the engine produced for hand h
// against the plain walks over the cells and the plain side rules.
void CheckAgainstLiteral(const CShoeEngine& before, const CShoeEngine& after, int side) {
    const int h = before.m_nHandCount;
    const LiteralScore score = LiteralScoreUpTo(after, h);
    ASSERT_EQ(after.m_nScore, score.score);
    ASSERT_EQ(after.m_nYield, score.yield);
    if (h < 3 || h > 64) return;
    int danger = before.m_nDangerCount;
    const int advised = h > 3 ? before.m_AdviceCell[h].m_nSide : SIDE_NONE;
    if (side != SIDE_TIE && (advised == SIDE_BANKER || advised == SIDE_PLAYER)) ++danger;
    const LiteralStake lit = LiteralNextStake(after, h, danger, before.m_nWinCycles);
    ASSERT_EQ(after.m_nDangerCount, lit.danger);
    ASSERT_EQ(after.m_nWinCycles, lit.cycles);
    const int next = after.m_AdviceCell[h + 1].m_nSide;
    // A tie keeps the advice the tie hand had; otherwise the side rules decide.
    const int ruled = LiteralAdviseSide(after, h, lit.danger);
    const int expected = h > 3 && side == SIDE_TIE ? advised : ruled;
    if (next == SIDE_NONE) {  // only the stop test empties the next advice
        CShoeEngine over = after;
        ASSERT_EQ(over.IsShoeOver(), 1);
    } else {
        ASSERT_EQ(next, expected);
    }
    if (next == SIDE_PAUSE) {
        ASSERT_EQ(after.m_nStake[h + 1], 0);
    } else if (next != SIDE_NONE) {
        ASSERT_EQ(after.m_nStake[h + 1], lit.stake);
    } else {  // emptied by the stop test: either value may have been stored
        ASSERT_TRUE(after.m_nStake[h + 1] == 0 || after.m_nStake[h + 1] == lit.stake);
    }
}

// The record `a` and `b` hold of the shoe they played: the counters, and the cells and runs up to
// the pending hand's and the current run. Past those an engine that simulated earlier shoes may
// still hold theirs.
void ExpectSamePlayed(const CShoeEngine& a, const CShoeEngine& b) {
    ASSERT_EQ(a.m_nHandCount, b.m_nHandCount);
    ASSERT_EQ(a.m_nRunIndex, b.m_nRunIndex);
    ASSERT_EQ(a.m_nLastSide, b.m_nLastSide);
    ASSERT_EQ(a.m_nScore, b.m_nScore);
    ASSERT_EQ(a.m_nYield, b.m_nYield);
    ASSERT_EQ(a.m_nDangerCount, b.m_nDangerCount);
    ASSERT_EQ(a.m_nWinCycles, b.m_nWinCycles);
    for (int i = 0; i <= a.m_nHandCount && i < CShoeEngine::kHands; ++i) {
        if (i < a.m_nHandCount) {
            ASSERT_EQ(a.m_ResultCell[i], b.m_ResultCell[i]) << "hand " << i;
        }
        ASSERT_EQ(a.m_AdviceCell[i], b.m_AdviceCell[i]) << "hand " << i;
        ASSERT_EQ(a.m_nStake[i], b.m_nStake[i]) << "hand " << i;
    }
    for (int i = 0; a.m_nLastSide != SIDE_NONE && i <= a.m_nRunIndex; ++i)
        ASSERT_EQ(a.m_nRunLen[i], b.m_nRunLen[i]) << "run " << i;
}

// Random shoes with ties under random settings: the incremental engine agrees with the plain
// walks at every hand, and Back after n + 1 hands gives exactly the record after n hands.
TEST(Property, IncrementalMatchesLiteralAndBackUndoesOneHand) {
    std::mt19937 rng(20261211);
    for (int shoe = 0; shoe < 600; ++shoe) {
        const ShoeSettings s = shoe % 3 == 0 ? ShoeSettings{} : RandomSettings(rng);
        CShoeEngine e(s);
        e.ResetShoe();
        std::vector<CShoeEngine> history{e};
        while (!e.IsShoeOver()) {
            const int r = std::uniform_int_distribution<int>(0, 9)(rng);
            const int side = r < 1 ? SIDE_TIE : r < 5 ? SIDE_BANKER : SIDE_PLAYER;
            const CShoeEngine before = e;
            ASSERT_EQ(e.RecordHand(side), 1);
            SCOPED_TRACE("shoe " + std::to_string(shoe) + " hand " +
                         std::to_string(e.m_nHandCount));
            CheckAgainstLiteral(before, e, side);
            history.push_back(e);
            CShoeEngine undone = e;
            ASSERT_EQ(undone.Back(), 1);
            ASSERT_TRUE(undone == history[history.size() - 2]);
        }
        // Repeated Back walks down to an empty shoe, then does nothing.
        for (std::size_t n = history.size() - 1; n > 0; --n) {
            e.Back();
            ASSERT_TRUE(e == history[n - 1]);
        }
        EXPECT_EQ(e.Back(), 0);
    }
}

// The simulation's hands skip the observer and the yield but decide exactly as RecordHand, which
// the test above holds to the literal rules: random shoes with ties under random and edge
// settings, each after-stop mode in turn, compared at every hand (the yield at the end).
TEST(Property, SimulatedShoeMatchesRecordHandAtEveryHand) {
    std::mt19937 rng(28);
    int hands = 0;
    ShoeSettings s;
    // One engine simulates every shoe in turn, as a simulation's engines do, over what the shoes
    // before left in its record.
    CShoeEngine reused(s);
    for (int shoe = 0; shoe < 3000; ++shoe) {
        s = shoe % 5 == 0   ? ShoeSettings{}
            : shoe % 2 == 0 ? RandomEdgeSettings(rng)
                            : RandomSettings(rng);
        s.m_nAfterWinStop = shoe % 3;
        SCOPED_TRACE("shoe " + std::to_string(shoe));
        CShoeEngine watched(s);
        watched.m_bSimulating = 1;
        watched.ResetShoe();
        CShoeEngine simulated = watched;
        std::vector<int> sides;
        while (!watched.IsShoeOver()) {
            const int r = std::uniform_int_distribution<int>(0, 9)(rng);
            const int side = r < 1 ? SIDE_TIE : r < 5 ? SIDE_BANKER : SIDE_PLAYER;
            const CShoeEngine before = watched;
            ASSERT_EQ(watched.RecordHand(side), 1);
            CheckAgainstLiteral(before, watched, side);
            ASSERT_EQ(simulated.SimulateHand(side), watched.IsShoeOver());
            CShoeEngine withYield = simulated;
            withYield.m_nYield = watched.m_nYield;
            ASSERT_TRUE(withYield == watched) << "hand " << watched.m_nHandCount;
            sides.push_back(side);
            ++hands;
        }
        // The whole shoe through SimulateShoe: the same record, the yield included, and the
        // deal is asked for exactly the hands the shoe had.
        CShoeEngine whole(s);
        std::size_t dealt = 0;
        whole.SimulateShoe([&] { return dealt < sides.size() ? sides[dealt++] : 900; });
        EXPECT_EQ(dealt, sides.size());
        ASSERT_TRUE(whole == watched);
        dealt = 0;
        reused.SimulateShoe([&] { return dealt < sides.size() ? sides[dealt++] : 900; });
        ExpectSamePlayed(reused, watched);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(hands, 50000);
    // ResetShoe clears what every shoe left: the engine is as good as new.
    CShoeEngine fresh(s);
    fresh.m_bSimulating = 1;
    fresh.ResetShoe();
    reused.ResetShoe();
    EXPECT_EQ(reused, fresh);
}

// A deal that runs out ends the simulated shoe where it stands.
TEST(SimulateShoe, EndsWhenTheDealRunsOut) {
    ShoeSettings s = NoStops();
    CShoeEngine e(s);
    int left = 10;
    e.SimulateShoe([&] { return left-- > 0 ? SIDE_BANKER : static_cast<int>(SIDE_NONE); });
    CShoeEngine expected(s);
    expected.m_bSimulating = 1;
    Play(expected, "BBBBBBBBBB");
    EXPECT_EQ(e, expected);
    EXPECT_EQ(left, -1);  // asked once more, and no more after SIDE_NONE
}

// Back replays with the settings as they are now: a stricter win-stop ends the replay early.
TEST(Back, StricterSettingsEndReplayEarly) {
    ShoeSettings s;
    CShoeEngine e(s);
    Play(e, "BBBPBBBPBBBPB");
    ASSERT_EQ(e.m_nHandCount, 13);
    s.m_nWinStopMoney = 5;  // reached after hand 9
    e.Back();
    EXPECT_EQ(e.m_nHandCount, 10);
    EXPECT_EQ(e.m_nScore, 5);
    EXPECT_EQ(e.IsShoeOver(), 1);
}

// Back on a shoe that ended reopens it one hand earlier with the advice that hand had.
TEST(Back, ReopensEndedShoe) {
    ShoeSettings s;
    s.m_nWinStopMoney = 5;
    CShoeEngine e(s);
    Play(e, "BBBPBBBPBB");
    ASSERT_EQ(e.IsShoeOver(), 1);
    e.Back();
    EXPECT_EQ(e.m_nHandCount, 9);
    EXPECT_EQ(e.IsShoeOver(), 0);
    EXPECT_EQ(e.m_AdviceCell[9], (CCellRecord{1, 0, SIDE_BANKER}));
    EXPECT_EQ(e.m_nStake[9], 4);
}

}  // namespace
