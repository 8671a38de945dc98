// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>

class QWidget;

namespace toolkit::detail {

// True when window is shown on an X server where a window manager runs: someone owns the WM_Sn
// selection of its screen, as every ICCCM 2.0 window manager does. False off X11.
bool X11WindowManagerRuns(const QWidget *window);

// Calls back on what other X clients do to one top-level window's native window: the window
// manager setting its frame extents (_NET_FRAME_EXTENTS), and its destruction. The callbacks run
// from the event loop after Qt has seen the event itself, so that Qt's frame margins are fresh.
// Off X11 nothing ever happens. One lives as a child of each window that asks for it.
//
// It also keeps what others send from reaching Qt as if the server had said it: a ConfigureNotify
// sent by a client that claims a size the window does not have (Qt would take that size), and a
// sent DestroyNotify (the window is still there). With holdSize, where no window manager runs to
// keep to the window's size hints, a window of fixed size that another client resized is given
// its size back before Qt learns of the change.
class X11WindowEvents : public QObject, public QAbstractNativeEventFilter
{
    // Found among the window's children by its class.
    Q_OBJECT

public:
    // The events of window, made on first use.
    static X11WindowEvents &of(QWidget *window);
    ~X11WindowEvents() override;

    std::function<void()> onFrameExtents;
    std::function<void()> onDestroyed;
    bool holdSize = false;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    explicit X11WindowEvents(QWidget *window);
    void later(const std::function<void()> &callback);
    // The window's size as the X server has it, in its pixels.
    QSize serverSize() const;
    // Whether the server's new size for the window is one that is turned back, which it then is.
    bool keptSize(QSize size);

    QWidget *m_window;
    unsigned int m_frameExtentsAtom = 0;
};

} // namespace toolkit::detail
