// SPDX-License-Identifier: MIT
#include "X11Window.h"

#include <cstdlib>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include "XcbReplies.h"

namespace toolkit::detail {

namespace {

// Qt's own connection, which must not be closed here; null when Qt runs on another platform, which
// is how the functions below notice that they are off X11.
xcb_connection_t *X11Connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The number of the screen whose root window holds window, or -1.
int ScreenNumber(xcb_connection_t *connection, xcb_window_t window)
{
    const auto tree =
        Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return -1;
    // Screens are numbered by their place in the connection's setup, and that number is the n of
    // the WM_Sn selection.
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
    // The handle is tested before winId() is called, since winId() would create a native window
    // where there is none.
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

namespace {

// The 32-bit items of property on window; empty when it is not set.
std::vector<uint32_t> CardinalProperty(xcb_connection_t *connection, xcb_window_t window,
                                       xcb_atom_t property)
{
    // Takes a property of whatever type and at most 1024 items. As the type is left open, the
    // format is checked before the bytes are read as 32-bit items.
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ANY, 0, 1024),
        nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto *items = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(items, items + reply->value_len);
}

// The place of window on the root with its size, or nothing when a reply is missing, as when the
// window is already gone.
std::optional<QRect> RootGeometry(xcb_connection_t *connection, xcb_window_t window)
{
    const auto geometry =
        Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        return std::nullopt;
    // The geometry reply gives a position relative to the parent, which is the frame for a
    // reparented window, so the window's origin is translated to the root instead.
    const auto origin = Owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// The window that holds window as a child of the root: the window manager's frame around it,
// or window itself where nobody reparented it.
xcb_window_t TopLevel(xcb_connection_t *connection, xcb_window_t window)
{
    // Each step up costs a round trip to the server, and there are at most 16. When a reply is
    // missing, the last window reached is returned.
    for (int depth = 0; depth < 16; ++depth) {
        const auto tree =
            Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        window = tree->parent;
    }
    return window;
}

} // namespace

bool X11HasFrameExtents(const QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    // internalWinId() only reads the identifier, 0 before the native window exists, whereas
    // winId() would create the window.
    return connection && window->internalWinId()
        && !CardinalProperty(connection, xcb_window_t(window->internalWinId()),
                             Atom(connection, "_NET_FRAME_EXTENTS"))
                .empty();
}

bool X11FrameExtentsSupported()
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return false;
    // Asks the root of the first screen in the setup.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto supported = CardinalProperty(connection, root, Atom(connection, "_NET_SUPPORTED"));
    return std::find(supported.begin(), supported.end(), Atom(connection, "_NET_FRAME_EXTENTS"))
        != supported.end();
}

std::optional<X11FrameGeometry> X11FrameGeometryOf(const QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection || !window->internalWinId())
        return std::nullopt;
    const auto client = xcb_window_t(window->internalWinId());
    const auto extents =
        CardinalProperty(connection, client, Atom(connection, "_NET_FRAME_EXTENTS"));
    if (extents.size() == 4) { // left, right, top, bottom
        // One reading of the client area gives both rectangles. The property's order differs from
        // that of QMargins (left, top, right, bottom), hence the indices 0, 2, 1, 3. Extents of 4,
        // 4, 28, 4 around an 800x600 client at (104, 128) give an 808x632 frame at (100, 100).
        const auto area = RootGeometry(connection, client);
        if (!area)
            return std::nullopt;
        return X11FrameGeometry {area->marginsAdded(QMargins(int(extents[0]), int(extents[2]),
                                                             int(extents[1]), int(extents[3]))),
                                 *area};
    }
    // The client area's place inside the frame does not change as the frame moves.
    const xcb_window_t top = TopLevel(connection, client);
    const auto frame = RootGeometry(connection, top);
    const auto size =
        Owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr));
    const auto inside = Owned(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, client, top, 0, 0), nullptr));
    if (!frame || !size || !inside)
        return std::nullopt;
    // The client is placed from the frame's reading, not from a second one on the root: a frame at
    // (100, 100) holding the client at (4, 28) puts it at (104, 128). Without a frame, top is the
    // client itself, the offset is (0, 0) and both rectangles have the same corner.
    return X11FrameGeometry {*frame,
                             QRect(frame->topLeft() + QPoint(inside->dst_x, inside->dst_y),
                                   QSize(size->width, size->height))};
}

// Needs X11 and an existing native window, which a value from X11FrameGeometryOf for now implies.
// The hints are read from the server on each call, so a gravity that Qt has changed since is taken
// into account.
unsigned int X11AskToMoveFrame(const QWidget *window, const X11FrameGeometry &now,
                               QPoint frameTopLeft)
{
    xcb_connection_t *connection = X11Connection();
    const auto client = xcb_window_t(window->internalWinId());
    // WM_NORMAL_HINTS: flags first, win_gravity eighteenth.
    constexpr uint32_t gravityGiven = 1U << 9;
    constexpr uint32_t staticGravity = 10;
    const auto hints = CardinalProperty(connection, client, XCB_ATOM_WM_NORMAL_HINTS);
    // The length is checked first because a short or absent property has no eighteenth item; the
    // position is then taken to mean the frame's corner.
    const bool clientAreaAsked =
        hints.size() >= 18 && (hints[0] & gravityGiven) && hints[17] == staticGravity;
    // Under static gravity the position asked for is that of the client area, so its offset in the
    // frame is added. To bring a frame at (100, 100) with its client at (104, 128) to (0, 0), this
    // asks for (4, 28); under north-west gravity it asks for (0, 0).
    const QPoint asked = clientAreaAsked
        ? frameTopLeft + (now.client.topLeft() - now.frame.topLeft())
        : frameTopLeft;
    const int32_t values[] = {asked.x(), asked.y()};
    const xcb_void_cookie_t request =
        xcb_configure_window(connection, client, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    // xcb only buffers the request, so without the flush the window might not move until something
    // else is sent.
    xcb_flush(connection);
    return request.sequence;
}

bool X11EventFollows(unsigned int eventSequence, unsigned int request)
{
    // Sequence numbers wrap at 32 bits, so the signed difference is compared, not the numbers:
    // event 2 follows request 0xFFFFFFFE, as the difference is 4. An equal number counts as
    // following too. This holds while the two are less than 2^31 requests apart.
    return int32_t(uint32_t(eventSequence) - uint32_t(request)) >= 0;
}

X11WindowEvents &X11WindowEvents::of(QWidget *window)
{
    // Direct children only, or the events of another top-level window that is a descendant of this
    // one could be found instead.
    if (auto *events = window->findChild<X11WindowEvents *>(QString(), Qt::FindDirectChildrenOnly))
        return *events;
    // Owned by window as its QObject parent and deleted with it.
    return *new X11WindowEvents(window);
}

// The filter is installed only on X11; elsewhere the atoms stay 0 and nothing is called back. Once
// installed it sees the events of the whole application, which is why each case in
// nativeEventFilter compares the window first.
X11WindowEvents::X11WindowEvents(QWidget *window) : QObject(window), m_window(window)
{
    if (xcb_connection_t *connection = X11Connection()) {
        m_frameExtentsAtom = Atom(connection, "_NET_FRAME_EXTENTS");
        m_stateAtom = Atom(connection, "_NET_WM_STATE");
        m_maximisedAtoms[0] = Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
        m_maximisedAtoms[1] = Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
        m_fullScreenAtom = Atom(connection, "_NET_WM_STATE_FULLSCREEN");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

X11WindowEvents::~X11WindowEvents()
{
    // The application object may already be gone when a window outlives it.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

// Returning true keeps the event from Qt, and false lets Qt handle it. The callbacks are only
// queued here, never run, so they find Qt's state after the event.
bool X11WindowEvents::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !m_window->internalWinId())
        return false;
    // Read anew for each event, since Qt can destroy and recreate the native window of a widget.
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
        // A sent event passes only if its size is the one the server reports, so a window
        // manager's notice of a mere move still gets through. If the server gives no reply,
        // serverSize is invalid, matches nothing and the event is dropped. The server's own event
        // is held back only when keptSize has asked for the old size again.
        if (sent ? size != serverSize() : keepFixed && keptSize(size))
            return true;
        // The full 32-bit number, as X11EventFollows needs it; the event's plain sequence field
        // has only 16 bits. It is captured by value because the event no longer exists when the
        // queued call runs.
        const unsigned int sequence = event->full_sequence;
        if (onConfigured)
            later([this, sequence] {
                if (onConfigured)
                    onConfigured(sequence);
            });
        return false;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
        if (notify->window != window)
            break;
        // The server reports the deletion of a property in the same way, so the callback does not
        // prove that extents are set.
        if (notify->atom == m_frameExtentsAtom && onFrameExtents)
            later(&X11WindowEvents::onFrameExtents);
        if (notify->atom == m_stateAtom && keepFixed)
            leaveMaximisedAndFullScreen();
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto *notify = static_cast<const xcb_map_notify_event_t *>(message);
        // A sent event calls nothing back here, though Qt still receives it.
        if (notify->window == window && !sent && onMapped)
            later(&X11WindowEvents::onMapped);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *notify = static_cast<const xcb_destroy_notify_event_t *>(message);
        if (notify->window != window)
            break;
        // Qt never sees a sent one, so it does not take a living window for destroyed; the
        // server's own goes on to Qt and to the callback.
        if (sent)
            return true;
        if (onDestroyed)
            later(&X11WindowEvents::onDestroyed);
        break;
    }
    default:
        break;
    }
    return false;
}

// A round trip to the server, so it does not depend on what Qt has heard so far. Without a reply
// the size is invalid. Needs the X11 connection, which the event filter calling it implies.
QSize X11WindowEvents::serverSize() const
{
    xcb_connection_t *connection = X11Connection();
    const auto geometry = Owned(xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, xcb_drawable_t(m_window->internalWinId())),
        nullptr));
    return geometry ? QSize(geometry->width, geometry->height) : QSize();
}

// True means that the old size has been asked for and the caller must hide the event from Qt. The
// request brings a new ConfigureNotify with the fixed size, which passes the test below, so the
// exchange ends there.
bool X11WindowEvents::keptSize(QSize size)
{
    const QWindow *native = m_window->windowHandle();
    if (!native || m_window->minimumSize() != m_window->maximumSize())
        return false;
    // Qt's sizes are in its own units and the server's in pixels: 400x300 at a ratio of 1.5 is
    // 600x450.
    const QSize fixed = m_window->minimumSize() * native->devicePixelRatio();
    // The size is compared first, as looking for a window manager takes several round trips.
    if (size == fixed || X11WindowManagerRuns(m_window))
        return false;
    xcb_connection_t *connection = X11Connection();
    const uint32_t values[] = {uint32_t(fixed.width()), uint32_t(fixed.height())};
    xcb_configure_window(connection, xcb_window_t(m_window->internalWinId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
    return true;
}

// The atoms now in _NET_WM_STATE, at most 64, read from the server at each call; empty when the
// property is not set or the reply is missing.
std::vector<unsigned int> X11WindowEvents::states() const
{
    xcb_connection_t *connection = X11Connection();
    const auto state = Owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, xcb_window_t(m_window->internalWinId()), m_stateAtom,
                         XCB_ATOM_ATOM, 0, 64),
        nullptr));
    if (!state || state->format != 32)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(state.get()));
    return std::vector<unsigned int>(atoms, atoms + state->value_len);
}

bool X11WindowEvents::maximisedOrFullScreen() const
{
    // Unlike the private helpers, this can be called off X11 or before the native window exists,
    // so both are tested before states() uses them.
    if (!X11Connection() || !m_window->internalWinId())
        return false;
    const std::vector<unsigned int> held = states();
    return std::any_of(held.begin(), held.end(), [this](unsigned int atom) {
        return atom == m_maximisedAtoms[0] || atom == m_maximisedAtoms[1]
            || atom == m_fullScreenAtom;
    });
}

// Asks the window manager by client messages and does not touch the property itself. When the
// window manager changes the property, the event filter calls this again; once none of these
// states is held, no message is sent and the round ends.
void X11WindowEvents::leaveMaximisedAndFullScreen()
{
    xcb_connection_t *connection = X11Connection();
    const auto window = xcb_window_t(m_window->internalWinId());
    const std::vector<unsigned int> held = states();
    const auto holds = [&](xcb_atom_t atom) {
        return std::find(held.begin(), held.end(), atom) != held.end();
    };
    // One message can name two states, so both maximised directions go together, with no step in
    // which the window is maximised in one direction only.
    const auto askToRemove = [&](xcb_atom_t first, xcb_atom_t second) {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_stateAtom;
        message.data.data32[0] = 0; // _NET_WM_STATE_REMOVE
        message.data.data32[1] = first;
        message.data.data32[2] = second;
        message.data.data32[3] = 1; // from the application itself
        // The message goes to the root with the substructure masks, because the window manager
        // listens there and not on the window.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    };
    if (holds(m_maximisedAtoms[0]) || holds(m_maximisedAtoms[1]))
        askToRemove(m_maximisedAtoms[0], m_maximisedAtoms[1]);
    if (holds(m_fullScreenAtom))
        askToRemove(m_fullScreenAtom, XCB_ATOM_NONE);
    xcb_flush(connection);
}

void X11WindowEvents::later(const std::function<void()> &callback)
{
    // Queued even on the same thread, so the callback runs after the filter has returned and Qt
    // has handled the event. Qt discards the call if this object is destroyed before its turn.
    QMetaObject::invokeMethod(this, callback, Qt::QueuedConnection);
}

void X11WindowEvents::later(std::function<void()> X11WindowEvents::*callback)
{
    // The callback as it is set when its turn comes: one that was taken away meanwhile (after it
    // has run for an earlier event) does not run again.
    later([this, callback] {
        if (this->*callback)
            (this->*callback)();
    });
}

} // namespace toolkit::detail
