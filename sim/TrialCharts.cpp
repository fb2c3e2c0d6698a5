#include "sim/TrialCharts.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// Rounds down to a multiple of `width` (> 0), negative numbers included.
std::int64_t FloorTo(std::int64_t x, std::int64_t width) {
    std::int64_t q = x / width;
    if (x % width != 0 && x < 0) --q;
    return q * width;
}

}  // namespace

void CTrialCharts::Extremes::Add(const Point& p) {
    // The first of equal lows or highs stays, so the points drawn do not depend on bucket sizes.
    if (p.value < low.value) low = p;
    if (p.value > high.value) high = p;
    last = p;
}

void CTrialCharts::Extremes::Merge(const Extremes& next) {
    if (next.low.value < low.value) low = next.low;
    if (next.high.value > high.value) high = next.high;
    last = next.last;
}

void CTrialCharts::Running::Add(std::int64_t x) {
    total += x;
    peak = std::max(peak, total);
    low = std::min(low, total);
    drawdown = std::max(drawdown, peak - total);
}

void CTrialCharts::Add(int score, std::int64_t netCents) {
    ++m_nShoes;
    m_units.Add(score);
    m_cents.Add(netCents);
    // The common case first: one unit a bin, and a score inside the range already seen.
    const std::int64_t bin = static_cast<std::int64_t>(score) - m_nLow;
    if (m_nBinWidth == 1 && bin >= 0 && bin < static_cast<std::int64_t>(m_bins.size())) {
        ++m_bins[static_cast<std::size_t>(bin)];
    } else {
        AddToHistogram(score);
    }

    const Point units{m_nShoes, m_units.total};
    const Point cents{m_nShoes, m_cents.total};
    // Shoe n (from 1) falls in bucket (n - 1) / width; the width is a power of two.
    std::int64_t bucket = (m_nShoes - 1) >> m_nBucketShift;
    if (bucket == kMaxBuckets) {
        // Every bucket is full: pairs of them become one bucket twice as wide.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_buckets.size(); i += 2, ++kept) {
            Bucket merged = m_buckets[i];
            if (i + 1 < m_buckets.size()) {
                merged.units.Merge(m_buckets[i + 1].units);
                merged.cents.Merge(m_buckets[i + 1].cents);
            }
            m_buckets[kept] = merged;
        }
        m_buckets.resize(kept);
        ++m_nBucketShift;
        bucket = (m_nShoes - 1) >> m_nBucketShift;
    }
    if (bucket == static_cast<std::int64_t>(m_buckets.size())) {
        Bucket b;
        b.units.Start(units);
        b.cents.Start(cents);
        m_buckets.push_back(b);
    } else {
        m_buckets.back().units.Add(units);
        m_buckets.back().cents.Add(cents);
    }
}

void CTrialCharts::AddToHistogram(std::int64_t score, std::int64_t count) {
    if (m_bins.empty()) {
        m_nLow = FloorTo(score, m_nBinWidth);
        m_bins.assign(1, count);
        return;
    }
    for (;;) {
        const std::int64_t low = std::min(m_nLow, FloorTo(score, m_nBinWidth));
        const std::int64_t end =
            std::max(m_nLow + static_cast<std::int64_t>(m_bins.size()) * m_nBinWidth,
                     FloorTo(score, m_nBinWidth) + m_nBinWidth);
        const std::int64_t bins = (end - low) / m_nBinWidth;
        if (bins <= kMaxBins) {
            if (low < m_nLow) {
                m_bins.insert(m_bins.begin(),
                              static_cast<std::size_t>((m_nLow - low) / m_nBinWidth), 0);
                m_nLow = low;
            }
            m_bins.resize(static_cast<std::size_t>(bins), 0);
            m_bins[static_cast<std::size_t>((score - m_nLow) / m_nBinWidth)] += count;
            return;
        }
        // Too wide a range for one unit a bin: bins twice as wide, from an aligned start.
        WidenBins();
    }
}

void CTrialCharts::WidenBins() {
    const std::int64_t width = m_nBinWidth * 2;
    if (m_bins.empty()) {
        m_nBinWidth = width;
        return;
    }
    const std::int64_t newLow = FloorTo(m_nLow, width);
    const std::int64_t newEnd =
        FloorTo(m_nLow + static_cast<std::int64_t>(m_bins.size()) * m_nBinWidth - 1, width) + width;
    std::vector<std::int64_t> wider(static_cast<std::size_t>((newEnd - newLow) / width), 0);
    for (std::size_t i = 0; i < m_bins.size(); ++i) {
        const std::int64_t from = m_nLow + static_cast<std::int64_t>(i) * m_nBinWidth;
        wider[static_cast<std::size_t>((from - newLow) / width)] += m_bins[i];
    }
    m_bins = std::move(wider);
    m_nLow = newLow;
    m_nBinWidth = width;
}

bool CTrialCharts::Running::Append(const Running& next) {
    // In 128 bits: hand-made totals may pass 64 bits, which is refused.
    using I = __int128;
    // The fall inside `next` from this part's peak, or from a peak of its own.
    const I fall = std::max({I{drawdown}, I{next.drawdown}, I{peak} - (I{total} + next.low)});
    const I high = std::max(I{peak}, I{total} + next.peak);
    const I least = std::min(I{low}, I{total} + next.low);
    const I end = I{total} + next.total;
    constexpr I kMin = std::numeric_limits<std::int64_t>::min();
    constexpr I kMax = std::numeric_limits<std::int64_t>::max();
    for (const I v : {fall, high, least, end}) {
        if (v < kMin || v > kMax) return false;
    }
    drawdown = static_cast<std::int64_t>(fall);
    peak = static_cast<std::int64_t>(high);
    low = static_cast<std::int64_t>(least);
    total = static_cast<std::int64_t>(end);
    return true;
}

bool CTrialCharts::Running::Consistent() const {
    // The start, 0, counts as a point: the peak is at least 0 and the end, the low at most both;
    // the deepest fall is at least the fall to the end and at most the peak less the low.
    return peak >= 0 && peak >= total && low <= 0 && low <= total && drawdown >= 0 &&
           static_cast<__int128>(peak) - total <= drawdown &&
           static_cast<__int128>(drawdown) <= static_cast<__int128>(peak) - low;
}

bool CTrialCharts::AppendSummary(const CTrialCharts& next) {
    if (next.m_nShoes == 0) return true;
    std::int64_t shoes = 0;
    Running units = m_units, cents = m_cents;
    if (__builtin_add_overflow(m_nShoes, next.m_nShoes, &shoes) || !units.Append(next.m_units) ||
        !cents.Append(next.m_cents)) {
        return false;
    }
    while (m_nBinWidth < next.m_nBinWidth) WidenBins();
    for (std::size_t i = 0; i < next.m_bins.size(); ++i) {
        if (next.m_bins[i] != 0)
            AddToHistogram(next.m_nLow + static_cast<std::int64_t>(i) * next.m_nBinWidth,
                           next.m_bins[i]);
    }
    m_units = units;
    m_cents = cents;
    m_nShoes = shoes;
    m_buckets.clear();
    m_nBucketShift = 0;
    return true;
}

std::string CTrialCharts::SerializeSummary() const {
    std::string text = std::to_string(m_nShoes) + ' ' + std::to_string(m_nLow) + ' ' +
                       std::to_string(m_nBinWidth) + ' ' + std::to_string(m_bins.size());
    for (const std::int64_t n : m_bins) text += ' ' + std::to_string(n);
    for (const Running* r : {&m_units, &m_cents}) {
        for (const std::int64_t n : {r->total, r->peak, r->low, r->drawdown})
            text += ' ' + std::to_string(n);
    }
    return text;
}

std::optional<CTrialCharts> CTrialCharts::ParseSummary(std::string_view text) {
    std::vector<std::int64_t> n;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view field = text.substr(0, space);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
        n.push_back(value);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    if (n.size() < 4 || n[3] < 0 || n[3] > kMaxBins ||
        n.size() != 4 + static_cast<std::size_t>(n[3]) + 8)
        return std::nullopt;
    CTrialCharts c;
    c.m_nShoes = n[0];
    c.m_nLow = n[1];
    c.m_nBinWidth = n[2];
    // The width is a power of two and the low end is aligned to it; the bins cover scores a shoe
    // can have (an int); a count is never negative and they add up to the shoes.
    constexpr std::int64_t kLowest = std::numeric_limits<int>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<int>::max();
    if (c.m_nShoes < 0 || c.m_nBinWidth < 1 || c.m_nBinWidth > (std::int64_t{1} << 32) ||
        (c.m_nBinWidth & (c.m_nBinWidth - 1)) != 0 || c.m_nLow < kLowest - c.m_nBinWidth ||
        c.m_nLow > kHighest || c.m_nLow + n[3] * c.m_nBinWidth > kHighest + 2 * c.m_nBinWidth ||
        FloorTo(c.m_nLow, c.m_nBinWidth) != c.m_nLow || (n[3] == 0) != (c.m_nShoes == 0))
        return std::nullopt;
    c.m_bins.assign(n.begin() + 4, n.begin() + 4 + n[3]);
    std::int64_t sum = 0;
    for (const std::int64_t count : c.m_bins) {
        if (count < 0 || __builtin_add_overflow(sum, count, &sum)) return std::nullopt;
    }
    if (sum != c.m_nShoes) return std::nullopt;
    std::size_t at = 4 + static_cast<std::size_t>(n[3]);
    for (Running* r : {&c.m_units, &c.m_cents}) {
        r->total = n[at++];
        r->peak = n[at++];
        r->low = n[at++];
        r->drawdown = n[at++];
        if (!r->Consistent()) return std::nullopt;
    }
    return c;
}

std::vector<CTrialCharts::Point> CTrialCharts::Curve(Extremes Bucket::*series) const {
    std::vector<Point> points;
    points.reserve(2 * m_buckets.size() + 1);
    for (const Bucket& b : m_buckets) {
        const Extremes& e = b.*series;
        Point first = e.low, second = e.high;
        if (second.shoe < first.shoe) std::swap(first, second);
        points.push_back(first);
        if (second.shoe != first.shoe) points.push_back(second);
    }
    if (!m_buckets.empty()) {
        const Point& last = (m_buckets.back().*series).last;
        if (points.back().shoe != last.shoe) points.push_back(last);
    }
    return points;
}
