#pragma once

#include <functional>
#include <string_view>

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QCloseEvent;
class QKeyEvent;
class QMoveEvent;
class QTimer;

// What a side window asks of the room beside the main window, in client pixels.
struct SideNeeds {
    QSize preferred;          // the size it opens with when there is room
    QSize smallest;           // below this it is no use
    bool keepAspect = false;  // it scales as a whole (the road window) rather than reflowing
};

// The frames of the two side windows, each on the screen and clear of the main window and of
// each other when `fits` says so.
struct SidePlaces {
    QRect road;
    QRect results;
    bool fits = false;  // false: no room for both beside the main window; see PlaceSideWindows
};

// Where the road and the results windows go beside the main window's frame `owner` on `screen`
// (its available area), `frame` being the margins a window manager adds around a client area.
// Each gets a slot of its own right of, left of, below or above the main window (both may share
// one, stacked), sized to the room there between its smallest and its preferred size; the
// arrangement that keeps both windows largest wins. Both slots are placed whatever the windows
// open, so one never takes the other's place. Where there is no such arrangement (a screen below
// about 1280 x 1024, or the main window dragged to its middle), the road window, which follows
// every hand, still goes beside the main window if it alone has room there, and so does the
// results window in what is left; a window without room takes its smallest size in the screen's
// lower right corner, over the lower part of what is there (on a screen of 1024 x 768 or more,
// never over the main window's buttons or result grid), whole on the screen.
SidePlaces PlaceSideWindows(const QRect& screen, const QRect& owner, const QMargins& frame,
                            const SideNeeds& road, const SideNeeds& results);

// Where the main window's frame of `size` opens on `screen`: at the upper left, leaving the
// room beside it to the side windows; the `copy`th other copy of the program running opens that
// many steps down and right, so no copy hides another.
QPoint PlaceMainWindow(const QRect& screen, const QSize& size, int copy);

// A window beside the main window (the road window, the results window): a title and a close
// box; opening it leaves the keyboard with the main window; the keys that enter hands and Back
// act on the main window when pressed here; a place the user moves it to is remembered in the
// extra values `xName` and `yName` and used at the next start while it is whole on a screen and
// clear of the main window.
class CSideWnd : public QWidget {
    Q_OBJECT

public:
    CSideWnd(QWidget* parent, std::string_view xName, std::string_view yName);
    // Remembers where the user moved the window, if that changed.
    ~CSideWnd() override;

    // The main window's handler of the keys that enter hands and Back: true when it took the key.
    void SetKeyHandler(std::function<bool(QKeyEvent*)> handler) { m_keys = std::move(handler); }

    // Shows the window in `slot` (a frame from PlaceSideWindows, `frame` its margins), sized to
    // it; but where the user moved it, while that place is whole on a screen and clear of the main
    // window's frame `owner` (at the next start too).
    void ShowIn(const QRect& slot, const QMargins& frame, const QRect& owner);

signals:
    // The user closed the window.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SavePosition();

    const std::string_view m_xName;
    const std::string_view m_yName;
    std::function<bool(QKeyEvent*)> m_keys;
    QTimer* m_pSaveTimer;    // a move is saved once the window has come to rest
    QPoint m_ptPlaced;       // where the window was put; a move away from it is the user's
    bool m_bPlaced = false;  // shown at least once
    bool m_bMoved = false;   // the user moved it since
};
