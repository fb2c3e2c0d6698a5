/*
 * Draws the current shoe's bead plate, big road and three derived roads, with per-side counts and
 * a preview of the derived roads' next marks, in a side window that scales a fixed layout to its
 * size. Follow feeds the shoe's shown result cells into m_roads: it appends only the new hands, or
 * rebuilds from scratch when the known hands are no longer a prefix of the shoe. Everything is
 * laid out in fixed layout pixels. paintEvent, CellRect and PreviewRect all apply the same
 * Scale(). Each band shows only its newest columns, and LayoutCellRect returns an empty rectangle
 * for any cell scrolled out.
 */
#include "ui/RoadWnd.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "engine/ShoeEngine.h"
#include "engine/Side.h"
#include "settings/SettingsStore.h"
#include "ui/Fonts.h"

namespace {

// Extra values in the settings key (see ReadExtraValue).
constexpr std::string_view kOpenName = "RoadWndOpen";
// The window's last position, kept under these names through CSideWnd.
constexpr std::string_view kXName = "RoadWndX";
constexpr std::string_view kYName = "RoadWndY";

// Layout in pixels. The bead plate and the big road use large squares, the derived roads half
// as large, as on the boards at the tables.
constexpr int kMargin = 10;
constexpr int kLabelHeight = 20;
constexpr int kGap = 8;
constexpr int kBigCell = 20;
constexpr int kSmallCell = 10;
constexpr int kRows = CRoad::kRows;
constexpr int kBeadColumns = 11;  // a full shoe of 66 hands
constexpr int kBigColumns = 36;   // a full shoe seldom needs more
// Half-size cells at twice the count span the same 720 pixels as the big road.
constexpr int kEyeColumns = 2 * kBigColumns;
constexpr int kHalfColumns = 35;  // the small road and the cockroach pig share one band
// 2 × 10 + 36 × 20 = 740 layout pixels wide. Each band's top sits below the band before it, with a
// gap and the next band's label in between.
constexpr int kWidth = 2 * kMargin + kBigColumns * kBigCell;
constexpr int kBeadTop = kMargin + kLabelHeight;
constexpr int kBigTop = kBeadTop + kRows * kBigCell + kGap + kLabelHeight;
constexpr int kEyeTop = kBigTop + kRows * kBigCell + kGap + kLabelHeight;
constexpr int kLowTop = kEyeTop + kRows * kSmallCell + kGap + kLabelHeight;
constexpr int kHeight = kLowTop + kRows * kSmallCell + kMargin;
// 740 − 10 − 35 × 10 = 380. The small road spans 10 to 360, so the two half bands stand 20 pixels
// apart.
constexpr int kCockroachLeft = kWidth - kMargin - kHalfColumns * kSmallCell;
// The counts and the preview stand right of the bead plate.
constexpr int kPanelLeft = kMargin + kBeadColumns * kBigCell + 20;
constexpr int kLineHeight = 20;
// Below the panel's three count lines: 30 + 3 × 20 + 12 = 102.
constexpr int kPreviewTop = kBeadTop + 3 * kLineHeight + 12;
constexpr int kPreviewCell = 16;
constexpr int kPreviewLeft = kPanelLeft + 62;
constexpr int kPreviewStep = 26;

const QColor kPage(250, 247, 238);
const QColor kGridGround(255, 255, 255);
const QColor kGridLine(214, 210, 200);
const QColor kLabel(70, 60, 50);

// A road's grid in layout pixels: its upper-left corner, the side of one square cell and how many
// columns are visible.
struct Band {
    int left;
    int top;
    int cell;
    int columns;
};

// An enumerator outside the switch gets an all-zero band, which draws nothing and accepts no cell.
Band BandOf(CRoadWnd::Road road) {
    switch (road) {
        case CRoadWnd::Road::Bead:
            return {kMargin, kBeadTop, kBigCell, kBeadColumns};
        case CRoadWnd::Road::Big:
            return {kMargin, kBigTop, kBigCell, kBigColumns};
        case CRoadWnd::Road::BigEyeBoy:
            return {kMargin, kEyeTop, kSmallCell, kEyeColumns};
        case CRoadWnd::Road::Small:
            return {kMargin, kLowTop, kSmallCell, kHalfColumns};
        case CRoadWnd::Road::Cockroach:
            return {kCockroachLeft, kLowTop, kSmallCell, kHalfColumns};
    }
    return {};
}

// Drawn columns of each road, to scroll the newest into view.
int WidthOf(const CShoeRoads& roads, CRoadWnd::Road road) {
    // For the bead plate, columns are filled top to bottom, so the width is hands divided by rows,
    // rounded up.
    switch (road) {
        case CRoadWnd::Road::Bead: {
            const int hands = static_cast<int>(roads.Hands().size());
            return (hands + CShoeRoads::kBeadRows - 1) / CShoeRoads::kBeadRows;
        }
        case CRoadWnd::Road::Big:
            return roads.BigRoad().Width();
        case CRoadWnd::Road::BigEyeBoy:
            return roads.Derived(kBigEyeBoy).Width();
        case CRoadWnd::Road::Small:
            return roads.Derived(kSmallRoad).Width();
        case CRoadWnd::Road::Cockroach:
            return roads.Derived(kCockroachPig).Width();
    }
    return 0;
}

// The first column kept in view. For a big road 40 columns wide in its 36-column band, columns 4
// to 39 are drawn at positions 0 to 35. Narrower roads start at 0.
int FirstShown(const CShoeRoads& roads, CRoadWnd::Road road) {
    return std::max(0, WidthOf(roads, road) - BandOf(road).columns);
}

// Any side other than banker or player, ties included, takes the tie colour.
QColor SideColour(int side) {
    return side == SIDE_BANKER   ? CRoadWnd::BankerColour()
           : side == SIDE_PLAYER ? CRoadWnd::PlayerColour()
                                 : CRoadWnd::TieColour();
}

QColor MarkColour(int mark) {
    return static_cast<RoadColour>(mark) == RoadColour::Red ? CRoadWnd::BankerColour()
                                                            : CRoadWnd::PlayerColour();
}

// The mark of a derived road in `cell`: hollow circle, filled dot or slash.
void PaintDerivedMark(QPainter& p, CRoadWnd::Road road, const QRectF& cell, const QColor& colour) {
    // Each mark's size is derived from the cell side s. For a 10-pixel derived cell, the big eye
    // boy's ring has a pen of max(1.8, 1.43) = 1.8 and is inset 1.4 + 0.9 = 2.3, so the whole
    // stroke stays inside the cell.
    const qreal s = cell.width();
    switch (road) {
        case CRoadWnd::Road::BigEyeBoy: {
            const qreal w = std::max<qreal>(1.8, s / 7);
            p.setPen(QPen(colour, w));
            p.setBrush(Qt::NoBrush);
            const qreal in = s * 0.14 + w / 2;
            p.drawEllipse(cell.adjusted(in, in, -in, -in));
            break;
        }
        case CRoadWnd::Road::Small: {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            const qreal in = s * 0.14;
            p.drawEllipse(cell.adjusted(in, in, -in, -in));
            break;
        }
        case CRoadWnd::Road::Cockroach: {
            // A bottom-left to top-right slash. At s = 10 the pen is 2 and each end is inset 2
            // pixels.
            p.setPen(QPen(colour, std::max<qreal>(2.0, s / 5), Qt::SolidLine, Qt::RoundCap));
            const qreal in = s * 0.2;
            p.drawLine(QPointF(cell.left() + in, cell.bottom() - in),
                       QPointF(cell.right() - in, cell.top() + in));
            break;
        }
        default:
            break;
    }
}

// Draws columns + 1 vertical and kRows + 1 horizontal lines, so every cell is closed on all four
// sides.
void PaintGrid(QPainter& p, const Band& band) {
    const QRect area(band.left, band.top, band.columns * band.cell, kRows * band.cell);
    p.fillRect(area, kGridGround);
    p.setPen(QPen(kGridLine, 1));
    for (int c = 0; c <= band.columns; ++c) {
        const int x = band.left + c * band.cell;
        p.drawLine(x, area.top(), x, area.top() + area.height());
    }
    for (int r = 0; r <= kRows; ++r) {
        const int y = band.top + r * band.cell;
        p.drawLine(area.left(), y, area.left() + area.width(), y);
    }
}

void PaintLabel(QPainter& p, int left, int top, const QString& text) {
    p.setPen(kLabel);
    QFont font = PointFont(kFaceSong, 100);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(left, top, 200, kLabelHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace

// The side-window base is handed this window's position names, so it can restore where the user
// last put it.
CRoadWnd::CRoadWnd(QWidget* parent) : CSideWnd(parent, kXName, kYName) {
    // A window of its own: a title and a close box; its size follows the room beside the main
    // window, and the user may change it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("roadWnd"));
    setWindowTitle(tr("路单"));
    setMinimumSize(Needs().smallest);
    resize(Needs().preferred);
}

SideNeeds CRoadWnd::Needs() {
    // Below half size the derived roads' marks are five pixels across.
    return {QSize(kWidth, kHeight), QSize(kWidth / 2, kHeight / 2), true};
}

// The smaller of the two ratios keeps the layout's proportions. A window half as wide but fully
// tall draws at 0.5 and leaves space below.
double CRoadWnd::Scale() const {
    return std::min(static_cast<double>(width()) / kWidth, static_cast<double>(height()) / kHeight);
}

// Takes hands from m_ResultCell rather than m_nHandCount. The loop stops at the first unshown cell
// or at kHands.
void CRoadWnd::Follow(const CShoeEngine& shoe) {
    // The hands entered are the leading shown result cells; m_nHandCount lags behind while a
    // hand is being recorded.
    int hands = 0;
    while (hands < CShoeEngine::kHands && shoe.m_ResultCell[hands].m_bShow) ++hands;
    const std::vector<int>& known = m_roads.Hands();
    // The roads already built are kept only if each of their sides still matches the shoe, hand
    // for hand. An undo or a different shoe breaks the match. For example, 5 known hands against 4
    // shown fails here.
    bool prefix = static_cast<int>(known.size()) <= hands;
    for (std::size_t i = 0; prefix && i < known.size(); ++i)
        prefix = known[i] == shoe.m_ResultCell[i].m_nSide;
    // Nothing changed, so no repaint is scheduled.
    if (prefix && static_cast<int>(known.size()) == hands) return;
    // After a clear, the loop below rebuilds every shown hand. Otherwise it appends only the hands
    // past the known ones.
    if (!prefix) m_roads.Clear();
    for (int i = static_cast<int>(m_roads.Hands().size()); i < hands; ++i)
        m_roads.Add(shoe.m_ResultCell[i].m_nSide);
    update();
}

// A missing value reads as closed.
bool CRoadWnd::RememberedOpen() {
    return ReadExtraValue(kOpenName).value_or(0) != 0;
}

void CRoadWnd::RememberOpen(bool open) {
    WriteExtraValue(kOpenName, open ? 1 : 0);
}

QRect CRoadWnd::LayoutCellRect(Road road, int column, int row) const {
    const Band band = BandOf(road);
    // Converts a road's own column to a position inside the band by subtracting the first shown
    // column. Cells left of the view or outside the rows give an empty rectangle, which every
    // painter skips.
    const int shown = column - FirstShown(m_roads, road);
    if (shown < 0 || shown >= band.columns || row < 0 || row >= kRows) return {};
    return {band.left + shown * band.cell, band.top + row * band.cell, band.cell, band.cell};
}

QRect CRoadWnd::LayoutPreviewRect(int side, int k) const {
    // The player's row sits one line plus 6 pixels below the banker's. Boxes step 26 pixels per k,
    // and the 16-pixel box is centred in a 20-pixel line, 2 pixels from its top.
    const int top = kPreviewTop + (side == SIDE_BANKER ? 0 : kLineHeight + 6);
    return {kPreviewLeft + (k - 1) * kPreviewStep, top + (kLineHeight - kPreviewCell) / 2,
            kPreviewCell, kPreviewCell};
}

namespace {

// Scales both corners and derives right and bottom from the far edge minus one. Rounding then
// never leaves a gap or overlap between neighbouring cells. At 0.5, a cell at 10 that is 20 wide
// becomes 5 to 14, 10 pixels wide. An empty rectangle stays empty, so callers can still test it.
QRect ScaledBy(const QRect& r, double scale) {
    if (r.isEmpty()) return {};
    const auto at = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return QRect(QPoint(at(r.left()), at(r.top())),
                 QPoint(at(r.left() + r.width()) - 1, at(r.top() + r.height()) - 1));
}

}  // namespace

QRect CRoadWnd::CellRect(Road road, int column, int row) const {
    return ScaledBy(LayoutCellRect(road, column, row), Scale());
}

QRect CRoadWnd::PreviewRect(int side, int k) const {
    return ScaledBy(LayoutPreviewRect(side, k), Scale());
}

void CRoadWnd::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.fillRect(rect(), kPage);
    // Drawn in the layout's pixels, scaled to the window.
    p.scale(Scale(), Scale());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const struct {
        Road road;
        const char* label;
    } bands[] = {{Road::Bead, QT_TR_NOOP("珠盘路")},
                 {Road::Big, QT_TR_NOOP("大路")},
                 {Road::BigEyeBoy, QT_TR_NOOP("大眼仔")},
                 {Road::Small, QT_TR_NOOP("小路")},
                 {Road::Cockroach, QT_TR_NOOP("蟑螂路")}};
    for (const auto& b : bands) {
        const Band band = BandOf(b.road);
        PaintLabel(p, band.left, band.top - kLabelHeight, tr(b.label));
        // Grid lines are drawn without antialiasing and the marks with it. The hint is restored
        // for everything after.
        p.setRenderHint(QPainter::Antialiasing, false);
        PaintGrid(p, band);
        p.setRenderHint(QPainter::Antialiasing, true);
    }

    // Bead plate: every hand as a filled disc with its glyph, ties included.
    QFont glyphFont = PointFont(kFaceKai, 100);
    glyphFont.setBold(true);
    p.setFont(glyphFont);
    const std::vector<int>& hands = m_roads.Hands();
    for (std::size_t i = 0; i < hands.size(); ++i) {
        // Hand i goes to column i / kBeadRows and row i % kBeadRows, filling each column downward.
        const int column = static_cast<int>(i) / CShoeRoads::kBeadRows;
        const QRect cell =
            LayoutCellRect(Road::Bead, column, static_cast<int>(i) % CShoeRoads::kBeadRows);
        if (cell.isEmpty()) continue;
        p.setPen(Qt::NoPen);
        p.setBrush(SideColour(hands[i]));
        p.drawEllipse(QRectF(cell).adjusted(2, 2, -2, -2));
        p.setPen(Qt::white);
        const QString glyph = hands[i] == SIDE_BANKER   ? tr("庄")
                              : hands[i] == SIDE_PLAYER ? tr("闲")
                                                        : tr("和");
        p.drawText(cell, Qt::AlignCenter, glyph);
    }

    // Big road: hollow circles, with the ties marked in green.
    QFont tieFont = PointFont(kFaceSong, 80);
    tieFont.setBold(true);
    for (const CRoad::Cell& c : m_roads.BigRoad().Cells()) {
        const QRect cell = LayoutCellRect(Road::Big, c.column, c.row);
        if (cell.isEmpty()) continue;
        p.setPen(QPen(SideColour(c.mark), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(cell).adjusted(3.5, 3.5, -3.5, -3.5));
        // One tie is a slash across the circle; several are their number inside it.
        if (c.ties == 1) {
            // The slash runs from bottom-left to top-right, inset 3 to 4 pixels from the cell's
            // edges.
            p.setPen(QPen(TieColour(), 2.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(cell.left() + 4, cell.bottom() - 3),
                       QPointF(cell.right() - 3, cell.top() + 4));
        } else if (c.ties > 1) {
            p.setFont(tieFont);
            p.setPen(TieColour());
            p.drawText(cell, Qt::AlignCenter, QString::number(c.ties));
        }
    }

    const struct {
        Road road;
        int k;
    } derived[] = {
        {Road::BigEyeBoy, kBigEyeBoy}, {Road::Small, kSmallRoad}, {Road::Cockroach, kCockroachPig}};
    for (const auto& d : derived) {
        for (const CRoad::Cell& c : m_roads.Derived(d.k).Cells()) {
            const QRect cell = LayoutCellRect(d.road, c.column, c.row);
            if (!cell.isEmpty()) PaintDerivedMark(p, d.road, cell, MarkColour(c.mark));
        }
    }

    // Counts: hands and shares per side, then the longest runs and the big road's columns.
    const RoadCounts& n = m_roads.Counts();
    // The panel heading stands level with the bead plate's label, above the three side lines.
    PaintLabel(p, kPanelLeft, kMargin, tr("统计  共%1手").arg(n.Hands()));
    p.setFont(PointFont(kFaceSong, 100));
    const struct {
        QString name;
        int count;
        QColor colour;
    } sides[] = {{tr("庄"), n.banker, BankerColour()},
                 {tr("闲"), n.player, PlayerColour()},
                 {tr("和"), n.tie, TieColour()}};
    // The count is padded to two characters and the share to five with one decimal, so the three
    // lines stay aligned.
    for (int i = 0; i < 3; ++i) {
        const QRect line(kPanelLeft, kBeadTop + i * kLineHeight, 160, kLineHeight);
        p.setPen(sides[i].colour);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                   tr("%1  %2手  %3%")
                       .arg(sides[i].name)
                       .arg(sides[i].count, 2)
                       .arg(n.Share(sides[i].count), 5, 'f', 1));
    }
    p.setPen(kLabel);
    const QString runs[] = {tr("最长连庄  %1").arg(n.longestBanker),
                            tr("最长连闲  %1").arg(n.longestPlayer),
                            tr("大路列数  %1").arg(n.runs)};
    // These lines form a second column 170 pixels right of the side lines, one row each.
    for (int i = 0; i < 3; ++i) {
        p.drawText(QRect(kPanelLeft + 170, kBeadTop + i * kLineHeight, 150, kLineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, runs[i]);
    }

    // Preview: the three derived roads' next marks after a banker or a player hand.
    for (const int side : {SIDE_BANKER, SIDE_PLAYER}) {
        // The first derived road's preview box gives this side's row, so the label can be centred
        // on it vertically.
        const QRect box = LayoutPreviewRect(side, kBigEyeBoy);
        QFont font = PointFont(kFaceSong, 100);
        font.setBold(true);
        p.setFont(font);
        p.setPen(SideColour(side));
        p.drawText(QRect(kPanelLeft, box.center().y() - kLineHeight / 2, 60, kLineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   side == SIDE_BANKER ? tr("庄问路") : tr("闲问路"));
        for (const auto& d : derived) {
            const QRect cell = LayoutPreviewRect(side, d.k);
            // Each preview box is drawn empty first. A mark is added only where Preview returns
            // one, so a side with no coming mark shows a blank box.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(kGridLine, 1));
            p.setBrush(kGridGround);
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setRenderHint(QPainter::Antialiasing, true);
            if (const auto mark = m_roads.Preview(side, d.k))
                PaintDerivedMark(p, d.road, cell, MarkColour(static_cast<int>(*mark)));
        }
    }
}
