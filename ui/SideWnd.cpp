#include "ui/SideWnd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include "settings/SettingsStore.h"

namespace {

constexpr int kGap = 8;         // between neighbouring windows
constexpr int kCopyStep = 32;   // how far each further copy of the main window opens
constexpr int kMostCopies = 8;  // copies beyond this open on the last step again

enum class Side { Right, Left, Below, Above };
constexpr std::array kSides{Side::Right, Side::Left, Side::Below, Side::Above};

// The free room of the screen on `side` of the owner's frame, keeping the gap.
QRect RoomOn(Side side, const QRect& screen, const QRect& owner) {
    switch (side) {
        case Side::Right:
            return QRect(QPoint(owner.right() + 1 + kGap, screen.top()), screen.bottomRight());
        case Side::Left:
            return QRect(screen.topLeft(), QPoint(owner.left() - 1 - kGap, screen.bottom()));
        case Side::Below:
            return QRect(QPoint(screen.left(), owner.bottom() + 1 + kGap), screen.bottomRight());
        case Side::Above:
            return QRect(screen.topLeft(), QPoint(screen.right(), owner.top() - 1 - kGap));
    }
    return {};
}

// The client size `needs` takes in a frame room of `room`; none below its smallest.
std::optional<QSize> Fit(const SideNeeds& needs, const QSize& room, const QMargins& frame) {
    const QSize client = room.shrunkBy(frame);
    if (client.width() < needs.smallest.width() || client.height() < needs.smallest.height())
        return std::nullopt;
    if (!needs.keepAspect) return needs.preferred.boundedTo(client);
    const double scale =
        std::min({1.0, static_cast<double>(client.width()) / needs.preferred.width(),
                  static_cast<double>(client.height()) / needs.preferred.height()});
    const QSize scaled(static_cast<int>(std::floor(needs.preferred.width() * scale)),
                       static_cast<int>(std::floor(needs.preferred.height() * scale)));
    if (scaled.width() < needs.smallest.width() || scaled.height() < needs.smallest.height())
        return std::nullopt;
    return scaled;
}

// The part of the preferred size a window gets: 1 at its preferred size.
double Share(const SideNeeds& needs, const QSize& client) {
    return static_cast<double>(client.width()) * client.height() /
           (static_cast<double>(needs.preferred.width()) * needs.preferred.height());
}

// The frame of `needs` in `room` on `side` of the owner: against the owner's edge, level with
// its top (or left) as far as the room allows.
std::optional<QRect> PlaceIn(Side side, const QRect& room, const QRect& owner,
                             const SideNeeds& needs, const QMargins& frame) {
    if (room.isEmpty()) return std::nullopt;
    const std::optional<QSize> client = Fit(needs, room.size(), frame);
    if (!client) return std::nullopt;
    const QSize size = client->grownBy(frame);
    const auto clamp = [](int v, int low, int high) { return std::max(low, std::min(v, high)); };
    const int levelY = clamp(owner.top(), room.top(), room.bottom() + 1 - size.height());
    const int levelX = clamp(owner.left(), room.left(), room.right() + 1 - size.width());
    switch (side) {
        case Side::Right:
            return QRect(QPoint(room.left(), levelY), size);
        case Side::Left:
            return QRect(QPoint(room.right() + 1 - size.width(), levelY), size);
        case Side::Below:
            return QRect(QPoint(levelX, room.top()), size);
        case Side::Above:
            return QRect(QPoint(levelX, room.bottom() + 1 - size.height()), size);
    }
    return std::nullopt;
}

// What is left of `room` past `taken` for a second window sharing it: below it in a room beside
// the owner, right of it in a room above or below.
QRect RestOf(Side side, const QRect& room, const QRect& taken) {
    if (side == Side::Right || side == Side::Left)
        return QRect(QPoint(room.left(), taken.bottom() + 1 + kGap), room.bottomRight());
    return QRect(QPoint(taken.right() + 1 + kGap, room.top()), room.bottomRight());
}

// The largest frame `needs` gets in the room on any side of the owner, clear of `avoid`.
std::optional<QRect> BestAlone(const QRect& screen, const QRect& owner, const QMargins& frame,
                               const SideNeeds& needs, const QRect& avoid) {
    std::optional<QRect> best;
    for (const Side side : kSides) {
        const auto r = PlaceIn(side, RoomOn(side, screen, owner), owner, needs, frame);
        if (r && !r->intersects(avoid) &&
            (!best || r->width() * r->height() > best->width() * best->height()))
            best = r;
    }
    return best;
}

// `needs` at its smallest in the screen's lower right corner.
QRect Cornered(const QRect& screen, const QMargins& frame, const SideNeeds& needs) {
    const QSize size = needs.smallest.grownBy(frame);
    return QRect(QPoint(std::max(screen.left(), screen.right() + 1 - size.width()),
                        std::max(screen.top(), screen.bottom() + 1 - size.height())),
                 size);
}

// No room for both: the road window, which follows every hand, beside the main window if it
// alone has room there; the results window, looked at after a test, beside it too if it has room
// left, else at its smallest in the corner, over the lower part of the windows there.
SidePlaces Crowded(const QRect& screen, const QRect& owner, const QMargins& frame,
                   const SideNeeds& road, const SideNeeds& results) {
    SidePlaces places;
    places.road = BestAlone(screen, owner, frame, road, {}).value_or(Cornered(screen, frame, road));
    places.results = BestAlone(screen, owner, frame, results, places.road)
                         .value_or(Cornered(screen, frame, results));
    return places;
}

}  // namespace

SidePlaces PlaceSideWindows(const QRect& screen, const QRect& owner, const QMargins& frame,
                            const SideNeeds& road, const SideNeeds& results) {
    if (screen.isEmpty()) {
        // Nothing known of the screen: right of the main window, one below the other.
        SidePlaces places;
        places.road =
            QRect(QPoint(owner.right() + 1 + kGap, owner.top()), road.preferred.grownBy(frame));
        places.results = QRect(QPoint(places.road.left(), places.road.bottom() + 1 + kGap),
                               results.preferred.grownBy(frame));
        return places;
    }
    std::optional<SidePlaces> best;
    double bestShare = 0;
    const auto consider = [&](const std::optional<QRect>& r, const std::optional<QRect>& s) {
        if (!r || !s || r->intersects(*s) || r->intersects(owner) || s->intersects(owner)) return;
        const double share =
            Share(road, r->size().shrunkBy(frame)) + Share(results, s->size().shrunkBy(frame));
        if (!best || share > bestShare + 1e-9) {
            best = SidePlaces{*r, *s, true};
            bestShare = share;
        }
    };
    for (const Side roadSide : kSides) {
        const QRect roadRoom = RoomOn(roadSide, screen, owner);
        for (const Side resultsSide : kSides) {
            const QRect resultsRoom = RoomOn(resultsSide, screen, owner);
            if (roadSide != resultsSide) {
                consider(PlaceIn(roadSide, roadRoom, owner, road, frame),
                         PlaceIn(resultsSide, resultsRoom, owner, results, frame));
                continue;
            }
            // Sharing one room: either window first, the other in what is left.
            if (const auto r = PlaceIn(roadSide, roadRoom, owner, road, frame))
                consider(r,
                         PlaceIn(roadSide, RestOf(roadSide, roadRoom, *r), owner, results, frame));
            if (const auto s = PlaceIn(resultsSide, resultsRoom, owner, results, frame))
                consider(PlaceIn(roadSide, RestOf(roadSide, roadRoom, *s), owner, road, frame), s);
        }
    }
    return best ? *best : Crowded(screen, owner, frame, road, results);
}

QPoint PlaceMainWindow(const QRect& screen, const QSize& size, int copy) {
    const int step = kCopyStep * std::clamp(copy, 0, kMostCopies);
    if (screen.isEmpty()) return {step, step};
    return {
        std::max(screen.left(), std::min(screen.left() + step, screen.right() + 1 - size.width())),
        std::max(screen.top(), std::min(screen.top() + step, screen.bottom() + 1 - size.height()))};
}

CSideWnd::CSideWnd(QWidget* parent, std::string_view xName, std::string_view yName)
    : QWidget(parent), m_xName(xName), m_yName(yName), m_pSaveTimer(new QTimer(this)) {
    // Opening it leaves the keyboard with the main window, where the hands are entered.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_pSaveTimer->setSingleShot(true);
    m_pSaveTimer->setInterval(500);
    connect(m_pSaveTimer, &QTimer::timeout, this, &CSideWnd::SavePosition);
}

CSideWnd::~CSideWnd() {
    SavePosition();
}

void CSideWnd::ShowIn(const QRect& slot, const QMargins& frame, const QRect& owner) {
    if (!m_bPlaced) {
        // The first time: where the user put it at an earlier start, while that is whole on a
        // screen and clear of the main window.
        const auto x = ReadExtraValue(m_xName);
        const auto y = ReadExtraValue(m_yName);
        const QRect stored(QPoint(x.value_or(0), y.value_or(0)), slot.size());
        const QScreen* screen = QGuiApplication::screenAt(stored.center());
        if (x && y && screen && screen->availableGeometry().contains(stored) &&
            !stored.intersects(owner)) {
            m_bMoved = true;
            m_ptPlaced = stored.topLeft();
        }
    }
    // Until the user moves it, it opens in its slot, wherever the main window stands now.
    if (!m_bMoved) m_ptPlaced = slot.topLeft();
    m_bPlaced = false;  // the moves below are the program's
    resize(slot.size().shrunkBy(frame));
    move(m_ptPlaced);
    m_bPlaced = true;
    show();
}

void CSideWnd::closeEvent(QCloseEvent* event) {
    event->accept();
    emit Closed();
}

void CSideWnd::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_bPlaced && pos() != m_ptPlaced) {
        m_bMoved = true;
        m_pSaveTimer->start();
    }
}

void CSideWnd::keyPressEvent(QKeyEvent* event) {
    if (m_keys && m_keys(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CSideWnd::SavePosition() {
    m_pSaveTimer->stop();
    if (!m_bMoved) return;  // only a place the user chose is worth keeping
    WriteExtraValue(m_xName, pos().x());
    WriteExtraValue(m_yName, pos().y());
}
