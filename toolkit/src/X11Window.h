// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

namespace toolkit::detail {

// True when window is shown on an X server where a window manager runs: someone owns the WM_Sn
// selection of its screen, as every ICCCM 2.0 window manager does. False off X11.
bool X11WindowManagerRuns(const QWidget *window);

// Calls back on what other X clients do to one top-level window's native window: the window
// manager setting its frame extents (_NET_FRAME_EXTENTS), and its destruction. The callbacks run
// from the event loop after Qt has seen the event itself, so that Qt's frame margins are fresh.
// Off X11 nothing ever happens. One lives as a child of each window that asks for it.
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

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    explicit X11WindowEvents(QWidget *window);
    void later(const std::function<void()> &callback);

    QWidget *m_window;
    unsigned int m_frameExtentsAtom = 0;
};

} // namespace toolkit::detail
