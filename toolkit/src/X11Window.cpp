// SPDX-License-Identifier: MIT
#include "X11Window.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace toolkit::detail {

namespace {

xcb_connection_t *X11Connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template<class Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template<class Reply> ReplyPointer<Reply> Owned(Reply *reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t *connection, const std::string &name)
{
    const auto reply = Owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The number of the screen whose root window holds window, or -1.
int ScreenNumber(xcb_connection_t *connection, xcb_window_t window)
{
    const auto tree =
        Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return -1;
    int number = 0;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem;
         xcb_screen_next(&roots), ++number) {
        if (roots.data->root == tree->root)
            return number;
    }
    return -1;
}

} // namespace

bool X11WindowManagerRuns(const QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection || !window->windowHandle())
        return false;
    const int screen = ScreenNumber(connection, static_cast<xcb_window_t>(window->winId()));
    if (screen < 0)
        return false;
    const xcb_atom_t selection = Atom(connection, "WM_S" + std::to_string(screen));
    const auto owner = Owned(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

X11WindowEvents &X11WindowEvents::of(QWidget *window)
{
    if (auto *events = window->findChild<X11WindowEvents *>(QString(), Qt::FindDirectChildrenOnly))
        return *events;
    return *new X11WindowEvents(window);
}

X11WindowEvents::X11WindowEvents(QWidget *window) : QObject(window), m_window(window)
{
    if (xcb_connection_t *connection = X11Connection()) {
        m_frameExtentsAtom = Atom(connection, "_NET_FRAME_EXTENTS");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

X11WindowEvents::~X11WindowEvents()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool X11WindowEvents::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !m_window->internalWinId())
        return false;
    const auto window = static_cast<xcb_window_t>(m_window->internalWinId());
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Set on what another client sent with SendEvent, which anyone may do; the server's own events
    // say what happened.
    const bool sent = event->response_type & 0x80;
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto *notify = static_cast<const xcb_configure_notify_event_t *>(message);
        if (notify->window != window)
            break;
        const QSize size(notify->width, notify->height);
        return sent ? size != serverSize() : holdSize && keptSize(size);
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
        if (notify->window == window && notify->atom == m_frameExtentsAtom && onFrameExtents)
            later(onFrameExtents);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *notify = static_cast<const xcb_destroy_notify_event_t *>(message);
        if (notify->window != window)
            break;
        if (sent)
            return true;
        if (onDestroyed)
            later(onDestroyed);
        break;
    }
    default:
        break;
    }
    return false;
}

QSize X11WindowEvents::serverSize() const
{
    xcb_connection_t *connection = X11Connection();
    const auto geometry = Owned(xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, xcb_drawable_t(m_window->internalWinId())),
        nullptr));
    return geometry ? QSize(geometry->width, geometry->height) : QSize();
}

bool X11WindowEvents::keptSize(QSize size)
{
    const QWindow *native = m_window->windowHandle();
    if (!native || m_window->minimumSize() != m_window->maximumSize())
        return false;
    const QSize fixed = m_window->minimumSize() * native->devicePixelRatio();
    if (size == fixed || X11WindowManagerRuns(m_window))
        return false;
    xcb_connection_t *connection = X11Connection();
    const uint32_t values[] = {uint32_t(fixed.width()), uint32_t(fixed.height())};
    xcb_configure_window(connection, xcb_window_t(m_window->internalWinId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
    return true;
}

void X11WindowEvents::later(const std::function<void()> &callback)
{
    QMetaObject::invokeMethod(this, callback, Qt::QueuedConnection);
}

} // namespace toolkit::detail
