// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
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

// Where the frame around window and its client area are, in the X server's pixels on the root
// window. The frame is what a user sees: the client area grown by _NET_FRAME_EXTENTS where the
// window manager set them, or else the window manager's window that holds it (a child of the
// root), or the window itself where nobody framed it. Both come from one reading of where the
// window is, so that they agree even while the window manager is moving it.
struct X11FrameGeometry
{
    QRect frame;
    QRect client;
};
// Nothing off X11 or before the window exists.
std::optional<X11FrameGeometry> X11FrameGeometryOf(const QWidget *window);

// Asks to move window so that its frame's top-left corner goes to frameTopLeft, the frame being
// as now has it, by the window's own gravity (Qt sets static or north-west gravity): the window
// manager's answer is the placement it chooses. Returns the request's sequence number. Asked
// of the X server directly, since Qt may not have heard yet where the window is and would then
// ask for nothing.
unsigned int X11AskToMoveFrame(const QWidget *window, const X11FrameGeometry &now,
                               QPoint frameTopLeft);

// Whether an X event with sequence number eventSequence (the last request of ours the server had
// read when it sent the event) came after the request with sequence number request.
bool X11EventFollows(unsigned int eventSequence, unsigned int request);

// Calls back on what other X clients do to one top-level window's native window: the window
// manager setting its frame extents (_NET_FRAME_EXTENTS), its mapping, a move or resize (the
// server's ConfigureNotify or a window manager's, with the event's sequence number), and its
// destruction. The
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
    std::function<void(unsigned int sequence)> onConfigured;
    std::function<void()> onDestroyed;
    bool keepFixed = false;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Whether the window's _NET_WM_STATE holds a maximised or full-screen state now.
    bool maximisedOrFullScreen() const;

private:
    explicit X11WindowEvents(QWidget *window);
    void later(const std::function<void()> &callback);
    void later(std::function<void()> X11WindowEvents::*callback);
    // The window's size as the X server has it, in its pixels.
    QSize serverSize() const;
    // Whether the server's new size for the window is one that is turned back, which it then is.
    bool keptSize(QSize size);
    void leaveMaximisedAndFullScreen();
    std::vector<unsigned int> states() const;

    QWidget *m_window;
    unsigned int m_frameExtentsAtom = 0;
    unsigned int m_stateAtom = 0;
    unsigned int m_maximisedAtoms[2] = {0, 0};
    unsigned int m_fullScreenAtom = 0;
};

} // namespace toolkit::detail
