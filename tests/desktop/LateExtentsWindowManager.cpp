// SPDX-License-Identifier: MIT
#include "LateExtentsWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>
#include <stdexcept>

namespace {

// Used for both rounds of pings. Answers 1 to 4 each bring another ping, and the fifth moves the
// window on to its next step.
constexpr int answersBeforeExtents = 5;

// A client that asks before the extents are set, or where a client's window is gone.
int IgnoreErrors(Display *, XErrorEvent *)
{
    // Xlib's default handler ends the process on a protocol error; returning from this one lets
    // the test go on. Xlib ignores the value returned.
    return 0;
}

// Xlib takes format 32 data as an array of longs, even where a long has 64 bits, and Atom is an
// unsigned long, so the vector's storage can be passed as it is. An empty vector sets the property
// with no items.
void SetAtoms(Display *display, Window window, const char *property, const std::vector<Atom> &atoms)
{
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(atoms.data()),
                    int(atoms.size()));
}

// The values are long and not int for the same reason as in SetAtoms: format 32 is read in steps
// of a long.
void SetCardinals(Display *display, Window window, const char *property,
                  const std::vector<long> &values)
{
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(values.data()),
                    int(values.size()));
}

void Ping(Display *display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "_NET_WM_PING", False));
    event.xclient.data.l[1] = CurrentTime;
    // A client answers by sending the message back to the root window, with the root in the window
    // field. This item is then what still tells run() which client answered.
    event.xclient.data.l[2] = long(window);
    // With no event mask the event goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
}

// False also when the window has no WM_PROTOCOLS property. run() uses this to tell which windows
// can be made to wait for answers.
bool TakesPings(Display *display, Window window)
{
    Atom *protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count))
        return false;
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const bool takes = std::find(protocols, protocols + count, ping) != protocols + count;
    // The list belongs to the caller once Xlib returns it. The search result is stored first
    // because it reads the list.
    XFree(protocols);
    return takes;
}

void MapAndFocus(Display *display, Window window)
{
    XMapWindow(display, window);
    // The server refuses the focus to a window that isn't viewable, so mapping comes first.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
}

bool HasStaticGravity(Display *display, Window window)
{
    XSizeHints hints {};
    long supplied = 0;
    // win_gravity counts only when its flag is set; without the hints or the flag the window is
    // treated as not static.
    return XGetWMNormalHints(display, window, &hints, &supplied) && (hints.flags & PWinGravity)
        && hints.win_gravity == StaticGravity;
}

} // namespace

// Announces the manager completely before the thread starts, so a program launched after the
// constructor returns finds it in place. A display that can't be opened throws before there is a
// thread to join.
LateExtentsWindowManager::LateExtentsWindowManager(const std::string &displayName, Extents extents,
                                                   Mapping mapping)
    : m_extents(extents), m_mapping(mapping)
{
    Display *display = XOpenDisplay(displayName.c_str());
    if (!display)
        throw std::runtime_error("the window manager stand-in cannot open " + displayName);
    // The handler applies to the whole process, including other Xlib connections in the test.
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    const Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    // Redirection turns other clients' map and configure requests into events for run() to carry
    // out. These masks on the root also bring in the ping answers that clients send there.
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    SetAtoms(display, root, "_NET_SUPPORTED",
             {XInternAtom(display, "_NET_FRAME_EXTENTS", False),
              XInternAtom(display, "_NET_WM_STATE", False)});
    // The root names the check window, and the check window names itself below. Clients compare
    // the two to tell a running manager from a property left behind by an ended one.
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                    XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&check),
                    1);
    XChangeProperty(display, check, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                    XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&check),
                    1);
    XSetSelectionOwner(display, XInternAtom(display, "WM_S0", False), check, CurrentTime);
    // Waits until the server has handled all the requests above.
    XSync(display, False);
    // From here on only the thread uses the connection, and run() closes it.
    m_thread = std::thread([this, display] { run(display); });
}

LateExtentsWindowManager::~LateExtentsWindowManager()
{
    // Must precede the join, since run() loops until it sees the flag; an idle loop looks again
    // after at most about 20 ms.
    m_stop = true;
    m_thread.join();
}

void LateExtentsWindowManager::run(Display *display)
{
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    std::map<Window, int> answeredPings; // of the windows still waiting for their extents
    std::map<Window, int> placingAfter;  // pings answered after the extents, before the mapping
    std::set<Window> framed;
    while (!m_stop) {
        // Events already in Xlib's queue don't make the socket readable, so poll() is called only
        // when the queue is empty. Its timeout lets the loop notice m_stop, where XNextEvent alone
        // would block.
        if (!XPending(display)) {
            pollfd readable {ConnectionNumber(display), POLLIN, 0};
            poll(&readable, 1, 20);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapRequest) {
            const Window client = event.xmaprequest.window;
            const bool mapsLate = m_mapping == Mapping::AfterItsOwnPlacement;
            // A window that takes no pings could never answer its way to the late mapping, so it
            // is mapped at once in either mode.
            if (!mapsLate || !TakesPings(display, client))
                MapAndFocus(display, client);
            const long normalState[] = {NormalState, None};
            XChangeProperty(display, client, XInternAtom(display, "WM_STATE", False),
                            XInternAtom(display, "WM_STATE", False), 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(normalState), 2);
            SetCardinals(display, client, "_NET_WM_DESKTOP", {0});
            SetAtoms(display, client, "_NET_WM_STATE", {});
            // Asking to be mapped again starts the count afresh.
            answeredPings[client] = 0;
            Ping(display, client);
        } else if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == ping) {
            const auto client = Window(event.xclient.data.l[2]);
            const auto waiting = answeredPings.find(client);
            const auto placing = placingAfter.find(client);
            // The count goes up only for a window that was found. On the fifth answer the
            // comparison fails and the next branch, with the same iterator, sets the extents.
            if (waiting != answeredPings.end() && ++waiting->second < answersBeforeExtents) {
                Ping(display, client);
            } else if (waiting != answeredPings.end()) {
                SetCardinals(display, client, "_NET_FRAME_EXTENTS",
                             {m_extents.left, m_extents.right, m_extents.top, m_extents.bottom});
                // From now on this window's configure requests are shifted by the extents unless
                // its gravity is static.
                framed.insert(client);
                answeredPings.erase(waiting);
                if (m_mapping == Mapping::AfterItsOwnPlacement) {
                    placingAfter[client] = 0;
                    Ping(display, client);
                }
            } else if (placing != placingAfter.end() && ++placing->second < answersBeforeExtents) {
                Ping(display, client);
            } else if (placing != placingAfter.end()) {
                // Puts the client area inside the frame: with extents of left 4 and top 24 it goes
                // to 4,24, so the frame's corner is at 0,0. Moving before mapping makes the window
                // first appear there.
                XMoveWindow(display, client, int(m_extents.left), int(m_extents.top));
                MapAndFocus(display, client);
                placingAfter.erase(placing);
            }
        } else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent &request = event.xconfigurerequest;
            XWindowChanges changes {};
            changes.x = request.x;
            changes.y = request.y;
            changes.width = request.width;
            changes.height = request.height;
            // Without static gravity the client asks where its frame's corner should go.
            if (framed.contains(request.window) && !HasStaticGravity(display, request.window)) {
                // With left 4 and top 24, a request for 100,50 puts the client area at 104,74 and
                // so the frame's corner at 100,50.
                changes.x += int(m_extents.left);
                changes.y += int(m_extents.top);
            }
            // Only position and size are passed on, the fields filled in above. The mask also
            // keeps a coordinate the client didn't ask for from being applied.
            XConfigureWindow(display, request.window,
                             unsigned(request.value_mask & (CWX | CWY | CWWidth | CWHeight)),
                             &changes);
        }
        XFlush(display);
    }
    // Closing the connection also destroys the check window and gives up the selection and the
    // redirection.
    XCloseDisplay(display);
}
