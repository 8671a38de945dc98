// SPDX-License-Identifier: MIT
#include "WindowWatch.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include "Spawn.h"

namespace probe {

namespace {

// Follows a new top-level window through X events, from creation to its first frame drawn with the
// focus, and asks it to close. The constructor subscribes to the root window, so it must run
// before the program starts. waitForFirstFrame then calls watch on each eligible new window,
// focuses the first one mapped and timestamps its events. Requests and events share one
// connection, and requests are flushed explicitly because xcb buffers them.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The next event, or nullptr when the deadline passes first.
xcb_generic_event_t *NextEvent(xcb_connection_t *connection, double deadline)
{
    for (;;) {
        // The queue is checked before the socket: xcb may already have read events while waiting
        // for a reply, and poll would not report those.
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return event;
        if (xcb_connection_has_error(connection))
            throw std::runtime_error("the X connection broke");
        const double left = deadline - Now();
        if (left <= 0)
            return nullptr;
        pollfd descriptor {xcb_get_file_descriptor(connection), POLLIN, 0};
        // The extra millisecond makes up for the truncation: 0.0004 s left would otherwise become
        // a timeout of 0 and spin. An early or interrupted return just goes round again.
        poll(&descriptor, 1, static_cast<int>(left * 1000) + 1);
    }
}

} // namespace

WindowWatch::WindowWatch()
{
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_))
        throw std::runtime_error("cannot open the X display");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present)
        throw std::runtime_error("the X server has no DAMAGE extension");
    // The server assigns extension event codes at run time, so DAMAGE events are recognised by
    // their offset from this base.
    damageEvent_ = damage->first_event;
    // The DAMAGE protocol expects the version to be negotiated before its other requests. The
    // reply is awaited but its content is not used.
    std::free(xcb_damage_query_version_reply(connection_,
                                             xcb_damage_query_version(connection_, 1, 1), nullptr));

    // On the root this mask delivers the creation and mapping of its direct children.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

WindowWatch::~WindowWatch()
{
    xcb_disconnect(connection_);
}

// A window created on the root: listen to its map, focus and drawing from the start, so that the
// first frame is not missed. Damage is reported when the damaged region stops being empty; each
// report is acknowledged at once, so that the next drawing is reported too.
void WindowWatch::watch(std::uint32_t window)
{
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    const std::uint32_t damage = xcb_generate_id(connection_);
    xcb_damage_create(connection_, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    damageOf_[window] = damage;
    xcb_flush(connection_);
}

// What a window manager does when a new window is mapped; with none running, nothing else would.
void WindowWatch::focus(std::uint32_t window)
{
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

std::optional<WindowTimes> WindowWatch::waitForFirstFrame(double timeoutSeconds)
{
    const double deadline = Now() + timeoutSeconds;
    WindowTimes times;
    // Windows from an earlier wait are forgotten, so only one created during this wait can be
    // chosen.
    damageOf_.clear();
    while (xcb_generic_event_t *event = NextEvent(connection_, deadline)) {
        // The time is read before the event is handled, which keeps the cost of the requests below
        // out of it.
        const double now = Now();
        // The top bit marks events sent by another client and is masked off. Errors arrive here
        // with type 0, match no branch and are simply freed.
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent == root_ && !created->override_redirect)
                watch(created->window);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event);
            // A watched window reports its map twice, once through the root and once through
            // itself; the root's copy is the one used. Later windows are ignored once one is
            // chosen.
            if (times.window == 0 && mapped->event == root_ && !mapped->override_redirect
                && damageOf_.count(mapped->window)) {
                times.window = mapped->window;
                times.mapped = now;
                focus(times.window);
            }
        } else if (type == XCB_FOCUS_IN) {
            const auto *focusIn = reinterpret_cast<xcb_focus_in_event_t *>(event);
            if (times.window != 0 && focusIn->event == times.window && times.focused == 0)
                times.focused = now;
        } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (damage->drawable == times.window) {
                // Subtracting with no regions given empties the whole damage, without which a
                // report at level NON_EMPTY would not be repeated.
                xcb_damage_subtract(connection_, damageOf_[times.window], XCB_NONE, XCB_NONE);
                xcb_flush(connection_);
                if (times.painted == 0)
                    times.painted = now;
                // One report can set both times. Focus at 10.01 and a first report at 10.05 make
                // painted and ready 10.05; a report at 10.00 sets painted alone, and ready waits
                // for the next one after the focus.
                if (times.focused != 0 && times.ready == 0)
                    times.ready = now;
            }
        }
        std::free(event);
        if (times.ready != 0)
            return times;
    }
    return std::nullopt;
}

void WindowWatch::close(std::uint32_t window)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes the data an array of 32-bit items: the protocol's atom first, then a
    // timestamp.
    message.format = 32;
    message.window = window;
    message.type = Atom(connection_, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection_, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window. Nothing here waits for the window to close; the caller has to wait for the process.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection_);
}

} // namespace probe
