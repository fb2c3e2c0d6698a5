// The coin game played by a plain implementation of the adviser's strategy beside the engine's
// own, on the same shoes: the yardstick for the engine's speed. The plain one keeps the record in
// arrays and does what the rules say the obvious way: a chain of tests for the side, a walk
// over the cycle for the stake, the stop rules and the yield worked out at every hand.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "engine/ShoeEngine.h"
#include "sim/ShoeGame.h"
#include "sim/ShoeRandom.h"

namespace {

// Plays one shoe in arrays of 66 slots indexed by hand number. Hands 0 to 3 are only recorded;
// stakes and values start at hand 4. Entering hand k also fills the stake and the advice for hand
// k + 1.
class CPlainShoe {
public:
    explicit CPlainShoe(const ShoeSettings& settings) : s(settings) {}

    // Each shoe must start here, because Enter indexes every array by `hands`.
    void Reset() {
        result = advice = value = stake = runs = {};
        runCount = danger = cycles = hands = score = yield = 0;
        lastSide = SIDE_NONE;
    }

    // The loss limit is widened before it is negated, so a large m_nLossStopMoney cannot overflow
    // int.
    bool Over() const {
        const bool fired =
            danger >= s.m_nDangerous2 || cycles >= s.m_nWinStopNum || hands >= 66 ||
            score >= s.m_nWinStopMoney ||
            static_cast<long long>(score) <= -static_cast<long long>(s.m_nLossStopMoney);
        if (!fired) return false;
        // After-win-stop modes 1 and 2 can keep a stopped shoe going. This needs more than four
        // hands, fewer than 66, and a last hand that was not lost. Mode 2 then always goes on;
        // mode 1 goes on only while the current run is at least 4 long.
        if (s.m_nAfterWinStop == 1 || s.m_nAfterWinStop == 2) {
            const bool notLost = hands > 4 && hands < 66 && value[hands - 1] >= 0;
            const int current = runCount > 0 ? runs[runCount - 1] : 0;
            if (notLost && (s.m_nAfterWinStop == 2 || current >= 4)) return false;
        }
        return true;
    }

    void Enter(int side) {
        const int k = hands;
        result[k] = side;
        if (side != SIDE_TIE) {
            // Ties leave the runs and lastSide untouched, so a run goes on across them.
            if (runCount > 0 && side == lastSide) {
                ++runs[runCount - 1];
            } else {
                runs[runCount++] = 1;
            }
            lastSide = side;
            // danger counts every decided hand that had a side advised, won or lost. Only two wins
            // in a row in NextStake set it back to 0.
            if (k > 3 && (advice[k] == SIDE_BANKER || advice[k] == SIDE_PLAYER)) ++danger;
        }
        if (k > 3) {
            if (side == SIDE_TIE) {
                // A tie returns the bet. Its stake of 0 also makes NextStake skip this hand when
                // it looks for the last two bets.
                stake[k] = 0;
                value[k] = 0;
            } else {
                value[k] = advice[k] == side ? stake[k] : -stake[k];
            }
        }
        // The yield truncates toward zero. For example, score 3 on 10 staked gives 30, and score
        // -5 on 30 staked gives -16.
        score = 0;
        int staked = 0;
        for (int i = 4; i <= k; ++i) {
            score += value[i];
            staked += std::abs(value[i]);
        }
        yield = score == 0 || staked == 0 ? 0 : score * 100 / staked;
        // Only hands 3 to 64 prepare a next hand, so k + 1 never passes the last slot, 65.
        if (k >= 3 && k <= 64) {
            stake[k + 1] = NextStake(k);
            int next = Advise(k);
            // After a tie the earlier advice is kept in place of the rules' new choice, but the
            // stake still comes from NextStake.
            if (k > 3 && side == SIDE_TIE) next = advice[k];
            advice[k + 1] = next;
            if (next == SIDE_PAUSE) stake[k + 1] = 0;
        }
        ++hands;
        // When this hand ended the shoe, the advice just written for the next slot is cleared.
        if (Over() && hands < 66) advice[hands] = SIDE_NONE;
    }

    int hands = 0;
    int score = 0;
    int yield = 0;

private:
    // The stake for hand k + 1: from the last two bets of the current cycle.
    int NextStake(int k) {
        // The current cycle starts after a win that follows another settled win, at the next hand
        // with a nonzero value. For example, with values +1, +1, -1 at hands 4 to 6 and k = 7,
        // start becomes 6.
        int start = 4;
        bool oneWon = false;
        for (int i = 4; i < k; ++i) {
            if (value[i] > 0 && oneWon) {
                oneWon = false;
                for (int j = i + 1; j <= k; ++j) {
                    if (value[j] != 0) {
                        start = j;
                        break;
                    }
                }
            } else if (value[i] != 0) {
                oneWon = value[i] > 0;
            }
        }
        // This walks back from k to the cycle start. It keeps the latest hand with a stake in
        // `last` and the one before it in `before`.
        int last = -1, before = -1;
        for (int i = k; i >= start && before < 0; --i) {
            if (stake[i] == 0) continue;
            (last < 0 ? last : before) = i;
        }
        // No bet in the cycle yet gives a stake of 1; one bet so far gives 2.
        if (last < 0) return 1;
        if (before < 0) return 2;
        const int a = value[last], b = value[before];
        // Two wins close the cycle. danger is reset, and a cycle is counted unless hand k was a
        // tie or a pause.
        if (a > 0 && b > 0) {
            danger = 0;
            if (result[k] != SIDE_TIE && advice[k] != SIDE_PAUSE) ++cycles;
            return 1;
        }
        // A win after a loss doubles the win. For example, a = 5 gives 10, capped at 300.
        if (a > 0 && b < 0) return std::min(2 * a, 300);
        // Two losses make the loss to cover |a|. A loss after a win makes it |a + b|, so a = -4
        // and b = +1 give 3. The next stake is the table entry after the first entry at least that
        // large, or 1 when none is.
        const int loss = b < 0 ? std::abs(a) : std::abs(a + b);
        int next = 1;
        for (std::size_t j = 0; j + 1 < g_nProgression.size(); ++j) {
            if (loss <= g_nProgression[j]) {
                next = g_nProgression[j + 1];
                break;
            }
        }
        // A stake above 100 pushes cycles past m_nWinStopNum, so Over stops the shoe.
        if (next > 100) cycles = s.m_nWinStopNum + 1;
        return std::min(next, 300);
    }

    // The side for hand k + 1 by the numbered rules on the runs.
    int Advise(int k) const {
        const int n = runCount;
        // L(i) is the length of the run i runs back from the current one, or 0 when there are that
        // few runs. The first rule that matches wins. Before hand 7 only the first three rules can
        // choose a side.
        auto L = [&](int back) { return n > back ? runs[n - 1 - back] : 0; };
        const int L0 = L(0), L1 = L(1), L2 = L(2), L3 = L(3), L4 = L(4);
        const int same = lastSide;
        const int other = lastSide == SIDE_BANKER ? SIDE_PLAYER : SIDE_BANKER;
        const bool three = n >= 3, five = n >= 5;
        int side = SIDE_PAUSE;
        if (L0 >= 4)
            side = same;
        else if (three && L2 >= 2 && L1 == 1 && L0 == 1)
            side = same;
        else if (three && L1 == 1 && L0 == 2)
            side = other;
        else if (three && L1 == 2 && L0 == 1)
            side = other;
        else if (k < 7)
            side = SIDE_PAUSE;
        else if (three && L1 >= 3 && L0 == 1)
            side = other;
        else if (three && L1 >= 2 && L0 == 2)
            side = other;
        else if (three && L1 >= 1 && L0 == 3)
            side = same;
        else if (five && L4 == 1 && L3 == 1 && L2 == 1 && L1 == 1 && L0 == 1)
            side = other;
        else if (five && L4 >= 2 && L3 == 1 && L2 == 1 && L1 == 1 && L0 == 1)
            side = same;
        // These are the run shapes of the later rules. Once danger reaches m_nDangerous1 with at
        // least four runs, a chosen side is flipped; a pause never is.
        const bool pattern = (L1 >= 1 && L0 == 3) || (L1 >= 2 && L0 == 2) || (L1 >= 3 && L0 == 1) ||
                             (L3 >= 1 && L2 == 1 && L1 == 1 && L0 == 1);
        if (side != SIDE_PAUSE && danger >= s.m_nDangerous1 && n >= 4 && pattern)
            side = side == SIDE_BANKER ? SIDE_PLAYER : SIDE_BANKER;
        return side;
    }

    // Only a reference is held, so the settings must outlive the object.
    const ShoeSettings& s;
    std::array<int, 66> result{}, advice{}, value{}, stake{}, runs{};
    int runCount = 0;
    int lastSide = SIDE_NONE;
    int danger = 0;
    int cycles = 0;
};

// The coin is seeded from the shoe number with the same arguments passed to PlayCoinShoe, and
// PlainScore plays until Over.
int PlainScore(CPlainShoe& plain, std::int64_t shoe) {
    CShoeRandom coin(28, 1, shoe);
    plain.Reset();
    while (!plain.Over()) plain.Enter(coin.NextSide());
    return plain.score;
}

// Shoes of a coin test through the plain implementation (0) or the engine (1). The two must give
// the same scores, or the comparison would mean nothing: the first shoes are checked first.
void BM_CoinShoeAgainstReference(benchmark::State& state) {
    const ShoeSettings settings;
    CPlainShoe plain(settings);
    CShoeEngine engine(settings);
    // This agreement check runs before the timed loop, so it adds nothing to the measured time.
    for (std::int64_t shoe = 1; shoe <= 5000; ++shoe) {
        if (PlainScore(plain, shoe) != PlayCoinShoe(engine, 28, 1, shoe).score) {
            state.SkipWithError("the plain implementation disagrees with the engine");
            return;
        }
    }
    const bool fast = state.range(0) == 1;
    std::int64_t shoe = 0;
    // Shoe numbers count up from 1 in each variant, so both time the same sequence of shoes.
    for (auto _ : state) {
        ++shoe;
        const int score = fast ? PlayCoinShoe(engine, 28, 1, shoe).score : PlainScore(plain, shoe);
        benchmark::DoNotOptimize(score);
    }
    state.SetLabel(fast ? "engine" : "plain");
    // Each iteration plays one shoe, so the iteration rate is shoes per second.
    state.counters["shoes_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CoinShoeAgainstReference)->Arg(0)->Arg(1);

}  // namespace
