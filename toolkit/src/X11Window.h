// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace toolkit::detail {

// True when window is shown on an X server where a window manager runs: someone owns the WM_Sn
// selection of its screen, as every ICCCM 2.0 window manager does. False off X11.
bool X11WindowManagerRuns(const QWidget *window);

// Whether window has _NET_FRAME_EXTENTS, and whether the window manager says it sets them on the
// windows it frames (_NET_SUPPORTED). False off X11.
bool X11HasFrameExtents(const QWidget *window);
bool X11FrameExtentsSupported();

// The frame around window as the user sees it, in the X server's pixels on the root window: its
// client area grown by _NET_FRAME_EXTENTS where the window manager set them, or else the window
// manager's window that holds it (a child of the root), or the window itself where nobody
// framed it. Nothing off X11 or before the window exists.
std::optional<QRect> X11Frame(const QWidget *window);
// Where the client area of window is, by the X server, in its pixels on the root window.
std::optional<QRect> X11ClientArea(const QWidget *window);

// Calls back on what other X clients do to one top-level window's native window: the window
// manager setting its frame extents (_NET_FRAME_EXTENTS), its mapping, and its destruction. The
// callbacks run from the event loop after Qt has seen the event itself, so that Qt's frame margins
// are fresh. Off X11 nothing ever happens. One lives as a child of each window that asks for it.
//
// It also keeps what others send from reaching Qt as if the server had said it: a ConfigureNotify
// sent by a client that claims a size the window does not have (Qt would take that size), and a
// sent DestroyNotify (the window is still there). With keepFixed, the window asks its window
// manager to take back every maximised or full-screen state it sets (_NET_WM_STATE), each time
// it sets one, whoever asked for it; and where no window manager runs to keep to the window's
// size hints, a window of fixed size that another client resized is given its size back before
// Qt learns of the change.
class X11WindowEvents : public QObject, public QAbstractNativeEventFilter
{
    // Found among the window's children by its class.
    Q_OBJECT

public:
    // The events of window, made on first use.
    static X11WindowEvents &of(QWidget *window);
    ~X11WindowEvents() override;

    std::function<void()> onFrameExtents;
    std::function<void()> onMapped;
    std::function<void()> onDestroyed;
    bool keepFixed = false;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    explicit X11WindowEvents(QWidget *window);
    void later(const std::function<void()> &callback);
    // The window's size as the X server has it, in its pixels.
    QSize serverSize() const;
    // Whether the server's new size for the window is one that is turned back, which it then is.
    bool keptSize(QSize size);
    void leaveMaximisedAndFullScreen();

    QWidget *m_window;
    unsigned int m_frameExtentsAtom = 0;
    unsigned int m_stateAtom = 0;
    unsigned int m_maximisedAtoms[2] = {0, 0};
    unsigned int m_fullScreenAtom = 0;
};

} // namespace toolkit::detail
