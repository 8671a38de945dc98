// SPDX-License-Identifier: MIT
#include "DesktopWindow.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "FrameCentring.h"
#include "WindowSystem.h"
#include "X11Window.h"

namespace toolkit::detail {

namespace {

constexpr Qt::WindowStates refusedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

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
    HoldFrameCentred(window);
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
