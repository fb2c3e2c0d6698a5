#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ShoeEngine.h"

// Writes cells, stakes and the hand count straight into an engine's record, for tests that need
// a state the pipeline reaches only by a long way or not at all. The engine's cached sums are
// rebuilt from the cells when the builder goes, so use it as a temporary or in a scope of its
// own:
//     CRecordBuilder(engine).Hands(10).Bet(8, SIDE_PLAYER, -1);
// The record is not reset first; call ResetShoe() before it for a fresh shoe.
class CRecordBuilder {
public:
    explicit CRecordBuilder(CShoeEngine& engine) : m_engine(engine) {}
    ~CRecordBuilder() { m_engine.RebuildDerivedState(); }
    CRecordBuilder(const CRecordBuilder&) = delete;
    CRecordBuilder& operator=(const CRecordBuilder&) = delete;

    CRecordBuilder& Hands(int count) {
        m_engine.m_nHandCount = count;
        return *this;
    }
    // A shown result cell.
    CRecordBuilder& Result(int hand, int side) {
        m_engine.m_ResultCell[hand] = CCellRecord{1, 0, side};
        return *this;
    }
    // A shown advice cell: settled units `value` (0 for a pending advice or a pause) on `side`.
    CRecordBuilder& Advice(int hand, int side, int value = 0) {
        m_engine.m_AdviceCell[hand] = CCellRecord{1, value, side};
        return *this;
    }
    CRecordBuilder& Stake(int hand, int units) {
        m_engine.m_nStake[hand] = units;
        return *this;
    }
    // A settled bet: the advice cell holds `value` (won above 0, lost below) and the stake was
    // its size.
    CRecordBuilder& Bet(int hand, int side, int value) {
        return Advice(hand, side, value).Stake(hand, std::abs(value));
    }

private:
    CShoeEngine& m_engine;
};

// Everything the window shows of a record: the cells, stakes, runs, score and counters.
inline void ExpectSameRecord(const CShoeEngine& shown, const CShoeEngine& expected) {
    EXPECT_EQ(shown.m_nHandCount, expected.m_nHandCount);
    EXPECT_EQ(shown.m_ResultCell, expected.m_ResultCell);
    EXPECT_EQ(shown.m_AdviceCell, expected.m_AdviceCell);
    EXPECT_EQ(shown.m_nStake, expected.m_nStake);
    EXPECT_EQ(shown.m_nRunLen, expected.m_nRunLen);
    EXPECT_EQ(shown.m_nScore, expected.m_nScore);
    EXPECT_EQ(shown.m_nYield, expected.m_nYield);
    EXPECT_EQ(shown.m_nDangerCount, expected.m_nDangerCount);
    EXPECT_EQ(shown.m_nWinCycles, expected.m_nWinCycles);
}
