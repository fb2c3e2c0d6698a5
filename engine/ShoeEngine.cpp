#include "engine/ShoeEngine.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>

using Grid = CShoeObserver::Grid;

namespace {

// `yes` when `c`, else `no`. The pipeline's choices on won or lost, bet or pause are coin flips
// to the processor: marked so, the compiler picks a conditional move instead of a branch that it
// would mispredict half the time.
constexpr int Select(bool c, int yes, int no) {
    return __builtin_expect_with_probability(c, true, 0.5) ? yes : no;
}

// What the side rules say, relative to the current run: follow it, switch, or pause.
enum Advice : unsigned char { kFollow = 0, kSwitch = 1, kPause = 2, kAlarmPattern = 4 };

// The side rules and the alarm patterns, as plain comparisons on the last five run lengths
// (L0 the current run), the run index k and whether the hand just entered is before index 7.
// The rules are tried in the order of their numbers and the first that holds decides; the tests
// name them by these numbers.
constexpr unsigned char AdviceRules(int k, int L0, int L1, int L2, int L3, int L4, bool early) {
    unsigned char advice;
    if (L0 >= 4)  // Rule 1: a run of four or more goes on.
        advice = kFollow;
    else if (k >= 2 && L2 >= 2 && L1 == 1 && L0 == 1)  // Rule 2
        advice = kFollow;
    else if (k >= 2 && L1 == 1 && L0 == 2)  // Rule 3
        advice = kSwitch;
    else if (k >= 2 && L1 == 2 && L0 == 1)  // Rule 4
        advice = kSwitch;
    else if (early)  // Rule 5: before hand index 7 only rules 1 to 4 advise a bet.
        advice = kPause;
    else if (k >= 2 && L1 >= 3 && L0 == 1)  // Rule 6
        advice = kSwitch;
    else if (k >= 2 && L1 >= 2 && L0 == 2)  // Rule 7
        advice = kSwitch;
    else if (k >= 2 && L1 >= 1 && L0 == 3)  // Rule 8
        advice = kFollow;
    else if (k >= 4 && L4 == 1 && L3 == 1 && L2 == 1 && L1 == 1 && L0 == 1)  // Rule 9
        advice = kSwitch;
    else if (k >= 4 && L4 >= 2 && L3 == 1 && L2 == 1 && L1 == 1 && L0 == 1)  // Rule 10
        advice = kFollow;
    else  // Rule 11: nothing fits.
        advice = kPause;
    // While the alarm is on, advice given on these patterns (a) to (d) is turned over. Rules 1 to
    // 4 never show one and rules 6 to 10 always do, given four runs or more.
    const bool pattern = k >= 3 && ((L1 >= 1 && L0 == 3) ||                       // Pattern (a)
                                    (L1 >= 2 && L0 == 2) ||                       // Pattern (b)
                                    (L1 >= 3 && L0 == 1) ||                       // Pattern (c)
                                    (L3 >= 1 && L2 == 1 && L1 == 1 && L0 == 1));  // Pattern (d)
    return advice | (pattern ? kAlarmPattern : 0);
}

// Every rule compares a run length with at most 4 (L0), 3 (L1) or 2 (L2..L4) and the run index
// with at most 4, so the rules are tabulated over those clamped values. The table spares the
// simulations a chain of unpredictable branches per hand.
constexpr int kK = 5, kL0 = 5, kL1 = 4, kL2 = 3, kL3 = 3, kL4 = 3;

// The clamped run index and run lengths as one number, the run code, from 0 to kRunCodes - 1.
constexpr int kRunCodes = kK * kL0 * kL1 * kL2 * kL3 * kL4;
constexpr int RunCode(int k, int L0, int L1, int L2, int L3, int L4) {
    return ((((k * kL0 + L0) * kL1 + L1) * kL2 + L2) * kL3 + L3) * kL4 + L4;
}
// The run code of a shoe whose first banker or player hand was just entered.
constexpr int kFirstRunCode = RunCode(0, 1, 0, 0, 0, 0);

constexpr int AdviceIndex(int k, int L0, int L1, int L2, int L3, int L4, bool early) {
    return RunCode(k, L0, L1, L2, L3, L4) * 2 + early;
}

constexpr auto kAdviceTable = [] {
    std::array<unsigned char, kK * kL0 * kL1 * kL2 * kL3 * kL4 * 2> table{};
    for (int k = 0; k < kK; ++k)
        for (int L0 = 0; L0 < kL0; ++L0)
            for (int L1 = 0; L1 < kL1; ++L1)
                for (int L2 = 0; L2 < kL2; ++L2)
                    for (int L3 = 0; L3 < kL3; ++L3)
                        for (int L4 = 0; L4 < kL4; ++L4)
                            for (int early = 0; early < 2; ++early)
                                table[AdviceIndex(k, L0, L1, L2, L3, L4, early)] =
                                    AdviceRules(k, L0, L1, L2, L3, L4, early);
    return table;
}();

constexpr int Clamp(int value, int most) {
    return value < most ? value : most;
}

// The run code after a hand: kNextRunCode[code * 2 + 1] when the hand starts a new run,
// [code * 2] when it lengthens the current one. A hand then moves the code by one lookup
// instead of clamping five run lengths again.
constexpr auto kNextRunCode = [] {
    std::array<std::uint16_t, kRunCodes * 2> table{};
    for (int k = 0; k < kK; ++k)
        for (int L0 = 0; L0 < kL0; ++L0)
            for (int L1 = 0; L1 < kL1; ++L1)
                for (int L2 = 0; L2 < kL2; ++L2)
                    for (int L3 = 0; L3 < kL3; ++L3)
                        for (int L4 = 0; L4 < kL4; ++L4) {
                            const int code = RunCode(k, L0, L1, L2, L3, L4);
                            table[code * 2] = static_cast<std::uint16_t>(
                                RunCode(k, Clamp(L0 + 1, kL0 - 1), L1, L2, L3, L4));
                            table[code * 2 + 1] = static_cast<std::uint16_t>(
                                RunCode(Clamp(k + 1, kK - 1), 1, Clamp(L0, kL1 - 1),
                                        Clamp(L1, kL2 - 1), Clamp(L2, kL3 - 1), L3));
                        }
    return table;
}();

}  // namespace

void CShoeEngine::ResetShoe() {
    m_nStake.fill(0);
    m_ResultCell.fill(CCellRecord{});
    m_AdviceCell.fill(CCellRecord{});  // entries 0..3 are never written, so they stay empty
    m_nRunLen.fill(0);
    ResetCounters();
    if (m_pObserver) {
        for (int i = 0; i < kHands; ++i) {
            m_pObserver->CellChanged(Grid::Result, i);
            if (i >= kFirstAdvised) m_pObserver->CellChanged(Grid::Advice, i);
        }
    }
    HandsChanged();
}

void CShoeEngine::ResetCounters() {
    m_nYield = m_nWinCycles = m_nDangerCount = m_nScore = m_nHandCount = 0;
    m_nRunIndex = m_nLastSide = 0;
    m_derived = DerivedState{};
}

void CShoeEngine::StartSimulatedShoe() {
    // Clearing the record took a simulated shoe 3 to 7 % of its time.
    if (m_pObserver) {
        ResetShoe();
        return;
    }
    ResetCounters();
    // Run 0 is the current run, of length 0, until a banker or player hand starts it.
    m_nRunLen[0] = 0;
}

void CShoeEngine::TrackRun(int side) {
    if (m_nLastSide == SIDE_NONE) {
        m_nRunIndex = 0;
        m_nRunLen[0] = 1;
        m_derived.runCode = kFirstRunCode;
    } else {
        // Written without a branch on the side: in a simulation it is a coin flip.
        const int newRun = (side != m_nLastSide) & (m_nRunIndex + 1 < kHands);
        m_nRunIndex += newRun;
        m_nRunLen[m_nRunIndex] = Select(newRun, 1, m_nRunLen[m_nRunIndex] + 1);
        m_derived.runCode = kNextRunCode[m_derived.runCode * 2 + newRun];
    }
    m_nLastSide = side;
}

int CShoeEngine::RunCodeOfRecord() const {
    const int k = m_nRunIndex;
    auto L = [&](int back, int most) { return k >= back ? Clamp(m_nRunLen[k - back], most) : 0; };
    return RunCode(Clamp(k, kK - 1), L(0, kL0 - 1), L(1, kL1 - 1), L(2, kL2 - 1), L(3, kL3 - 1),
                   L(4, kL4 - 1));
}

int CShoeEngine::IsShoeOver() const {
    const ShoeSettings& s = *m_pSettings;
    const bool over =
        (m_nDangerCount >= s.m_nDangerous2) | (m_nWinCycles >= s.m_nWinStopNum) |
        (m_nHandCount >= kHands) | (m_nScore >= s.m_nWinStopMoney) |
        // 64-bit, so that the most negative stop-loss does not overflow
        (static_cast<long long>(m_nScore) <= -static_cast<long long>(s.m_nLossStopMoney));
    // No stop rule fired: the shoe goes on, whatever the after-stop mode.
    if (!over) return 0;
    if (s.m_nAfterWinStop == 1 || s.m_nAfterWinStop == 2) {
        // A fired rule is held back while the last hand entered was not lost (mode 1: and the
        // current run is four or longer).
        const bool notLost = m_nHandCount > 4 && m_nHandCount < kHands &&
                             m_AdviceCell[m_nHandCount - 1].m_nValue >= 0;
        if (notLost && (s.m_nAfterWinStop == 2 || m_nRunLen[m_nRunIndex] >= 4)) return 0;
    }
    return 1;
}

template <bool kWatched>
void CShoeEngine::EndPendingAdvice() {
    if (m_nHandCount <= 3 || m_nHandCount >= kHands) return;
    CCellRecord& pending = m_AdviceCell[m_nHandCount];
    // An already empty cell is left alone: repainting it would change nothing on screen.
    if (pending.m_nSide != SIDE_NONE || pending.m_nValue != 0) {
        pending.m_nSide = pending.m_nValue = 0;
        if constexpr (kWatched) CellChanged(Grid::Advice, m_nHandCount);
    }
}

void CShoeEngine::SettingsChanged() {
    if (IsShoeOver()) EndPendingAdvice<true>();
    HandsChanged();
}

int CShoeEngine::RecordHand(int side) {
    if (IsShoeOver()) {
        EndPendingAdvice<true>();  // settings changed behind the engine's back may have ended it
        NotifyShoeEnded();
        return 0;
    }
    if (EnterHand<true>(side) && !m_bSimulating) NotifyShoeEnded();
    return 1;
}

// Flattened: the whole hand in one function, the rule steps inlined. It starts on a cache line,
// so that its speed does not depend on where the linker happens to place it (measured: up to 2 %
// either way).
[[gnu::flatten, gnu::aligned(64)]] int CShoeEngine::SimulateHand(int side) {
    return EnterHand<false>(side);
}

template <bool kWatched>
int CShoeEngine::EnterHand(int side) {
    const int k = m_nHandCount;
    m_ResultCell[k].m_nSide = side;
    m_ResultCell[k].m_bShow = 1;
    if constexpr (kWatched) CellChanged(Grid::Result, k);
    if (side == SIDE_BANKER || side == SIDE_PLAYER) {
        TrackRun(side);
        // A bet advised for this hand counts towards the danger count; a pause does not.
        const int advised = m_AdviceCell[k].m_nSide;
        m_nDangerCount += (k > 3) & ((advised == SIDE_BANKER) | (advised == SIDE_PLAYER));
    }
    Settle<kWatched>();
    Score<kWatched>();
    Advance<kWatched>();
    const int over = IsShoeOver();
    if (over) EndPendingAdvice<kWatched>();
    if constexpr (kWatched) HandsChanged();
    return over;
}

void CShoeEngine::SettleAdvice() {
    Settle<true>();
}

void CShoeEngine::UpdateScore() {
    Score<true>();
}

void CShoeEngine::AdvanceHand() {
    Advance<true>();
}

// The steps below run once per hand of every simulated shoe on facts that are coin flips to the
// processor (won or lost, bet or pause), so they choose by selects and arithmetic, not branches.

template <bool kWatched>
void CShoeEngine::Settle() {
    const int k = m_nHandCount;
    if (k <= 3 || k >= kHands) return;
    const int r = m_ResultCell[k].m_nSide;
    const int a = m_AdviceCell[k].m_nSide;
    // A tie settles nothing and returns the stake.
    const int decided = (r == SIDE_BANKER) | (r == SIDE_PLAYER);
    const int stake = m_nStake[k] * decided;
    // Won or lost is a coin flip: a sign by arithmetic, where a select became a branch.
    const int v = stake * (2 * static_cast<int>(a == r) - 1);
    m_AdviceCell[k].ShowValue(v);
    m_nStake[k] = stake;
    if constexpr (kWatched) CellChanged(Grid::Advice, k);
    m_derived.valueSum += v;
    m_derived.absSum += Select(v < 0, -v, v);
    const bool bet = stake != 0;
    m_derived.prevBet = Select(bet, m_derived.lastBet, m_derived.prevBet);
    m_derived.lastBet = Select(bet, k, m_derived.lastBet);
    m_derived.prevBetValue = Select(bet, m_derived.lastBetValue, m_derived.prevBetValue);
    m_derived.lastBetValue = Select(bet, v, m_derived.lastBetValue);
    m_derived.walk.Step(k, v);
}

template <bool kWatched>
void CShoeEngine::Score() {
    assert(DerivedStateMatchesCells());
    m_nScore = m_nHandCount < kFirstAdvised ? 0 : m_derived.valueSum;
    if constexpr (kWatched) UpdateYield();
}

template <bool kWatched>
void CShoeEngine::Advance() {
    const int k = m_nHandCount;
    if (k >= 3 && k <= kHands - 2) {
        NextStake();
        // After a tie the advice of the tie hand stands.
        const int ruled = AdviseSide();
        const int a =
            Select((k > 3) & (m_ResultCell[k].m_nSide == SIDE_TIE), m_AdviceCell[k].m_nSide, ruled);
        m_AdviceCell[k + 1] = CCellRecord{1, 0, a};
        m_nStake[k + 1] = Select(a == SIDE_PAUSE, 0, m_nStake[k + 1]);
        if constexpr (kWatched) CellChanged(Grid::Advice, k + 1);
    }
    if (++m_nHandCount >= kHands) m_nHandCount = kHands;
}

void CShoeEngine::CycleWalk::Step(int w, int v) {
    const bool starts = (lookFrom != 0) & (v != 0);
    start = Select(starts, w, start);
    lookFrom = Select(starts, 0, lookFrom);
    // A win starts a pair or closes it, a loss breaks it, a pause or a tie leaves it.
    const bool won = v > 0;
    lookFrom = Select(won & (waitWin != 0), w + 1, lookFrom);
    waitWin = (won & !waitWin) | ((v == 0) & (waitWin != 0));
}

namespace {

// The progression's stake for recovering a loss of x units, x from 0 to kRecoverMost: the entry
// after the first entry that is x or more, or 1 when none is (x above the largest entry). Built
// once from the progression, so a hand looks it up instead of searching it.
constexpr int kRecoverMost = g_nProgression.back() + 1;
constexpr auto kRecoverStake = [] {
    std::array<std::uint16_t, kRecoverMost + 1> table{};
    for (int x = 0; x <= kRecoverMost; ++x) {
        int stake = 1;
        for (std::size_t j = 0; j < g_nProgression.size(); ++j) {
            if (x <= g_nProgression[j]) {
                // The last entry repeats the one before it, so j + 1 never runs past it in
                // practice; guard anyway.
                stake = g_nProgression[j + 1 < g_nProgression.size() ? j + 1 : j];
                break;
            }
        }
        table[x] = static_cast<std::uint16_t>(stake);
    }
    return table;
}();

}  // namespace

void CShoeEngine::NextStake() {
    const int h = m_nHandCount;
    if (h < 3 || h > kHands - 2) return;
    const int t = h + 1;
    assert(DerivedStateMatchesCells());
    // The last two bets of the current cycle, A the later: the earlier bet comes before the later
    // one, so having it implies having both.
    const bool hasA = m_derived.lastBet >= m_derived.walk.start;
    const bool hasB = m_derived.prevBet >= m_derived.walk.start;
    // Their values are kept as they are settled: read back from the cells, they would wait for the
    // cell just written.
    const int A = Select(hasA, m_derived.lastBetValue, 0);
    const int B = Select(hasB, m_derived.prevBetValue, 0);
    const bool wonBoth = (A > 0) & (B > 0);
    const bool wonAfterLoss = (A > 0) & (B < 0);
    // Lost twice: recover the last loss; won then lost: recover the net of the two.
    const long long x = std::llabs(static_cast<long long>(A) + (B < 0 ? 0 : B));
    const int recover = kRecoverStake[x < kRecoverMost ? x : kRecoverMost];

    // Capped first: twice a value written straight into a cell could overflow.
    const int doubled = 2 * std::clamp(A, 0, kStakeCap);
    int stake = Select(wonAfterLoss, doubled, recover);
    stake = Select(wonBoth, 1, stake);
    stake = Select(hasB, stake, 2);
    stake = Select(hasA, stake, 1);

    // Two won bets close the cycle: the danger count starts again, and the cycle counts as won
    // unless the hand just entered was a tie or a pause.
    const bool closes = hasB & wonBoth;
    m_nDangerCount = Select(closes, 0, m_nDangerCount);
    const int result = m_ResultCell[h].m_nSide;
    const int advised = m_AdviceCell[h].m_nSide;
    m_nWinCycles += closes & (result != SIDE_TIE) & (advised != SIDE_PAUSE);
    if (hasB & !wonBoth & !wonAfterLoss & (recover > kForcedStop)) {
        // One past the won-cycle limit ends the shoe; at the largest limit the limit itself does,
        // and one past it would overflow.
        const int limit = m_pSettings->m_nWinStopNum;
        m_nWinCycles = limit < INT32_MAX ? limit + 1 : limit;
    }
    m_nStake[t] = stake > kStakeCap ? kStakeCap : stake;
}

int CShoeEngine::AdviseSide() const {
    const int h = m_nHandCount;
    const int k = m_nRunIndex;
    if (k < 0 || h < 3 || h > kHands) return SIDE_NONE;  // out of range: no advice at all
    assert(m_derived.runCode == RunCodeOfRecord());
    const unsigned char advice = kAdviceTable[m_derived.runCode * 2 + (h < 7)];
    // The alarm is on from m_nDangerous1 bets since the last won cycle; it turns banker and
    // player over on the patterns (a) to (d) and leaves a pause alone.
    const bool alarm =
        ((advice & kAlarmPattern) != 0) & (m_nDangerCount >= m_pSettings->m_nDangerous1);
    const bool other = ((advice & 3) == kSwitch) != alarm;
    const int S = m_nLastSide;
    const int side = Select(other, Select(S == SIDE_BANKER, SIDE_PLAYER, SIDE_BANKER), S);
    return Select((advice & 3) == kPause, SIDE_PAUSE, side);
}

std::string CShoeEngine::ResultLetters(int count) const {
    std::string letters;
    for (int i = 0; i < count && i < kHands; ++i) {
        if (const char c = ReplayLetter(m_ResultCell[i].m_nSide)) letters += c;
    }
    return letters;
}

void CShoeEngine::Replay(std::string_view letters) {
    ResetShoe();
    if (IsShoeOver()) return;
    for (const char letter : letters) {
        const int side = SideOfReplayLetter(letter);
        if (side == SIDE_NONE) continue;
        RecordHand(side);
        if (IsShoeOver()) break;
    }
}

void CShoeEngine::ReplayUnder(const ShoeSettings& settings, std::string_view letters) {
    // Restores the pointer on every way out, so the engine never keeps settings that die.
    struct Restore {
        CShoeEngine& engine;
        const ShoeSettings* former;
        ~Restore() { engine.m_pSettings = former; }
    } restore{*this, m_pSettings};
    m_pSettings = &settings;
    Replay(letters);
}

int CShoeEngine::Back() {
    if (m_nHandCount == 0) return 0;
    Replay(ResultLetters(m_nHandCount - 1));
    return 1;
}

int CShoeEngine::BaseUnit() const {
    const int perMax = m_pSettings->m_nSXLimitMoney / 200;
    return m_pSettings->m_nXXLimitMoney < perMax ? m_pSettings->m_nXXLimitMoney : perMax;
}

std::int64_t CShoeEngine::ComputeCommission() const {
    long long sum = 0;
    for (int i = kFirstAdvised; i < m_nHandCount && i < kHands; ++i) {
        const CCellRecord& cell = m_AdviceCell[i];
        if (cell.m_nSide == SIDE_BANKER && cell.m_nValue > 0) sum += cell.m_nValue;
    }
    // At most 66 x 300 units x 0.05 x (2^31 / 200) yuan: well inside 64 bits.
    return static_cast<std::int64_t>(static_cast<double>(sum) * 0.05 * BaseUnit());
}

std::int64_t CShoeEngine::WonAmount() const {
    if (m_nScore < 1) return 0;
    return static_cast<std::int64_t>(m_nScore) * BaseUnit() - ComputeCommission();
}

void CShoeEngine::RebuildDerivedState() {
    m_derived = DerivedFromRecord();
}

CShoeEngine::DerivedState CShoeEngine::DerivedFromRecord() const {
    // Cells up to m_nHandCount may be settled (the pipeline settles hand m_nHandCount before it
    // advances); a pending cell has value 0 and so adds nothing, counts as no bet and leaves the
    // cycle walk where it is.
    DerivedState d;
    for (int i = kFirstAdvised; i <= m_nHandCount && i < kHands; ++i) {
        const int v = m_AdviceCell[i].m_nValue;
        d.valueSum += v;
        d.absSum += std::abs(v);
        if (v != 0) {
            d.prevBet = d.lastBet;
            d.lastBet = i;
            d.prevBetValue = d.lastBetValue;
            d.lastBetValue = v;
        }
        d.walk.Step(i, v);
    }
    d.runCode = RunCodeOfRecord();
    return d;
}
