// SPDX-License-Identifier: MIT
#include "DesktopWindow.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "WindowSystem.h"
#include "X11Window.h"

namespace toolkit::detail {

namespace {

constexpr Qt::WindowStates refusedStates = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr std::chrono::milliseconds secondLookDelay(400);

// The frame's margins as the platform window knows them; none where they could not be a frame
// on this screen (negative, or as wide as the screen), as a platform's arithmetic gives at a
// scale no screen has.
QMargins FrameMargins(const QWidget *window, QSize screen)
{
    const QWindow *native = window->windowHandle();
    const QMargins margins = native ? native->frameMargins() : QMargins();
    const bool framelike =
        std::min({margins.left(), margins.top(), margins.right(), margins.bottom()}) >= 0
        && std::max(margins.left(), margins.right()) < screen.width()
        && std::max(margins.top(), margins.bottom()) < screen.height();
    return framelike ? margins : QMargins();
}

// Moves window so that its frame, by the margins its platform window knows now, is centred on
// its screen's available area; returns where the client area went. QWidget::move() places the
// frame by margins it may have cached before the window manager told them, so the window is
// moved by the distance its client area has to go.
QPoint MoveFrameToCentre(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return window->geometry().topLeft();
    const QRect available = screen->availableGeometry();
    const QMargins margins = FrameMargins(window, available.size());
    QRect frame(QPoint(), window->size().grownBy(margins));
    frame.moveCenter(available.center());
    const QPoint client = frame.topLeft() + QPoint(margins.left(), margins.top());
    window->move(window->pos() + (client - window->geometry().topLeft()));
    return client;
}

// Places window's client area so that its frame, as the X server has it now, is centred on its
// screen's available area. The place is worked out from the server's own view of the frame and
// the client area together, and asked for as the client area's (setGeometry), not the frame's:
// Qt may not have heard yet where the window manager put the window, and the request is then
// right all the same.
void CentreTheFrameAsItIs(QWidget *window)
{
    const QScreen *screen = window->screen();
    const std::optional<QRect> frame = X11Frame(window);
    const std::optional<QRect> client = X11ClientArea(window);
    if (!screen || !frame || !client || !window->windowHandle())
        return;
    const qreal scale = window->windowHandle()->devicePixelRatio();
    const QPointF distance =
        QRectF(screen->availableGeometry()).center() - QRectF(*frame).center() / scale;
    const QPoint target = (QPointF(client->topLeft()) / scale + distance).toPoint();
    if (target != window->geometry().topLeft())
        window->setGeometry(QRect(target, window->size()));
}

class NormalStateKeeper : public QObject
{
public:
    explicit NormalStateKeeper(QWidget *window) : QObject(window) { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::WindowStateChange && (window->windowState() & refusedStates)) {
            // Not from inside Qt's own handling of the change.
            QTimer::singleShot(0, window, [window] {
                window->setWindowState(window->windowState() & ~refusedStates);
            });
        }
        return false;
    }
};

} // namespace

void CentreOnScreen(QWidget *window)
{
    if (OnWaylandPlatform())
        return;
    MoveFrameToCentre(window);
    // Once the frame is known, the window is moved by how far its frame, as it is, lies from the
    // centre: by the extents, which the window manager sets after mapping the window, or where it
    // sets none, by its window around ours from the moment ours is mapped.
    X11WindowEvents &events = X11WindowEvents::of(window);
    const auto centreOnce = [window, &events] {
        events.onFrameExtents = nullptr;
        events.onMapped = nullptr;
        CentreTheFrameAsItIs(window);
        // A busy window manager may still place the window after it has told the frame: one more
        // look once it has had the time, which moves nothing where the frame stayed centred.
        QTimer::singleShot(secondLookDelay, window, [window] { CentreTheFrameAsItIs(window); });
    };
    events.onFrameExtents = centreOnce;
    events.onMapped = [window, &events, centreOnce] {
        if (X11FrameExtentsSupported() && !X11HasFrameExtents(window))
            events.onMapped = nullptr;
        else
            centreOnce();
    };
}

void KeepNormalState(QWidget *window)
{
    window->installEventFilter(new NormalStateKeeper(window));
    X11WindowEvents::of(window).keepFixed = true;
}

void FocusWithoutWindowManager(QWidget *window)
{
    if (!OnWaylandPlatform() && !X11WindowManagerRuns(window))
        window->activateWindow();
}

void OnDestroyedByOthers(QWidget *window, std::function<void()> whenDestroyed)
{
    X11WindowEvents::of(window).onDestroyed = std::move(whenDestroyed);
}

} // namespace toolkit::detail
