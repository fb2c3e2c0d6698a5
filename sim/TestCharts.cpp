/*
 * Follows a test shoe by shoe: running totals of score units and of cents with their peaks and
 * largest drawdowns, a histogram of each shoe's score, and a bounded list of buckets holding the
 * low, high and last point of both running curves. Buckets and bins that would pass their limits
 * merge into ones twice as wide, so memory stays bounded, and Curve turns the buckets back into
 * points in shoe order.
 */
#include "sim/TestCharts.h"

#include <algorithm>

namespace {

// Rounds down to a multiple of `width` (> 0), negative numbers included.
std::int64_t FloorTo(std::int64_t x, std::int64_t width) {
    // Division truncates toward zero, so a negative x with a remainder steps down once:
    // FloorTo(-3, 2) takes q from -1 to -2 and gives -4.
    std::int64_t q = x / width;
    if (x % width != 0 && x < 0) --q;
    return q * width;
}

}  // namespace

void CTestCharts::Extremes::Add(const Point& p) {
    // The first of equal lows or highs stays, so the points drawn do not depend on bucket sizes.
    if (p.value < low.value) low = p;
    if (p.value > high.value) high = p;
    last = p;
}

// On ties this bucket's point, the earlier one, stays; the last point is the later bucket's.
void CTestCharts::Extremes::Merge(const Extremes& next) {
    if (next.low.value < low.value) low = next.low;
    if (next.high.value > high.value) high = next.high;
    last = next.last;
}

void CTestCharts::Running::Add(std::int64_t x) {
    total += x;
    peak = std::max(peak, total);
    // The drawdown is the largest fall of the total below the highest total reached before it.
    drawdown = std::max(drawdown, peak - total);
}

void CTestCharts::Add(int score, std::int64_t netCents) {
    ++m_nShoes;
    m_units.Add(score);
    m_cents.Add(netCents);
    AddToHistogram(score);

    const Point units{m_nShoes, m_units.total};
    const Point cents{m_nShoes, m_cents.total};
    // Shoe n (from 1) falls in bucket (n - 1) / width.
    std::int64_t bucket = (m_nShoes - 1) / m_nBucketWidth;
    // Buckets fill in shoe order, so the index is the last bucket or one past it; reaching
    // kMaxBuckets means the list is full.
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
        m_nBucketWidth *= 2;
        // With an odd number of buckets the halved index falls in the last merged bucket, and the
        // shoe joins it.
        bucket = (m_nShoes - 1) / m_nBucketWidth;
    }
    // A shoe that opens a bucket starts both of its series at its point; otherwise it extends the
    // last bucket.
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

void CTestCharts::AddToHistogram(std::int64_t score) {
    if (m_bins.empty()) {
        m_nLow = FloorTo(score, m_nBinWidth);
        m_bins.assign(1, 1);
        return;
    }
    for (;;) {
        const std::int64_t low = std::min(m_nLow, FloorTo(score, m_nBinWidth));
        const std::int64_t end =
            std::max(m_nLow + static_cast<std::int64_t>(m_bins.size()) * m_nBinWidth,
                     FloorTo(score, m_nBinWidth) + m_nBinWidth);
        const std::int64_t bins = (end - low) / m_nBinWidth;
        // The bins fit, so zeros are added before and after to cover the score: width 1, m_nLow 0,
        // 3 bins and score -2 give two new bins in front, m_nLow -2 and the score in bin 0.
        if (bins <= kMaxBins) {
            if (low < m_nLow) {
                m_bins.insert(m_bins.begin(),
                              static_cast<std::size_t>((m_nLow - low) / m_nBinWidth), 0);
                m_nLow = low;
            }
            m_bins.resize(static_cast<std::size_t>(bins), 0);
            ++m_bins[static_cast<std::size_t>((score - m_nLow) / m_nBinWidth)];
            return;
        }
        // Too wide a range for one unit a bin: bins twice as wide, from an aligned start.
        const std::int64_t width = m_nBinWidth * 2;
        // For example, m_nLow -3, width 1 and 5 bins become three bins of width 2 from -4 to 2,
        // and the loop tries the score again.
        const std::int64_t newLow = FloorTo(m_nLow, width);
        const std::int64_t newEnd =
            FloorTo(m_nLow + static_cast<std::int64_t>(m_bins.size()) * m_nBinWidth - 1, width) +
            width;
        std::vector<std::int64_t> wider(static_cast<std::size_t>((newEnd - newLow) / width), 0);
        for (std::size_t i = 0; i < m_bins.size(); ++i) {
            const std::int64_t from = m_nLow + static_cast<std::int64_t>(i) * m_nBinWidth;
            wider[static_cast<std::size_t>((from - newLow) / width)] += m_bins[i];
        }
        m_bins = std::move(wider);
        m_nLow = newLow;
        m_nBinWidth = width;
    }
}

std::vector<CTestCharts::Point> CTestCharts::Curve(Extremes Bucket::*series) const {
    std::vector<Point> points;
    points.reserve(2 * m_buckets.size() + 1);
    for (const Bucket& b : m_buckets) {
        const Extremes& e = b.*series;
        Point first = e.low, second = e.high;
        // The low and the high are drawn in the order they occurred, and only once when they fall
        // on the same shoe.
        if (second.shoe < first.shoe) std::swap(first, second);
        points.push_back(first);
        if (second.shoe != first.shoe) points.push_back(second);
    }
    if (!m_buckets.empty()) {
        const Point& last = (m_buckets.back().*series).last;
        // The final point closes the curve unless it is already the last point drawn.
        if (points.back().shoe != last.shoe) points.push_back(last);
    }
    return points;
}
