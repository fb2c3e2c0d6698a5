/*
 * Draws a yield map as a heat map: one cell per win-stop value across and stop-loss value up,
 * coloured by yield, with ticks, axis titles, a colour bar and a ring on the best pair. SetMap
 * stores the map, fixes the colour range, renders the cells once into a small image and asks for a
 * repaint. paintEvent stretches that image into PlotRect, which also decides the margins for
 * labels and the bar; TipAt maps a mouse point back to a cell through the same rectangle. Until
 * SetMap is first called the image is null, paintEvent shows only a placeholder and no tooltip
 * appears.
 */
#include "ui/YieldMapView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "sim/YieldMap.h"

namespace {

// Bar width, its gap from the plot and the tick length, in pixels; PlotRect reserves room with the
// same values paintEvent draws with, so changing one moves both.
constexpr int kLegendWidth = 14;
constexpr int kLegendGap = 16;
constexpr int kTick = 4;
const QColor kInk(60, 60, 60);

// About `count` round values (1, 2 or 5 times a power of ten apart) from `low` to `high`.
std::vector<std::int64_t> RoundTicks(std::int64_t low, std::int64_t high, int count) {
    std::vector<std::int64_t> ticks;
    // A reversed range gives no ticks.
    if (high < low) return ticks;
    const double span = static_cast<double>(high - low);
    // The step grows through 1, 2, 5, 10 and on until the range holds no more than `count` steps:
    // 0 to 37 with count 8 passes step 1 and 2 (18.5 steps) and stops at 5 (7.4 steps), giving 0,
    // 5, …, 35.
    double step = 1;
    while (span / step > count) {
        if (span / (step * 2) <= count) {
            step *= 2;
        } else if (span / (step * 5) <= count) {
            step *= 5;
        } else {
            step *= 10;
        }
    }
    const auto s = static_cast<std::int64_t>(step);
    // The first multiple of the step at or above `low`, for negative values too.
    std::int64_t v = low >= 0 ? (low + s - 1) / s * s : -((-low) / s * s);
    for (; v <= high; v += s) ticks.push_back(v);
    return ticks;
}

QString YieldText(double v) {
    // Two decimals below 100 in magnitude, whole numbers from 100: 12.3 reads "12.30", 150.4 reads
    // "150".
    return QString::number(v, 'f', std::abs(v) >= 100 ? 0 : 2);
}

}  // namespace

CYieldMapView::CYieldMapView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("yieldMap"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QColor CYieldMapView::ScaleColour(double t) {
    // A sequential scale from dark violet through teal to yellow, readable in grey as well.
    static constexpr std::array<std::array<int, 3>, 5> kStops{
        {{68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98}, {253, 231, 37}}};
    // t in 0..1 becomes a position among the 5 stops, 0..4; i is the lower stop, capped at 3 so t
    // = 1 mixes stops 3 and 4 with f = 1. For t = 0.6 the position is 2.4: i = 2, f = 0.4, green
    // 145 + (201 − 145) × 0.4 ≈ 167.
    t = std::clamp(t, 0.0, 1.0) * (kStops.size() - 1);
    const auto i = std::min<std::size_t>(static_cast<std::size_t>(t), kStops.size() - 2);
    const double f = t - static_cast<double>(i);
    auto mix = [&](int k) {
        return static_cast<int>(std::lround(kStops[i][k] + (kStops[i + 1][k] - kStops[i][k]) * f));
    };
    return {mix(0), mix(1), mix(2)};
}

// Everything derived from the map, range, clipping flags and image, is rebuilt here, so the view
// never mixes two maps.
void CYieldMapView::SetMap(const CYieldMap& map, std::optional<QPoint> best) {
    m_map = map;
    m_nWinLow = map.WinLow();
    m_nWinValues = map.WinValues();
    m_nLossLow = map.LossLow();
    m_nLossValues = map.LossValues();
    m_best = best;

    // The scale: the 1st to the 99th percentile of the cells that hold a point.
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(map.Columns()) * static_cast<std::size_t>(map.Rows()));
    for (int r = 0; r < map.Rows(); ++r) {
        for (int c = 0; c < map.Columns(); ++c) {
            if (map.Has(c, r)) values.push_back(map.At(c, r));
        }
    }
    m_fLow = map.Lowest();
    m_fHigh = map.Highest();
    // Below 100 filled cells the full lowest to highest is used; from 100 on, with 500 values, the
    // elements at sorted positions 5 and 494 become the ends, so a few outliers do not flatten the
    // colours of the rest.
    if (values.size() >= 100) {
        const auto at = [&](std::size_t k) {
            std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k),
                             values.end());
            return values[k];
        };
        m_fLow = at(values.size() / 100);
        m_fHigh = at(values.size() - 1 - values.size() / 100);
    }
    // A trimmed end is marked with ≥ or ≤ on the colour bar.
    m_bClippedLow = map.Lowest() < m_fLow;
    m_bClippedHigh = map.Highest() > m_fHigh;

    // One pixel per cell; row r goes to scan line Rows − 1 − r so the lowest stop-loss lies at the
    // bottom of the plot.
    m_image = QImage(map.Columns(), map.Rows(), QImage::Format_RGB32);
    const double span = static_cast<double>(m_fHigh) - m_fLow;
    for (int r = 0; r < map.Rows(); ++r) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(map.Rows() - 1 - r));
        for (int c = 0; c < map.Columns(); ++c) {
            if (!map.Has(c, r)) {
                line[c] = EmptyColour().rgb();
                continue;
            }
            // Equal lowest and highest give every cell the middle colour; cells outside a trimmed
            // range give t beyond 0..1, which ScaleColour clamps to the end colours.
            const double t = span > 0 ? (map.At(c, r) - m_fLow) / span : 0.5;
            line[c] = ScaleColour(t).rgb();
        }
    }
    update();
}

// Margins follow the font: left holds the rotated axis title, the widest stop-loss label and a
// tick; right the gap, bar, tick and widest bar label; bottom the tick labels and the axis title.
// Both sides stay at least 10 pixels so a small widget still has a plot.
QRect CYieldMapView::PlotRect() const {
    const QFontMetrics fm(font());
    const int line = fm.height();
    int lossLabels = fm.horizontalAdvance(QStringLiteral("0"));
    for (const std::int64_t v : RoundTicks(m_nLossLow, m_nLossLow + m_nLossValues - 1, 8))
        lossLabels = std::max(lossLabels, fm.horizontalAdvance(QString::number(v)));
    QFont bold = font();
    bold.setBold(true);
    // The scale's title stands above it, flush right.
    int scaleLabels = QFontMetrics(bold).horizontalAdvance(tr("收益率（%）")) - kLegendWidth - 2;
    for (const float v : {m_fLow, m_fHigh}) {
        scaleLabels = std::max(scaleLabels,
                               fm.horizontalAdvance(QStringLiteral("≥ ") + YieldText(v)) + kTick);
    }
    const int left = line + 8 + lossLabels + kTick + 4;
    const int top = line + 18;  // room for the scale's title above its top label
    const int right = kLegendGap + kLegendWidth + 6 + scaleLabels + 6;
    const int bottom = kTick + 4 + 2 * line + 8;
    return {left, top, std::max(10, width() - left - right), std::max(10, height() - top - bottom)};
}

QString CYieldMapView::TipAt(const QPoint& pos) const {
    const QRect plot = PlotRect();
    if (m_image.isNull() || !plot.contains(pos)) return {};
    // Scaling by the plot's width inverts the stretch: 20 columns in 400 pixels put x = 130 in
    // column 6; the row is flipped to match the image.
    const int column = (pos.x() - plot.left()) * m_map.Columns() / plot.width();
    const int row = m_map.Rows() - 1 - (pos.y() - plot.top()) * m_map.Rows() / plot.height();
    const auto range = [](std::int64_t from, std::int64_t to) {
        return from == to ? QString::number(from) : tr("%1 至 %2").arg(from).arg(to);
    };
    const QString pairs = tr("盈利点 %1，止损点 %2")
                              .arg(range(m_map.WinFrom(column), m_map.WinTo(column)),
                                   range(m_map.LossFrom(row), m_map.LossTo(row)));
    // A cell the map does not hold reads as not tested instead of showing a yield.
    return m_map.Has(column, row) ? pairs + tr("：收益率 %1%").arg(YieldText(m_map.At(column, row)))
                                  : pairs + tr("：没有测试");
}

bool CYieldMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        // Taking the event stops QWidget from showing a tooltip of its own; an empty text hides
        // any tip still shown.
        return true;
    }
    return QWidget::event(event);
}

void CYieldMapView::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setFont(font());
    p.setPen(kInk);
    if (m_image.isNull()) {
        p.drawText(rect(), Qt::AlignCenter, tr("还没有寻找最优参数的结果"));
        return;
    }
    const QFontMetrics fm(font());
    const QRect plot = PlotRect();
    p.drawImage(plot, m_image);  // nearest neighbour: every cell a sharp block
    p.setPen(QPen(kInk, 1));
    p.drawRect(plot.adjusted(0, 0, -1, -1));

    // Win-stop across: a value sits at the middle of its share of the width.
    const double xPer = static_cast<double>(plot.width()) / static_cast<double>(m_nWinValues);
    const auto xOf = [&](std::int64_t win) {
        return plot.left() + static_cast<int>((static_cast<double>(win - m_nWinLow) + 0.5) * xPer);
    };
    // Screen y grows downward, so stop-loss values are measured up from the plot's bottom edge.
    const double yPer = static_cast<double>(plot.height()) / static_cast<double>(m_nLossValues);
    const auto yOf = [&](std::int64_t loss) {
        return plot.bottom() -
               static_cast<int>((static_cast<double>(loss - m_nLossLow) + 0.5) * yPer);
    };
    // About one tick label per 70 pixels across and 40 pixels up, but at least 2 on each axis.
    const int xTicks = std::max(2, plot.width() / 70);
    for (const std::int64_t v : RoundTicks(m_nWinLow, m_nWinLow + m_nWinValues - 1, xTicks)) {
        const int x = xOf(v);
        p.drawLine(x, plot.bottom() + 1, x, plot.bottom() + kTick);
        const QString text = QString::number(v);
        const int w = fm.horizontalAdvance(text);
        p.drawText(QRect(x - w / 2 - 2, plot.bottom() + kTick + 2, w + 4, fm.height()),
                   Qt::AlignCenter, text);
    }
    const int yTicks = std::max(2, plot.height() / 40);
    for (const std::int64_t v : RoundTicks(m_nLossLow, m_nLossLow + m_nLossValues - 1, yTicks)) {
        const int y = yOf(v);
        p.drawLine(plot.left() - kTick, y, plot.left() - 1, y);
        p.drawText(QRect(0, y - fm.height() / 2, plot.left() - kTick - 3, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRect(plot.left(), plot.bottom() + kTick + 2 + fm.height() + 2, plot.width(),
                     fm.height() + 4),
               Qt::AlignCenter, tr("盈利点（单位）"));
    p.save();
    // After turning by -90 degrees the rectangle's x runs up the widget, so centring it on the
    // plot's middle height centres the title along the left edge.
    p.translate(2, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, 0, plot.height(), fm.height() + 4), Qt::AlignCenter,
               tr("止损点（单位）"));
    p.restore();

    // The pair ranked first, ringed in white over black so it shows on any colour.
    if (m_best) {
        const QPoint at(xOf(m_best->x()), yOf(m_best->y()));
        // The ring is drawn only when the pair's point falls inside the plot.
        if (plot.contains(at)) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(Qt::NoBrush);
            // A 4-pixel black ring under a 2-pixel white one leaves black edges around a white
            // circle.
            p.setPen(QPen(Qt::black, 4));
            p.drawEllipse(at, 7, 7);
            p.setPen(QPen(Qt::white, 2));
            p.drawEllipse(at, 7, 7);
            p.setRenderHint(QPainter::Antialiasing, false);
        }
    }

    // The colour scale: highest at the top.
    const QRect bar(plot.right() + 1 + kLegendGap, plot.top(), kLegendWidth, plot.height());
    for (int y = 0; y < bar.height(); ++y) {
        // t runs from 1 at the bar's top row to 0 at its bottom; a one-row bar takes the middle
        // colour.
        const double t = bar.height() > 1 ? 1.0 - static_cast<double>(y) / (bar.height() - 1) : 0.5;
        p.setPen(ScaleColour(t));
        p.drawLine(bar.left(), bar.top() + y, bar.right(), bar.top() + y);
    }
    p.setPen(kInk);
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.drawText(QRect(0, 2, width() - 4, fm.height() + 4), Qt::AlignRight | Qt::AlignVCenter,
               tr("收益率（%）"));
    p.setFont(font());
    // Labels for the top, middle and bottom of the bar; the ends get their ≥ or ≤ sign only when
    // SetMap trimmed that side.
    const struct {
        double value;
        int y;
        QString prefix;
    } marks[] = {
        {m_fHigh, bar.top(), m_bClippedHigh ? QStringLiteral("≥ ") : QString()},
        {(static_cast<double>(m_fLow) + m_fHigh) / 2, bar.center().y(), QString()},
        {m_fLow, bar.bottom(), m_bClippedLow ? QStringLiteral("≤ ") : QString()},
    };
    for (const auto& m : marks) {
        p.drawLine(bar.right() + 1, m.y, bar.right() + kTick, m.y);
        p.drawText(QRect(bar.right() + kTick + 3, m.y - fm.height() / 2,
                         width() - bar.right() - kTick - 3, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, m.prefix + YieldText(m.value));
    }
}
