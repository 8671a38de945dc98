// SPDX-License-Identifier: MIT
#include "XSession.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

constexpr auto pollInterval = std::chrono::milliseconds(10);
// How long selection() waits for the owner's answer before it throws.
constexpr auto conversionTimeout = std::chrono::seconds(5);
// The delay before the second and each later press of one click() call: the third press of a
// triple click comes about 40 ms after the first.
constexpr unsigned long clickGapMs = 20;
// Longer than any double-click interval: the first press of a click comes at least this long
// after the last one, so that reading the display twice in a row makes two triple clicks and not
// one click of six presses.
constexpr std::chrono::milliseconds clicksApart(600);

// Windows come and go while the test looks at them; a request about one that has just been
// destroyed is not a failure of the test.
int IgnoreVanishedWindows(Display *, XErrorEvent *)
{
    // Xlib's default handler would end the process here. The value returned is ignored; a caller
    // learns of the failure from the result of its own request.
    return 0;
}

// The items as Xlib lays them out in memory, not as they travel: with format 32 each one takes
// sizeof(long) bytes.
struct PropertyData
{
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;
    unsigned long items = 0;
};

// Reads a property of any type and leaves it in place. Without the window or the property the
// result is std::nullopt, while a property that exists but is empty gives a value with no bytes;
// callers that only ask whether WM_STATE is there rely on this difference.
std::optional<PropertyData> ReadProperty(Display *display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char *data = nullptr;
    // The length counts units of 4 bytes, so up to 64 MiB come in one request. A property that is
    // not there still gives Success, but with type None, so both are tested.
    if (XGetWindowProperty(display, window, property, 0, 1 << 24, False, AnyPropertyType, &type,
                           &format, &items, &remaining, &data)
            != Success
        || type == None) {
        return std::nullopt;
    }
    // Xlib hands 32-bit items as longs.
    const std::size_t itemSize = format == 32 ? sizeof(long) : std::size_t(format / 8);
    // Where long has 8 bytes, four items of format 32 are 32 bytes here, not 16; a size from
    // format / 8 would cut the data in half.
    PropertyData result {type, format, std::vector<unsigned char>(data, data + items * itemSize),
                         items};
    XFree(data);
    return result;
}

} // namespace

XSession::XSession(const std::string &displayName) : m_display(XOpenDisplay(displayName.c_str()))
{
    if (!m_display)
        throw std::runtime_error("cannot open display " + displayName);
    // The handler holds for the whole process, not just for this connection.
    XSetErrorHandler(IgnoreVanishedWindows);
    // Never mapped. It owns the selections that forget() and offerClipboard() take, and it is the
    // requestor on which selection() receives its answers.
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    XSync(m_display, False);
}

XSession::~XSession()
{
    // Only publishXftDpi() makes this window. Destroying it also gives up the _XSETTINGS_S0
    // selection that it owns. Both windows have to go before the connection closes.
    if (m_settingsWindow)
        XDestroyWindow(m_display, m_settingsWindow);
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

unsigned long XSession::atom(const char *name)
{
    // False makes the server create an atom it does not know yet, so a name that no client has
    // used still gives a value to compare and send.
    return XInternAtom(m_display, name, False);
}

// Looks at the direct children of the root, in stacking order from the bottom up, and gives the
// client inside each frame instead of the frame. Menus and tooltips, which are override-redirect
// and hold no managed client, are left out, as is the session's own window. If the query fails,
// the list is empty.
std::vector<Window> XSession::visibleWindows()
{
    XSync(m_display, False);
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return result;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A child destroyed since the query fails the attributes request and is passed over; one
        // that is unmapped, such as a minimised window, is not viewable.
        if (children[i] == m_window || !XGetWindowAttributes(m_display, children[i], &attributes)
            || attributes.map_state != IsViewable)
            continue;
        const Window client = clientWindow(children[i]);
        // Some window managers (icewm) make their frames override-redirect: what counts there
        // is a managed client inside.
        if (!attributes.override_redirect || ReadProperty(m_display, client, atom("WM_STATE")))
            result.push_back(client);
    }
    XFree(children);
    return result;
}

// Finds the window that a window manager has marked with WM_STATE, depth first from topLevel down,
// the first one found winning. Where no window manager runs nothing is marked, and topLevel itself
// is the answer.
Window XSession::clientWindow(Window topLevel)
{
    if (ReadProperty(m_display, topLevel, atom("WM_STATE")))
        return topLevel;
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    Window client = 0;
    if (XQueryTree(m_display, topLevel, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !client; ++i) {
            // The call gives back its own argument when it finds no client, so the result has to
            // be tested for WM_STATE again before it ends the search.
            const Window inner = clientWindow(children[i]);
            if (ReadProperty(m_display, inner, atom("WM_STATE")))
                client = inner;
        }
        XFree(children);
    }
    return client ? client : topLevel;
}

// Takes any property of 8-bit items, whatever its type, and gives the bytes undecoded with the
// NULs inside them, which windowClass() needs. A missing property reads as an empty string.
std::string XSession::textProperty(Window window, const char *name)
{
    const auto data = ReadProperty(m_display, window, atom(name));
    if (!data || data->format != 8)
        return {};
    return std::string(data->bytes.begin(), data->bytes.end());
}

// Only the format is checked, not the type, so the same method reads numbers, the atoms of
// _NET_WM_STATE and window ids. A missing property gives an empty list.
std::vector<unsigned long> XSession::cardinalProperty(Window window, const char *name)
{
    const auto data = ReadProperty(m_display, window, atom(name));
    if (!data || data->format != 32)
        return {};
    // Matches the layout ReadProperty keeps: one unsigned long for each 32-bit item.
    const auto *values = reinterpret_cast<const unsigned long *>(data->bytes.data());
    return std::vector<unsigned long>(values, values + data->items);
}

std::string XSession::title(Window window)
{
    // The UTF-8 name comes first; a window that sets only the older WM_NAME is still found by its
    // title.
    std::string name = textProperty(window, "_NET_WM_NAME");
    return name.empty() ? textProperty(window, "WM_NAME") : name;
}

std::string XSession::windowClass(Window window)
{
    // WM_CLASS holds the instance and the class, each ended by a NUL.
    const std::string both = textProperty(window, "WM_CLASS");
    // For "calc\0Calc\0" the first NUL is at 4, and the text from 5 up to the next NUL is the
    // class, "Calc".
    const auto end = both.find('\0');
    if (end == std::string::npos)
        return {};
    return std::string(both.c_str() + end + 1);
}

XSession::Rect XSession::geometry(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return {};
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's own corner is translated to root coordinates.
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

XSession::Rect XSession::frameGeometry(Window window)
{
    Rect frame = geometry(window);
    const auto extents = cardinalProperty(window, "_NET_FRAME_EXTENTS"); // left right top bottom
    // With extents 5, 5, 30, 5 a client of 186 x 174 at (105, 130) has a frame of 196 x 209 at
    // (100, 100).
    if (extents.size() == 4) {
        frame.x -= int(extents[0]);
        frame.y -= int(extents[2]);
        frame.width += int(extents[0] + extents[1]);
        frame.height += int(extents[2] + extents[3]);
        return frame;
    }
    // The window that holds it as a child of the root: the window manager's frame, if any.
    Window top = window;
    // Climbs until the parent is the root; the limit of 16 steps keeps the loop finite. If a query
    // fails, the last window reached is measured.
    for (int depth = 0; depth < 16; ++depth) {
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, top, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        top = parent;
    }
    return geometry(top);
}

XSession::Rect XSession::workArea()
{
    // The property holds four numbers for each desktop, and the first four, those of the first
    // desktop, are used. Without them the whole screen counts as free.
    const auto area = cardinalProperty(DefaultRootWindow(m_display), "_NET_WORKAREA");
    if (area.size() < 4)
        return screen();
    return {int(area[0]), int(area[1]), int(area[2]), int(area[3])};
}

std::vector<std::string> XSession::states(Window window)
{
    std::vector<std::string> names;
    // The values are atoms, so each is turned back into its name; Xlib allocates that string, and
    // it is freed once copied.
    for (const unsigned long state : cardinalProperty(window, "_NET_WM_STATE")) {
        char *name = XGetAtomName(m_display, state);
        if (name) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

bool XSession::windowManagerRuns()
{
    // The property stays on the root window when a manager dies, while the server drops the
    // ownership of WM_S0 with the manager's connection, so both are asked for.
    return XGetSelectionOwner(m_display, atom("WM_S0")) != None
        && !cardinalProperty(DefaultRootWindow(m_display), "_NET_SUPPORTING_WM_CHECK").empty();
}

// Maps a small probe window and waits for WM_STATE on it, the mark of a manager that has taken the
// window over. The wait for the probe to vanish has the full timeout again, so the call can last
// about twice the time given.
bool XSession::windowManagerManagesWindows(std::chrono::milliseconds timeout)
{
    const Window probe =
        XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(m_display, probe);
    XSync(m_display, False);
    // Openbox reads the events that come in its first moments, while it still sets itself up,
    // and handles them only once another event wakes its loop: a map request sent then waits
    // for ever. A change of a root window property is such an event.
    const Atom nudge = atom("CALC_TEST_NUDGE");
    const bool managed = waitUntil(
        [&] {
            // Sent again at each look of waitUntil(), about every 10 ms, until the probe is
            // marked. Only the change counts, not the value; a Window serves as it has the size of
            // long that format 32 needs.
            XChangeProperty(m_display, DefaultRootWindow(m_display), nudge, XA_CARDINAL, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char *>(&probe), 1);
            return ReadProperty(m_display, probe, atom("WM_STATE")).has_value();
        },
        timeout);
    XDestroyWindow(m_display, probe);
    XDeleteProperty(m_display, DefaultRootWindow(m_display), nudge);

    XSync(m_display, False);
    // Gone again; panels and docks of the window manager's own may come up meanwhile.
    return managed
        && waitUntil(
               [&] {
                   const auto now = visibleWindows();
                   return std::find(now.begin(), now.end(), probe) == now.end();
               },
               timeout);
}

// Looks for a window of the class nested at any depth inside a managed client, as when one program
// embeds another's window.
bool XSession::heldByAnotherClient(const std::string &windowClass)
{
    // Depth first from the root, knowing whether a client window lies above.
    std::vector<std::pair<Window, bool>> pending {{DefaultRootWindow(m_display), false}};
    while (!pending.empty()) {
        const auto [window, insideClient] = pending.back();
        pending.pop_back();
        // The flag speaks of the windows above, not of this one, so a client of that class
        // standing directly on the screen does not count.
        if (insideClient && this->windowClass(window) == windowClass)
            return true;
        const bool isClient = ReadProperty(m_display, window, atom("WM_STATE")).has_value();
        Window root = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        // A window that has vanished meanwhile is skipped and the search goes on with the rest.
        if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
            continue;
        for (unsigned int i = 0; i < count; ++i)
            pending.emplace_back(children[i], insideClient || isClient);
        if (children)
            XFree(children);
    }
    return false;
}

void XSession::addState(Window window, const char *state, const char *second)
{
    changeState(window, 1, state, second); // _NET_WM_STATE_ADD
}

// Asks the window manager for the change instead of writing the property. One message can carry
// two states, so that a pair such as the two directions of maximising changes in one step; 0
// stands for no second state.
void XSession::changeState(Window window, long action, const char *state, const char *second)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = action;
    event.xclient.data.l[1] = long(atom(state));
    event.xclient.data.l[2] = second ? long(atom(second)) : 0;
    event.xclient.data.l[3] = 2; // from a pager or taskbar, as the user asked
    // Sent to the root with these masks, the message reaches the window manager, which listens
    // there for them, and not the window's own program.
    XSendEvent(m_display, DefaultRootWindow(m_display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(m_display, False);
}

// The server lets a client destroy windows of other clients too, so this also works on a window of
// the program under test.
void XSession::destroy(Window window)
{
    XDestroyWindow(m_display, window);
    XSync(m_display, False);
}

// The window stays until destroy() is called with it or the session's connection closes.
Window XSession::showWindow(bool takesFocus)
{
    const Window window =
        XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 16, 16, 0, 0, 0);
    // Unless asked, it takes no keyboard focus from the program's windows.
    XWMHints hints {};
    // The flag marks the input field as set; without it the value below would be disregarded.
    hints.flags = InputHint;
    hints.input = takesFocus ? True : False;
    XSetWMHints(m_display, window, &hints);
    XMapWindow(m_display, window);
    XSync(m_display, False);
    return window;
}

bool XSession::answersPing(Window window, std::chrono::milliseconds timeout)
{
    // The answer goes to the root window, for its structure events.
    const Window root = DefaultRootWindow(m_display);
    // Selected before the ping is sent, since the server delivers an answer only to clients
    // already listening at that moment.
    XSelectInput(m_display, root, StructureNotifyMask);
    const long ping = long(atom("_NET_WM_PING"));
    // A late answer to ping 1 carries stamp 1 and so is not taken for the answer to ping 2.
    const long stamp = ++m_pings;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = ping;
    event.xclient.data.l[1] = stamp; // in place of a time, to tell this answer from others
    event.xclient.data.l[2] = long(window);
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
    const bool answered = waitUntil(
        [&] {
            XEvent answer;
            // Messages that do not match are taken from the queue and dropped.
            while (XCheckTypedWindowEvent(m_display, root, ClientMessage, &answer)) {
                if (answer.xclient.data.l[0] == ping && answer.xclient.data.l[1] == stamp)
                    return true;
            }
            return false;
        },
        timeout);
    // After the sync no further root events can arrive, so the loop below empties the queue for
    // good. It needs both calls: a ClientMessage belongs to no event mask, and XCheckWindowEvent
    // does not find it.
    XSelectInput(m_display, root, NoEventMask);
    XSync(m_display, False);
    XEvent left;
    while (XCheckWindowEvent(m_display, root, StructureNotifyMask, &left)
           || XCheckTypedWindowEvent(m_display, root, ClientMessage, &left)) { }
    return answered;
}

void XSession::resize(Window window, int width, int height)
{
    // Under a window manager this is a request that it may alter or refuse, so the size that
    // results has to be read back with geometry(). The same holds for move().
    XResizeWindow(m_display, window, unsigned(width), unsigned(height));
    XSync(m_display, False);
}

void XSession::move(Window window, int x, int y)
{
    XMoveWindow(m_display, window, x, y);
    XSync(m_display, False);
}

// Only tells the program of a new size; the real window keeps its own, and the position in the
// event is 0, 0.
void XSession::sendConfigureNotify(Window window, int width, int height)
{
    XEvent event {};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.event = window;
    event.xconfigure.window = window;
    event.xconfigure.width = width;
    event.xconfigure.height = height;
    XSendEvent(m_display, window, False, StructureNotifyMask, &event);
    XSync(m_display, False);
}

// Tells the program that its window is gone while the window in fact lives on.
void XSession::sendDestroyNotify(Window window)
{
    XEvent event {};
    event.xdestroywindow.type = DestroyNotify;
    event.xdestroywindow.event = window;
    event.xdestroywindow.window = window;
    XSendEvent(m_display, window, False, StructureNotifyMask, &event);
    XSync(m_display, False);
}

void XSession::publishXftDpi(std::int32_t xftDpi)
{
    // The layout of the XSETTINGS property in this machine's byte order: order, serial, count,
    // and the one setting: type (integer), name length, name padded to 4, serial of its change,
    // value.
    const std::uint32_t serial = ++m_settingsSerial;
    const char name[] = "Xft/DPI";
    // The length leaves out the ending NUL: 7 for "Xft/DPI", which one byte then pads to 8.
    const std::uint16_t nameLength = sizeof name - 1;
    const std::uint32_t count = 1;
    const std::uint16_t one = 1;
    // 12 bytes of header, 4 for type and name length, 8 for the padded name, 4 for the serial and
    // 4 for the value make 32. The vector starts as zeros, so unused and padding bytes need no
    // writing.
    std::vector<unsigned char> settings(12 + 4 + 8 + 4 + 4);
    // The first byte of a 16-bit 1 is 1 only on a little-endian machine.
    settings[0] = *reinterpret_cast<const unsigned char *>(&one) == 1 ? LSBFirst : MSBFirst;
    std::memcpy(&settings[4], &serial, 4);
    std::memcpy(&settings[8], &count, 4);
    settings[12] = 0; // an integer
    std::memcpy(&settings[14], &nameLength, 2);
    std::memcpy(&settings[16], name, nameLength);
    std::memcpy(&settings[24], &serial, 4);
    // The setting counts in 1024ths of a dot per inch: 96 dpi is 98304.
    std::memcpy(&settings[28], &xftDpi, 4);

    const Atom selection = atom("_XSETTINGS_S0");
    if (!m_settingsWindow)
        m_settingsWindow =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    // Written before the selection is taken, so that a client which hears of the new owner finds
    // the settings already there.
    XChangeProperty(m_display, m_settingsWindow, atom("_XSETTINGS_SETTINGS"),
                    atom("_XSETTINGS_SETTINGS"), 8, PropModeReplace, settings.data(),
                    int(settings.size()));
    // True on the first call, or when another client has taken the selection since. Otherwise the
    // changed property alone carries the news to clients that watch the window.
    if (XGetSelectionOwner(m_display, selection) != m_settingsWindow) {
        XSetSelectionOwner(m_display, selection, m_settingsWindow, CurrentTime);
        // As a new manager tells the clients already running.
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = DefaultRootWindow(m_display);
        event.xclient.message_type = atom("MANAGER");
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = long(selection);
        event.xclient.data.l[2] = long(m_settingsWindow);
        XSendEvent(m_display, DefaultRootWindow(m_display), False, StructureNotifyMask, &event);
    }
    XSync(m_display, False);
}

void XSession::setResources(const std::string &resources)
{
    // Replaces the whole resource text, not single entries. Programs commonly read it as they
    // connect, so it is best set before the program is started.
    XChangeProperty(m_display, DefaultRootWindow(m_display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(resources.data()),
                    int(resources.size()));
    XSync(m_display, False);
}

XSession::Rect XSession::screen()
{
    const int number = DefaultScreen(m_display);
    return {0, 0, DisplayWidth(m_display, number), DisplayHeight(m_display, number)};
}

void XSession::focus(Window window)
{
    XRaiseWindow(m_display, window);
    // Goes straight to the server, not through a window manager. The window has to be viewable, or
    // the server refuses. When it goes away later, the focus follows the pointer.
    XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
    XSync(m_display, False);
}

XSession::Window XSession::focusedWindow()
{
    // The answer can also be None (0) or PointerRoot (1), which are no windows.
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(m_display, &focused, &revertTo);
    return focused;
}

// Plays the key on the server's keyboard, so it goes to whichever window has the focus; the caller
// sees to that first.
void XSession::key(std::string_view keysymName, std::string_view modifier)
{
    const KeySym keysym = XStringToKeysym(std::string(keysymName).c_str());
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    // Code 0 means that no key of the current keyboard layout gives this character.
    if (keysym == NoSymbol || code == 0)
        throw std::runtime_error("no key for " + std::string(keysymName));
    // A character on the upper level of its key ("+" over "=") needs Shift, as on a keyboard.
    const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != keysym
        && XkbKeycodeToKeysym(m_display, code, 0, 1) == keysym;
    std::vector<KeyCode> held;
    if (!modifier.empty())
        held.push_back(XKeysymToKeycode(m_display, XStringToKeysym(std::string(modifier).c_str())));
    if (shifted)
        held.push_back(XKeysymToKeycode(m_display, XK_Shift_L));
    // Modifiers go down before the key and come up after it in reverse order, so none stays held
    // for the next call.
    for (KeyCode modifierCode : held)
        XTestFakeKeyEvent(m_display, modifierCode, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
    XSync(m_display, False);
}

void XSession::type(std::string_view characters)
{
    // A letter or digit is its own keysym name, but punctuation has a word for one: "1,5" is sent
    // as "1", "comma", "5". Characters go byte by byte, so the text has to be ASCII; what has no
    // keysym makes key() throw.
    static const std::pair<char, const char *> names[] = {
        {'+', "plus"},  {'-', "minus"},  {'*', "asterisk"}, {'/', "slash"},
        {',', "comma"}, {'.', "period"}, {' ', "space"},    {'=', "equal"},
    };
    for (char c : characters) {
        std::string name(1, c);
        for (const auto &[character, keysym] : names) {
            if (character == c)
                name = keysym;
        }
        key(name);
    }
}

void XSession::click(int x, int y, int count)
{
    const auto since = std::chrono::steady_clock::now() - m_lastClick;
    // If the last click was 250 ms ago, the first press waits 350 ms; after 600 ms or more the
    // difference is not positive and there is no delay.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(clicksApart - since);
    const unsigned long firstDelayMs =
        wait.count() > 0 ? static_cast<unsigned long>(wait.count()) : 0;
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    for (int i = 0; i < count; ++i) {
        // A hand never presses twice within one millisecond, and Qt takes a second press with
        // the same time as the first for a new single click (no double click). The server
        // holds each later press back itself, so a busy test cannot stretch the gap past the
        // double-click interval.
        XTestFakeButtonEvent(m_display, Button1, True, i == 0 ? firstDelayMs : clickGapMs);
        XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    }
    XSync(m_display, False);
    // The sync returns only once the server has played the delayed presses, so this time lies
    // after the last of them.
    m_lastClick = std::chrono::steady_clock::now();
}

// The button stays down until releaseButton(); movePointer() calls in between make a drag.
void XSession::pressButton(int x, int y)
{
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    XSync(m_display, False);
}

void XSession::releaseButton()
{
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    XSync(m_display, False);
}

void XSession::movePointer(int x, int y)
{
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    XSync(m_display, False);
}

// Asks and does not force: the program may still show a question or stay open. With no event mask
// the server hands the message to the client that created the window.
void XSession::close(Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
}

void XSession::forget(const char *name)
{
    // Owning it with nothing to give is how a client drops what another one selected.
    XSetSelectionOwner(m_display, atom(name), m_window, CurrentTime);
    // With the text cleared too, selection() gives an empty string for the clipboard until a
    // program copies something or offerClipboard() is called.
    if (atom(name) == atom("CLIPBOARD"))
        m_clipboard.clear();
    XSync(m_display, False);
}

// No thread listens for requests: a program that pastes is answered only while the test is inside
// waitUntil() or selection(), so a wait has to follow the paste.
void XSession::offerClipboard(const std::string &text)
{
    m_clipboard = text;
    XSetSelectionOwner(m_display, atom("CLIPBOARD"), m_window, CurrentTime);
    XSync(m_display, False);
}

std::string XSession::selection(const char *name)
{
    const Atom selection = atom(name);
    // The session's own selection is answered from memory without asking the server. For anything
    // but the clipboard that is an empty string, which is how a selection reads after forget().
    if (XGetSelectionOwner(m_display, selection) == m_window)
        return selection == atom("CLIPBOARD") ? m_clipboard : std::string();

    const Atom property = atom("CALC_TEST_SELECTION");
    // Removes an earlier answer, so that old text cannot be taken for the new one.
    XDeleteProperty(m_display, m_window, property);
    XConvertSelection(m_display, selection, atom("UTF8_STRING"), property, m_window, CurrentTime);
    XFlush(m_display);
    const auto deadline = std::chrono::steady_clock::now() + conversionTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        XEvent event;
        if (XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event)) {
            // None means that nobody owns the selection or that its owner cannot give it as UTF-8
            // text.
            if (event.xselection.property == None)
                return {};
            const auto data = ReadProperty(m_display, m_window, property);
            return data ? std::string(data->bytes.begin(), data->bytes.end()) : std::string();
        }
        // Requests to this session are served during the wait as well, so a program that pastes
        // from it meanwhile is not left hanging.
        handlePendingEvents();
        std::this_thread::sleep_for(pollInterval);
    }
    throw std::runtime_error(std::string("no answer for the selection ") + name);
}

// The condition is tested before the deadline, so it is looked at once even with a timeout of
// zero, and once more after the last sleep. A condition that itself takes long is not interrupted.
bool XSession::waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        handlePendingEvents();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pollInterval);
    }
}

void XSession::handlePendingEvents()
{
    XEvent event;
    // Takes only selection requests; events of other types stay queued for those who look for
    // them, such as selection() and answersPing().
    while (XCheckTypedWindowEvent(m_display, m_window, SelectionRequest, &event))
        answerSelectionRequest(event);
}

void XSession::answerSelectionRequest(const XEvent &event)
{
    const XSelectionRequestEvent &request = event.xselectionrequest;
    XEvent reply {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // Old clients name no property; by convention the answer then goes into one named after the
    // target.
    reply.xselection.property = request.property == None ? request.target : request.property;

    // Only the clipboard has text to give. A request for another selection, as PRIMARY after
    // forget(), is refused below.
    const bool isClipboard = request.selection == atom("CLIPBOARD");
    if (isClipboard && request.target == atom("TARGETS")) {
        // The list a program asks for first to see which formats it can have; the branch below
        // accepts each text format named here.
        const Atom targets[] = {atom("TARGETS"), atom("UTF8_STRING"),
                                atom("text/plain;charset=utf-8"), XA_STRING};
        XChangeProperty(m_display, request.requestor, reply.xselection.property, XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(targets),
                        int(std::size(targets)));
    } else if (isClipboard
               && (request.target == atom("UTF8_STRING") || request.target == XA_STRING
                   || request.target == atom("text/plain;charset=utf-8"))) {
        XChangeProperty(m_display, request.requestor, reply.xselection.property, request.target, 8,
                        PropModeReplace,
                        reinterpret_cast<const unsigned char *>(m_clipboard.data()),
                        int(m_clipboard.size()));
    } else {
        // Tells the requestor of the refusal, so that it need not wait for its own timeout.
        reply.xselection.property = None;
    }
    // Sent last, because the requestor reads the property as soon as this event arrives.
    XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
    XFlush(m_display);
}
