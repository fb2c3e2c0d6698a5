#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shapes of a test for its charts, in a fixed amount of memory whatever the number of shoes:
// the distribution of shoe scores, the running totals downsampled for drawing, and the deepest
// fall of those totals. Shoes are added one by one in the order the test counts them, so the
// figures are the same on any number of threads.
class CTrialCharts {
public:
    // The most bins the histogram keeps. One unit a bin covers every score a shoe reaches under
    // any sensible settings; beyond that range, bins widen two units at a time.
    static constexpr std::int64_t kMaxBins = 1 << 16;
    // The running totals keep at most this many buckets of shoes, each drawn as its lowest and
    // highest point, and the last shoe besides: at most 2 x kMaxBuckets + 1 = 1,999 points a curve.
    static constexpr std::int64_t kMaxBuckets = 999;

    void Add(int score, std::int64_t netCents);

    std::int64_t Shoes() const { return m_nShoes; }

    // Histogram of shoe scores: bin i counts the shoes scoring from Low() + i x BinWidth() to
    // one unit below the next bin. Empty before the first shoe.
    std::int64_t HistogramLow() const { return m_nLow; }
    std::int64_t BinWidth() const { return m_nBinWidth; }
    const std::vector<std::int64_t>& Histogram() const { return m_bins; }

    // A point of a running total: after `shoe` shoes (from 1), the total is `value`.
    struct Point {
        std::int64_t shoe = 0;
        std::int64_t value = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    // The running total of units, and of cents, downsampled: every point when there are at most
    // 2 x kMaxBuckets shoes; otherwise the lowest and the highest point of each bucket of shoes
    // in the order they came, the last shoe always included.
    std::vector<Point> UnitsCurve() const { return Curve(&Bucket::units); }
    std::vector<Point> CentsCurve() const { return Curve(&Bucket::cents); }
    // Shoes in each bucket of the curves.
    std::int64_t BucketShoes() const { return std::int64_t{1} << m_nBucketShift; }

    // The deepest fall of a running total from its highest point so far (the start, 0, counts),
    // in units and in cents; 0 when it never fell.
    std::int64_t MaxDrawdownUnits() const { return m_units.drawdown; }
    std::int64_t MaxDrawdownCents() const { return m_cents.drawdown; }

    // What shards of a test hand to the merge: the histogram and the running totals' ends, highs,
    // lows and falls, which join exactly; the curves do not travel. AppendSummary adds the shoes
    // of `next` as if they came after these, as the shards of a test do in run order; the result
    // has no curves. It returns false, changing nothing, when a count or total would pass 64 bits
    // (only hand-made summaries get there). ParseSummary gives nullopt for text that is not a
    // summary or whose figures cannot come from one test.
    std::string SerializeSummary() const;
    static std::optional<CTrialCharts> ParseSummary(std::string_view text);
    bool AppendSummary(const CTrialCharts& next);

    // The running totals at the end: units and cents.
    std::int64_t UnitsTotal() const { return m_units.total; }
    std::int64_t CentsTotal() const { return m_cents.total; }

    friend bool operator==(const CTrialCharts&, const CTrialCharts&) = default;

private:
    struct Extremes {
        Point low, high, last;
        void Start(const Point& p) { low = high = last = p; }
        void Add(const Point& p);
        void Merge(const Extremes& next);
        friend bool operator==(const Extremes&, const Extremes&) = default;
    };
    struct Bucket {
        Extremes units, cents;
        friend bool operator==(const Bucket&, const Bucket&) = default;
    };
    // A running total from 0: where it ends, its highest and lowest points (the start included)
    // and its deepest fall.
    struct Running {
        std::int64_t total = 0, peak = 0, low = 0, drawdown = 0;
        void Add(std::int64_t x);
        // Joins the running total of the shoes that come next; false, changing nothing, when a
        // figure would pass 64 bits.
        bool Append(const Running& next);
        bool Consistent() const;
        friend bool operator==(const Running&, const Running&) = default;
    };

    std::vector<Point> Curve(Extremes Bucket::*series) const;
    void AddToHistogram(std::int64_t score, std::int64_t count = 1);
    void WidenBins();

    std::int64_t m_nShoes = 0;
    Running m_units, m_cents;
    std::vector<Bucket> m_buckets;
    int m_nBucketShift = 0;  // each bucket holds 2^m_nBucketShift shoes
    std::int64_t m_nLow = 0;
    std::int64_t m_nBinWidth = 1;
    std::vector<std::int64_t> m_bins;
};
