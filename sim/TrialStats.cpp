/*
 * Turns per-shoe outcomes into exact integer counts and 128-bit sums, and derives from them
 * per-shoe estimates with a 95% interval. Add folds one shoe into the counts, into the two Moments
 * and into the worst and best marks through Worse and Better. Merge combines accumulators on a
 * copy and commits only when no sum overflows. Serialize writes twenty fields in a fixed order,
 * and Parse reads them back in that same order and then rejects, through Consistent, figures no
 * test could produce.
 */
#include "sim/TrialStats.h"

#include <cmath>
#include <tuple>
#include <vector>

#include "sim/DecimalText.h"

namespace {

// Two-sided 95% point of the normal distribution.
constexpr double kZ95 = 1.959963984540054;

// Strict orders of the marked shoes; the position breaks ties, so merging in any order keeps
// the same shoe.
bool Worse(const MarkedShoe& a, const MarkedShoe& b) {
    // Both orders keep the earlier run and shoe on a tie: of two shoes at -500 cents and score 3,
    // one at run 0 shoe 9 and one at run 1 shoe 4, run 0 wins in each order.
    return std::tie(a.netCents, a.score) != std::tie(b.netCents, b.score)
               ? std::tie(a.netCents, a.score) < std::tie(b.netCents, b.score)
               : std::tie(a.run, a.shoe) < std::tie(b.run, b.shoe);
}

bool Better(const MarkedShoe& a, const MarkedShoe& b) {
    return std::tie(a.netCents, a.score) != std::tie(b.netCents, b.score)
               ? std::tie(a.netCents, a.score) > std::tie(b.netCents, b.score)
               : std::tie(a.run, a.shoe) < std::tie(b.run, b.shoe);
}

unsigned __int128 Magnitude(__int128 x) {
    // Negating in unsigned arithmetic gives 2^127 for the lowest __int128, with no signed
    // overflow.
    return x < 0 ? -static_cast<unsigned __int128>(x) : static_cast<unsigned __int128>(x);
}

// A whole decimal number of 128 bits: an optional minus sign where `isSigned`, then digits.
std::optional<unsigned __int128> ParseMagnitude(std::string_view t, bool& negative, bool isSigned) {
    negative = isSigned && !t.empty() && t.front() == '-';
    if (negative) t.remove_prefix(1);
    // 2^128 has 39 digits, so longer text cannot fit.
    if (t.empty() || t.size() > 39) return std::nullopt;
    unsigned __int128 v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        const unsigned __int128 next = v * 10 + static_cast<unsigned>(c - '0');
        // When v * 10 + digit wraps, dividing by 10 no longer gives v back.
        if (next / 10 != v) return std::nullopt;  // past 2^128
        v = next;
    }
    return v;
}

}  // namespace

// The field order here must match Parse: seven counts, commission, score sum and squares, money
// sum and squares, then score, cents, run and shoe for worst and then best, 20 in all.
std::string CTrialStats::Serialize() const {
    std::string line;
    const auto put = [&line](const std::string& field) {
        if (!line.empty()) line += ' ';
        line += field;
    };
    for (const std::int64_t n : {m_nShoes, m_nHands, m_nBanker, m_nPlayer, m_nTie, m_nWon, m_nLost})
        put(std::to_string(n));
    put(DecimalText(m_commissionCents));
    put(DecimalText(m_score.sum));
    put(DecimalText(m_score.squares));
    put(DecimalText(m_yuan.sum));
    put(DecimalText(m_yuan.squares));
    for (const MarkedShoe* m : {&m_worst, &m_best}) {
        put(std::to_string(m->score));
        put(std::to_string(m->netCents));
        put(std::to_string(m->run));
        put(std::to_string(m->shoe));
    }
    return line;
}

std::optional<CTrialStats> CTrialStats::Parse(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        fields.push_back(text.substr(0, space));
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    // Two spaces in a row give an empty field, which ParseMagnitude refuses.
    if (fields.size() != 20) return std::nullopt;
    std::size_t next = 0;
    bool ok = true;
    // Reads the next field into `out`, which must hold it exactly.
    const auto take = [&](auto& out) {
        using T = std::remove_reference_t<decltype(out)>;
        bool negative = false;
        // T(-1) < T(0) holds only for signed T, so the unsigned squares fields refuse a minus
        // sign.
        const auto magnitude = ParseMagnitude(fields[next++], negative, T(-1) < T(0));
        if (!magnitude) {
            ok = false;
            return;
        }
        const T value = negative ? static_cast<T>(-*magnitude) : static_cast<T>(*magnitude);
        // The value must come back as the same number in T.
        const unsigned __int128 back = value < T(0) ? -static_cast<unsigned __int128>(value)
                                                    : static_cast<unsigned __int128>(value);
        // The round trip rejects what T cannot hold. For an int score, "2147483648" casts to a
        // negative value without a minus sign and fails, while "-2147483648" passes. "-0" fails
        // too, since the value is not below zero.
        if (back != *magnitude || (negative && !(value < T(0))) || (!negative && value < T(0)))
            ok = false;
        // Every one of the 20 fields is still taken after a failure, and `ok` alone decides the
        // result.
        out = value;
    };
    CTrialStats s;
    for (std::int64_t* n :
         {&s.m_nShoes, &s.m_nHands, &s.m_nBanker, &s.m_nPlayer, &s.m_nTie, &s.m_nWon, &s.m_nLost})
        take(*n);
    take(s.m_commissionCents);
    take(s.m_score.sum);
    take(s.m_score.squares);
    take(s.m_yuan.sum);
    take(s.m_yuan.squares);
    for (MarkedShoe* m : {&s.m_worst, &s.m_best}) {
        take(m->score);
        take(m->netCents);
        take(m->run);
        take(m->shoe);
    }
    if (!ok || !s.Consistent()) return std::nullopt;
    return s;
}

bool CTrialStats::Consistent() const {
    using I = __int128;
    const I shoes = m_nShoes;
    // A shoe's score is an int and its money an int64 of cents: the sums stay within the shoes
    // times those ranges.
    constexpr I kScoreRange = I{1} << 31, kCentsRange = I{1} << 63;
    const bool counts = m_nShoes >= 0 && m_nHands >= 0 && m_nBanker >= 0 && m_nPlayer >= 0 &&
                        m_nTie >= 0 && m_nWon >= 0 && m_nLost >= 0 &&
                        I{m_nBanker} + m_nPlayer + m_nTie == m_nHands &&
                        I{m_nWon} + m_nLost <= shoes;
    const bool sums =
        Magnitude(m_score.sum) <= static_cast<unsigned __int128>(shoes * kScoreRange) &&
        Magnitude(m_yuan.sum) <= static_cast<unsigned __int128>(shoes * kCentsRange) &&
        m_commissionCents >= 0 && m_commissionCents <= shoes * kCentsRange;
    const auto marked = [&](const MarkedShoe& m) {
        // With no shoes, both marks must be default; Add never sets them otherwise.
        return m_nShoes == 0 ? m == MarkedShoe{} : m.run >= 0 && m.shoe >= 0;
    };
    return counts && sums && marked(m_worst) && marked(m_best) &&
           std::tie(m_worst.netCents, m_worst.score) <= std::tie(m_best.netCents, m_best.score);
}

void CTrialStats::Moments::Add(std::int64_t x) {
    sum += x;
    const unsigned __int128 m = Magnitude(x);
    // |x| is at most 2^63, so each square fits in 128 bits; only the running total can wrap.
    squares += m * m;
}

Estimate CTrialStats::Moments::Estimated(std::int64_t n, double scale) const {
    using U = unsigned __int128;
    Estimate e;
    if (n <= 0) return e;
    // Shift by q, the mean truncated to an integer: sum = q n + r with |r| < n. The sum of the
    // squared deviations from q is small whatever the size of the figures, and computing it in
    // arithmetic modulo 2^128 gives it exactly even when the sum of squares itself wrapped.
    const __int128 q = sum / n;
    // Division truncates toward zero, so r takes the sign of the sum: a sum of -7 over 2 shoes
    // gives q = -3 and r = -1.
    const __int128 r = sum - q * n;
    const U uq = static_cast<U>(q);
    // For 3, 4, 4: sum 11, q 3, r 2, squares 41, so shifted = 41 - 66 + 27 = 2, the squared
    // deviations from 3.
    const U shifted = squares - 2 * uq * static_cast<U>(sum) + static_cast<U>(n) * uq * uq;
    const long double count = static_cast<long double>(n);
    const long double rest = static_cast<long double>(r);
    e.mean = e.low = e.high =
        static_cast<double>((static_cast<long double>(q) + rest / count) / scale);
    // With a single shoe, sd and se stay 0 and the interval collapses to the mean.
    if (n < 2) return e;
    // Deviations from the mean = deviations from q - n (mean - q)^2.
    long double spread = static_cast<long double>(shifted) - rest * rest / count;
    // Rounding in long double can push a true zero slightly below it.
    if (spread < 0) spread = 0;
    const long double variance = spread / (count - 1);
    e.sd = static_cast<double>(std::sqrt(variance) / scale);
    e.se = static_cast<double>(std::sqrt(variance / count) / scale);
    e.low = e.mean - kZ95 * e.se;
    e.high = e.mean + kZ95 * e.se;
    return e;
}

void CTrialStats::Add(const ShoeOutcome& shoe, std::int64_t run, std::int64_t shoeIndex) {
    const MarkedShoe mark{shoe.score, shoe.netCents, run, shoeIndex};
    if (m_nShoes == 0) {
        // The first shoe seeds both marks, so comparisons never start from the default mark.
        m_worst = m_best = mark;
    } else {
        if (Worse(mark, m_worst)) m_worst = mark;
        if (Better(mark, m_best)) m_best = mark;
    }
    ++m_nShoes;
    m_nHands += shoe.hands;
    m_nBanker += shoe.banker;
    m_nPlayer += shoe.player;
    m_nTie += shoe.tie;
    m_nWon += shoe.netCents > 0;
    // A shoe with netCents 0 counts in neither total.
    m_nLost += shoe.netCents < 0;
    m_commissionCents += shoe.commissionCents;
    m_score.Add(shoe.score);
    m_yuan.Add(shoe.netCents);
}

bool CTrialStats::Merge(const CTrialStats& other) {
    if (other.m_nShoes == 0) return true;
    if (m_nShoes == 0) {
        *this = other;
        return true;
    }
    CTrialStats sum = *this;
    bool overflow = false;
    const auto add = [&overflow](auto& to, auto from) {
        // The call comes before ||, so every add runs even after an overflow.
        overflow = __builtin_add_overflow(to, from, &to) || overflow;
    };
    add(sum.m_nShoes, other.m_nShoes);
    add(sum.m_nHands, other.m_nHands);
    add(sum.m_nBanker, other.m_nBanker);
    add(sum.m_nPlayer, other.m_nPlayer);
    add(sum.m_nTie, other.m_nTie);
    add(sum.m_nWon, other.m_nWon);
    add(sum.m_nLost, other.m_nLost);
    add(sum.m_commissionCents, other.m_commissionCents);
    add(sum.m_score.sum, other.m_score.sum);
    add(sum.m_yuan.sum, other.m_yuan.sum);
    if (overflow) return false;
    sum.m_score.squares += other.m_score.squares;  // modulo 2^128 by design
    sum.m_yuan.squares += other.m_yuan.squares;
    // Ties are broken by position, so the kept shoe does not depend on merge order.
    if (Worse(other.m_worst, sum.m_worst)) sum.m_worst = other.m_worst;
    if (Better(other.m_best, sum.m_best)) sum.m_best = other.m_best;
    *this = sum;
    return true;
}

double CTrialStats::HandsPerShoe() const {
    // No shoes gives 0 rather than a division by zero.
    return m_nShoes == 0 ? 0.0 : static_cast<double>(m_nHands) / static_cast<double>(m_nShoes);
}
