#pragma once

#include <cstdint>
#include <random>

#include "engine/Settings.h"

// Random settings for the property tests. The table limits keep their defaults: they change the
// money shown, never the record.

// Stop thresholds from 0 up to a little past what a shoe reaches, each now and then out of reach
// (INT32_MAX); any alarm count and after-stop mode.
inline ShoeSettings RandomSettings(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ShoeSettings s;
    s.m_nWinStopMoney = pick(0, 8) == 0 ? INT32_MAX : pick(0, 60);
    s.m_nLossStopMoney = pick(0, 8) == 0 ? INT32_MAX : pick(0, 400);
    s.m_nWinStopNum = pick(0, 8) == 0 ? INT32_MAX : pick(0, 6);
    s.m_nDangerous1 = pick(0, 15);
    s.m_nDangerous2 = pick(0, 8) == 0 ? INT32_MAX : pick(0, 50);
    s.m_nAfterWinStop = pick(0, 2);
    return s;
}

// Usual thresholds, but one in ten of each is 0, INT32_MAX or a small negative number, as a
// hand-edited hive may hold; any after-stop mode.
inline ShoeSettings RandomEdgeSettings(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto extreme = [&](int usual) {
        switch (pick(0, 9)) {
            case 0:
                return 0;
            case 1:
                return INT32_MAX;
            case 2:
                return -pick(1, 5);
            default:
                return usual;
        }
    };
    ShoeSettings s;
    s.m_nWinStopMoney = extreme(pick(1, 60));
    s.m_nLossStopMoney = extreme(pick(1, 300));
    s.m_nWinStopNum = extreme(pick(1, 6));
    s.m_nDangerous1 = extreme(pick(1, 12));
    s.m_nDangerous2 = extreme(pick(1, 50));
    s.m_nAfterWinStop = pick(0, 2);
    return s;
}

// The default settings with other table limits: the cases of the bets shown and the money.
inline ShoeSettings Limits(int minimum, int maximum) {
    ShoeSettings s;
    s.m_nXXLimitMoney = minimum;
    s.m_nSXLimitMoney = maximum;
    return s;
}
