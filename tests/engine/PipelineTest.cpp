#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ShoeRecords.h"

namespace {

// Records what the engine asks of the window.
struct RecordingObserver : CShoeObserver {
    std::vector<int> cells;       // +index for result cells, -(index + 1) for advice cells
    std::vector<int> handCounts;  // the hand count at each "hands changed"
    int shoeOver = 0;
    void CellChanged(Grid grid, int index) override {
        cells.push_back(grid == Grid::Result ? index : -(index + 1));
    }
    void HandsChanged() override { handCounts.push_back(count ? *count : -1); }
    void ShoeEnded() override { ++shoeOver; }
    const int* count = nullptr;  // the engine's hand count, when the test watches it
};

TEST(ResetShoe, EmptiesRecordButKeepsSettingsAndSimulating) {
    // A short shoe, and a full one of 66 hands and 66 runs: the reset clears only what a shoe
    // wrote, up to the last cell and the last run.
    const ShoeSettings stops;
    const ShoeSettings full = NoStops();
    std::string alternating;
    for (int i = 0; i < CShoeEngine::kHands; ++i) alternating += i % 2 ? 'P' : 'B';
    for (const auto& [s, hands] :
         {std::pair{&stops, std::string("BBBPBBBPBBBPTTB")}, std::pair{&full, alternating}}) {
        SCOPED_TRACE(hands);
        CShoeEngine e(*s);
        Play(e, hands);
        ASSERT_EQ(e.m_nHandCount, static_cast<int>(hands.size()));
        e.m_bSimulating = 1;
        e.ResetShoe();
        CShoeEngine fresh(*s);
        fresh.m_bSimulating = 1;
        EXPECT_EQ(e, fresh);
        EXPECT_EQ(&e.Settings(), s);
    }
}

TEST(TrackRun, TiesNeitherBreakNorLengthenRuns) {
    ShoeSettings s;
    CShoeEngine e(s);
    Play(e, "BBTBPP");
    EXPECT_EQ(Runs(e), (std::vector<int>{3, 2}));
    EXPECT_EQ(e.m_nLastSide, SIDE_PLAYER);
    Play(e, "BPB");
    EXPECT_EQ(Runs(e), (std::vector<int>{1, 1, 1}));
    Play(e, "TTT");
    EXPECT_EQ(e.m_nLastSide, SIDE_NONE);
    EXPECT_EQ(e.m_nRunLen[0], 0);
}

TEST(RecordHand, FirstFourHandsOnlyRecorded) {
    ShoeSettings s;
    CShoeEngine e(s);
    Play(e, "BBB");
    EXPECT_EQ(e.m_nHandCount, 3);
    EXPECT_EQ(e.m_AdviceCell[4], CCellRecord{});
    e.RecordHand(SIDE_BANKER);
    EXPECT_EQ(e.m_nScore, 0);
    EXPECT_EQ(e.m_nYield, 0);
    EXPECT_EQ(e.m_AdviceCell[4], (CCellRecord{1, 0, SIDE_BANKER}));
    EXPECT_EQ(e.m_nStake[4], 1);
}

// Hand 4 gets the advice banker 1 after B B B B; settle it against each result.
TEST(SettleAdvice, WonLostTie) {
    struct Case {
        char result;
        int value;
        int stakeAfter;
    };
    for (const Case c : {Case{'B', 1, 1}, Case{'P', -1, 1}, Case{'T', 0, 0}}) {
        SCOPED_TRACE(c.result);
        ShoeSettings s;
        CShoeEngine e(s);
        Play(e, std::string("BBBB") + c.result);
        EXPECT_EQ(e.m_AdviceCell[4].m_nValue, c.value);
        EXPECT_EQ(e.m_AdviceCell[4].m_nSide, SIDE_BANKER);
        EXPECT_EQ(e.m_nStake[4], c.stakeAfter);
        EXPECT_EQ(e.m_nDangerCount, c.result == 'T' ? 0 : 1);
    }
}

TEST(SettleAdvice, PauseSettlesToZeroAndIsNoDanger) {
    ShoeSettings s;
    CShoeEngine e(s);
    Play(e, "BPBP");  // pause advised for hand 4
    ASSERT_EQ(e.m_AdviceCell[4].m_nSide, SIDE_PAUSE);
    ASSERT_EQ(e.m_nStake[4], 0);
    e.RecordHand(SIDE_BANKER);
    EXPECT_EQ(e.m_AdviceCell[4].m_nValue, 0);
    EXPECT_EQ(e.m_nDangerCount, 0);
}

TEST(UpdateScore, ScoreAndYield) {
    struct Case {
        std::vector<int> values;
        int score;
        int yield;
    };
    const Case cases[] = {
        {{1, 2, -1}, 2, 50}, {{-1, -2}, -3, -100}, {{1, -1}, 0, 0},
        {{1, -2}, -1, -33},  {{0, 0, 3}, 3, 100},
    };
    for (const Case& c : cases) {
        ShoeSettings s;
        CShoeEngine e(s);
        e.ResetShoe();
        {
            CRecordBuilder record(e);
            int k = 3;
            for (const int v : c.values) record.Advice(++k, SIDE_BANKER, v);
            record.Hands(k);
        }
        e.UpdateScore();
        EXPECT_EQ(e.m_nScore, c.score);
        EXPECT_EQ(e.m_nYield, c.yield);
    }
}

// A settled cell written around the pipeline, without CRecordBuilder, no longer matches the cached
// sums: a debug build stops at the next score or stake; a release build carries on.
TEST(UpdateScoreDeathTest, CellWrittenAroundThePipelineIsCaughtInDebugBuilds) {
    const ShoeSettings s = NoStops();
    for (const bool stake : {false, true}) {
        SCOPED_TRACE(stake ? "NextStake" : "UpdateScore");
        CShoeEngine e(s);
        Play(e, "BPBPBP");
        e.m_AdviceCell[4].m_nValue += 7;
        EXPECT_DEBUG_DEATH(stake ? e.NextStake() : e.UpdateScore(), "DerivedStateMatchesCells");
    }
}

TEST(RecordHand, SixtySixthHandEndsShoe) {
    ShoeSettings s = NoStops();
    RecordingObserver obs;
    CShoeEngine e(s, &obs);
    e.ResetShoe();
    for (int i = 0; i < 65; ++i) e.RecordHand(SIDE_TIE);
    EXPECT_EQ(obs.shoeOver, 0);
    obs.cells.clear();
    EXPECT_EQ(e.RecordHand(SIDE_TIE), 1);
    EXPECT_EQ(e.m_nHandCount, 66);
    EXPECT_EQ(obs.shoeOver, 1);
    // Hand 65 writes its result and settles; there is no advice cell after it.
    EXPECT_EQ(obs.cells, (std::vector<int>{65, -66}));
    // A further click is refused and records nothing.
    const CShoeEngine before = e;
    EXPECT_EQ(e.RecordHand(SIDE_BANKER), 0);
    EXPECT_EQ(e, before);
    EXPECT_EQ(obs.shoeOver, 2);
}

// "Hands changed" comes once each command is complete, with the hand count already counting the
// hand: a reset, every hand (the fifth ends the shoe), and nothing for a refused hand.
TEST(RecordHand, TellsHandsChangedOnceTheHandIsCounted) {
    ShoeSettings s;
    s.m_nWinStopMoney = 1;
    RecordingObserver obs;
    CShoeEngine e(s, &obs);
    obs.count = &e.m_nHandCount;
    e.ResetShoe();
    for (const int side : {SIDE_BANKER, SIDE_BANKER, SIDE_BANKER, SIDE_BANKER, SIDE_BANKER})
        e.RecordHand(side);
    EXPECT_EQ(obs.handCounts, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(e.IsShoeOver());
    e.RecordHand(SIDE_BANKER);
    EXPECT_EQ(obs.handCounts.size(), 6u);
}

TEST(RecordHand, SimulatingSilencesOnlyTheEndOfHandNotice) {
    ShoeSettings s;
    s.m_nWinStopMoney = 1;
    RecordingObserver obs;
    CShoeEngine e(s, &obs);
    e.m_bSimulating = 1;
    Play(e, "BBBBB");  // banker 1 won: score 1 reaches the win-stop
    EXPECT_EQ(e.m_nScore, 1);
    EXPECT_EQ(obs.shoeOver, 0);
    EXPECT_EQ(e.m_AdviceCell[5], (CCellRecord{1, 0, SIDE_NONE}));  // pending advice emptied
    EXPECT_EQ(e.RecordHand(SIDE_BANKER), 0);  // a refused click still tells the user
    EXPECT_EQ(obs.shoeOver, 1);
    EXPECT_FALSE(obs.handCounts.empty());
}

// A settings change is the one command besides a hand that can end a shoe: it empties the pending
// advice then (and only then), and has both lines repainted either way. Asking whether the shoe is
// over never writes.
TEST(SettingsChanged, EndsTheShoeItsNewStopsEnd) {
    for (const int winStop : {29, 1}) {
        SCOPED_TRACE(winStop);
        ShoeSettings s;
        RecordingObserver obs;
        CShoeEngine e(s, &obs);
        Play(e, "BBBBB");  // score 1, banker advised for hand 5
        ASSERT_EQ(e.m_AdviceCell[5].m_nSide, SIDE_BANKER);
        s.m_nWinStopMoney = winStop;
        const CShoeEngine before = e;
        EXPECT_EQ(e.IsShoeOver(), winStop == 1);
        EXPECT_EQ(e, before);
        obs = {};
        e.SettingsChanged();
        const bool ended = winStop == 1;
        EXPECT_EQ(e.m_AdviceCell[5], (CCellRecord{1, 0, ended ? SIDE_NONE : SIDE_BANKER}));
        EXPECT_EQ(obs.cells, ended ? std::vector<int>{-6} : std::vector<int>{});
        EXPECT_EQ(obs.handCounts.size(), 1u);
        EXPECT_EQ(obs.shoeOver, 0);
        EXPECT_EQ(e.RecordHand(SIDE_BANKER), ended ? 0 : 1);
    }
}

TEST(RecordHand, PauseOverridesComputedStake) {
    ShoeSettings s;
    CShoeEngine e(s);
    Play(e, "BBBPBBB");  // rule 5: pause for hand 7 although the rule computed a stake
    EXPECT_EQ(e.m_AdviceCell[7].m_nSide, SIDE_PAUSE);
    EXPECT_EQ(e.m_nStake[7], 0);
}

TEST(Money, BaseUnitAndCommission) {
    struct Case {
        int min, max, unit;
    };
    for (const Case c : {Case{200, 20000, 100}, Case{50, 20000, 50}, Case{150, 30000, 150}}) {
        ShoeSettings s;
        s.m_nXXLimitMoney = c.min;
        s.m_nSXLimitMoney = c.max;
        EXPECT_EQ(CShoeEngine(s).BaseUnit(), c.unit);
    }
    ShoeSettings s;
    CShoeEngine e(s);
    e.ResetShoe();
    EXPECT_EQ(e.ComputeCommission(), 0);
    e.m_nHandCount = 8;
    e.m_AdviceCell[4] = {1, 7, SIDE_BANKER};
    e.m_AdviceCell[5] = {1, 5, SIDE_BANKER};
    e.m_AdviceCell[6] = {1, -3, SIDE_BANKER};  // a loss on banker pays no commission
    e.m_AdviceCell[7] = {1, 9, SIDE_PLAYER};   // nor a win on player
    EXPECT_EQ(e.ComputeCommission(), 60);      // 12 units x 100 yuan x 5%

    // With the largest table limits the amount passes 32 bits and is still exact.
    s.m_nXXLimitMoney = s.m_nSXLimitMoney = INT32_MAX;
    e.m_AdviceCell[4] = {1, 19800, SIDE_BANKER};
    e.m_AdviceCell[5] = {1, 0, SIDE_BANKER};
    EXPECT_EQ(e.ComputeCommission(), 10630043820LL);  // 19800 x 10737418 yuan x 5%
}

}  // namespace

namespace {

// A replay under settings that die with it leaves the engine on its own settings, with the shoe
// as those other settings played it.
TEST(ReplayUnder, PlaysUnderTheGivenSettingsAndPointsBackAfter) {
    ShoeSettings own;
    CShoeEngine e(own);
    {
        ShoeSettings strict;
        strict.m_nWinStopNum = 1;  // ends the shoe at its first won cycle
        CShoeEngine reference(strict);
        reference.Replay("BBBPBBBPBBBPBBBP");
        e.ReplayUnder(strict, "BBBPBBBPBBBPBBBP");
        EXPECT_EQ(e.m_nHandCount, reference.m_nHandCount);
        EXPECT_EQ(e.m_AdviceCell, reference.m_AdviceCell);
        EXPECT_LT(e.m_nHandCount, 16);
    }
    EXPECT_EQ(&e.Settings(), &own);
}

}  // namespace
