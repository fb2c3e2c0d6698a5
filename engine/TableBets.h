#pragma once

#include <cstdint>

#include "engine/ShoeEngine.h"
#include "engine/Side.h"

// The money the advice line tells the player to put on each side, in yuan. The advice line shows
// it and the card game counts it, so both use this one rule.
struct TableBets {
    std::int64_t banker = 0;
    std::int64_t player = 0;

    // The bet on `side` (banker or player) and on the other one.
    constexpr std::int64_t On(int side) const { return side == SIDE_BANKER ? banker : player; }
    constexpr std::int64_t Against(int side) const { return side == SIDE_BANKER ? player : banker; }
    friend bool operator==(const TableBets&, const TableBets&) = default;
};

// The bets for advice `side` with `stake` units of `unit` yuan at a table whose minimum is
// `minimum`: stake x unit on the advised side; when that is below the minimum, that amount plus
// the minimum on the advised side and the minimum on the other. No bet on a pause or no advice.
// A bet below zero is no bet (0): only a table minimum or a base unit of zero or less gives one,
// and a negative amount cannot be put on a table, so such a table takes no money from the advice.
//
// Runs once per simulated hand on facts that are coin flips to the processor (which side, split
// or not), so it is arithmetic on 0/1 flags rather than branches.
constexpr TableBets BetsOf(int side, int stake, std::int64_t unit, std::int64_t minimum) {
    const std::int64_t banker = side == SIDE_BANKER;
    const std::int64_t bet = banker | (side == SIDE_PLAYER);
    // 64-bit: stake x unit passes 32 bits once the table limits are in the tens of millions.
    const std::int64_t amount = stake * unit;
    const std::int64_t split = (amount < minimum) * minimum;
    const std::int64_t advised = amount + split;
    const std::int64_t onAdvised = (advised > 0) * advised * bet;
    const std::int64_t onOther = (split > 0) * split * bet;
    return {banker * onAdvised + (1 - banker) * onOther,
            banker * onOther + (1 - banker) * onAdvised};
}

// The bets for the hand about to be entered in `engine`: nothing before the fifth hand, on a
// pause, or once the shoe is over.
inline TableBets AdvisedBets(const CShoeEngine& engine) {
    const int n = engine.m_nHandCount;
    if (n < CShoeEngine::kFirstAdvised || n >= CShoeEngine::kHands || engine.IsShoeOver())
        return {};
    return BetsOf(engine.m_AdviceCell[n].m_nSide, engine.m_nStake[n], engine.BaseUnit(),
                  engine.Settings().m_nXXLimitMoney);
}
