// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The test's own client of an X server: it finds the program's windows, sends real key and
// mouse events through XTest, reads and offers selections, closes windows the way a window
// manager asks a client to, and sends the requests a taskbar sends to a window manager.
class XSession
{
public:
    using Window = unsigned long; // X's XID, kept out of this header with Xlib's macros

    struct Rect
    {
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit XSession(const std::string &displayName);
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Mapped top-level windows of other clients, in stacking order, bottom first: under a
    // window manager the client windows inside its frames.
    std::vector<Window> visibleWindows();
    std::string title(Window window);
    std::string windowClass(Window window); // the class part of WM_CLASS
    std::string textProperty(Window window, const char *name);
    std::vector<unsigned long> cardinalProperty(Window window, const char *name);
    Rect geometry(Window window); // on the screen
    // The frame a user sees: geometry grown by the window manager's _NET_FRAME_EXTENTS, or else
    // the window manager's window that holds it.
    Rect frameGeometry(Window window);
    Rect screen();
    // The screen without the panels and docks that the window manager keeps free (_NET_WORKAREA).
    Rect workArea();
    std::vector<std::string> states(Window window); // the atoms of _NET_WM_STATE
    // A window manager holds WM_S0 and has set _NET_SUPPORTING_WM_CHECK.
    bool windowManagerRuns();
    // Maps a window of the session's own and waits until a window manager has taken it in
    // (set WM_STATE on it); then destroys it and waits until its frame is gone. True when the
    // window manager did both before timeout.
    bool windowManagerManagesWindows(std::chrono::milliseconds timeout);
    // A window of this class (WM_CLASS) sits inside another client's window, as a panel holds
    // the clock and pager it has taken in.
    bool heldByAnotherClient(const std::string &windowClass);

    // Asks the window manager to add a _NET_WM_STATE (such as "_NET_WM_STATE_FULLSCREEN") to
    // window, and a second one with it, as a taskbar's menu does.
    void addState(Window window, const char *state, const char *second = nullptr);
    // The same with another action: _NET_WM_STATE_REMOVE (0) or _NET_WM_STATE_TOGGLE (2).
    void changeState(Window window, long action, const char *state, const char *second = nullptr);
    void removeState(Window window, const char *state) { changeState(window, 0, state); }
    void destroy(Window window); // XDestroyWindow, as `xdotool windowclose` does
    // Maps a small window of this session's own, for a window manager to manage; it goes with
    // the session. It takes the keyboard focus only where takesFocus says so.
    Window showWindow(bool takesFocus = false);
    // Sends window a _NET_WM_PING and waits for its answer: the client has then handled every
    // event and done every request of its own that came before. True when it answered in time.
    bool answersPing(Window window, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // What a hostile client can do to another's window: resize it as its owner would, and send
    // it structure events that the server never generated (their send-event bit set), claiming
    // a new size or that the window is gone.
    void resize(Window window, int width, int height);
    // Moves window as a window manager does when the user drags it (under a window manager that
    // frames nothing, the client window is what it moves).
    void move(Window window, int x, int y);
    void sendConfigureNotify(Window window, int width, int height);
    void sendDestroyNotify(Window window);
    // What a settings manager publishes to every client of the screen: the session takes the
    // XSETTINGS selection (_XSETTINGS_S0) and holds Xft/DPI in its settings, in 1024ths of a dot
    // per inch; a later call publishes a change. And the X resources (RESOURCE_MANAGER on the
    // root window), as xrdb sets them.
    void publishXftDpi(std::int32_t xftDpi);
    void setResources(const std::string &resources);

    void focus(Window window);
    Window focusedWindow(); // the window that has the keyboard focus
    void key(std::string_view keysymName, std::string_view modifier = {});
    void type(std::string_view characters); // printable ASCII
    void click(int x, int y, int count = 1);
    // The first button pressed with the pointer at x,y, and let go where the pointer is: a drag
    // between the two, by movePointer().
    void pressButton(int x, int y);
    void releaseButton();
    void movePointer(int x, int y);
    void close(Window window); // WM_DELETE_WINDOW, as a window manager's close button does

    // The text a selection (PRIMARY, CLIPBOARD) holds now; empty when nobody but this session
    // owns it.
    std::string selection(const char *name);
    // Gives up a selection, so that a later read shows only what another client put there.
    void forget(const char *name);
    // Takes the CLIPBOARD with text, served while the session waits or reads.
    void offerClipboard(const std::string &text);

    // Polls condition, answering selection requests meanwhile, until it holds or timeout ends.
    bool waitUntil(const std::function<bool()> &condition,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    unsigned long atom(const char *name);
    Window clientWindow(Window topLevel); // the window inside a frame that holds WM_STATE
    void handlePendingEvents();
    void answerSelectionRequest(const union _XEvent &event);

    struct _XDisplay *m_display = nullptr;
    Window m_window = 0;         // owns what this session offers and receives conversions
    Window m_settingsWindow = 0; // holds the published settings, made on first use
    std::uint32_t m_settingsSerial = 0;
    std::string m_clipboard;
    long m_pings = 0;
    std::chrono::steady_clock::time_point m_lastClick; // when the last click's events were sent
};
