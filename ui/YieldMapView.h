#pragma once

#include <cstdint>
#include <optional>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include "sim/YieldMap.h"

// The heat map of a search's yields: one pixel a cell of the yield map, scaled up, win-stop across
// and stop-loss up, with labelled axes and a colour scale. Painted from an image, so even a full
// 300 x 300 map draws in a few milliseconds.
class CYieldMapView : public QWidget {
    Q_OBJECT

public:
    explicit CYieldMapView(QWidget* parent = nullptr);

    // Shows `map`; `best` (win-stop, stop-loss) is marked with a ring when given.
    void SetMap(const CYieldMap& map, std::optional<QPoint> best = std::nullopt);

    // The cells as painted, one pixel each, the lowest stop-loss in the bottom row.
    const QImage& Image() const { return m_image; }
    // The yields the colour scale runs between. Outliers beyond the 1st and 99th percentile
    // take the colour of the end of the scale, so that one extreme pair does not wash out the
    // rest; the legend says so with ≤ and ≥.
    float ScaleLow() const { return m_fLow; }
    float ScaleHigh() const { return m_fHigh; }
    // Where the cells are painted, in widget coordinates.
    QRect PlotRect() const;
    // The tooltip at `pos`: the pairs of the cell under it and their yield; empty off the cells.
    QString TipAt(const QPoint& pos) const;

    // The colour of a yield at `t` (0 lowest to 1 highest) along the scale.
    static QColor ScaleColour(double t);
    // The colour of a cell no point of the search fell into.
    static QColor EmptyColour() { return {225, 225, 225}; }

    QSize sizeHint() const override { return {520, 400}; }
    QSize minimumSizeHint() const override { return {320, 240}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CYieldMap m_map;
    QImage m_image;
    std::int64_t m_nWinLow = 0, m_nWinValues = 0, m_nLossLow = 0, m_nLossValues = 0;
    float m_fLow = 0, m_fHigh = 0;
    bool m_bClippedLow = false, m_bClippedHigh = false;
    std::optional<QPoint> m_best;
};
