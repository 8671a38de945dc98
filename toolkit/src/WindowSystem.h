// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace toolkit::detail {

// Whether a program should run through XWayland rather than as a native Wayland client of a
// compositor that offers waylandGlobals (the interface names it announces): only when the
// compositor does not draw window frames itself (no zxdg_decoration_manager_v1, as on GNOME)
// and an X server is there. Otherwise Qt would draw a frame of its own, with a maximise button
// that a fixed-size window does not have and its title cut short; under XWayland the
// compositor frames the window as it frames every other, with the title whole.
bool PrefersXWayland(const std::vector<std::string> &waylandGlobals, bool xServerAvailable);

// What the compositor that WAYLAND_DISPLAY names announced.
struct WaylandProbe
{
    enum class Answer {
        none,     // no compositor to connect to
        complete, // globals holds every interface it announced
        silent,   // it did not answer in time, or the connection broke
        flooded,  // it announced more globals than a compositor has
    };
    Answer answer;
    std::vector<std::string> globals;
};

// Asks the compositor for its globals, waiting for its answer no longer than timeout and
// keeping no more than maxGlobals of them, so that a frozen or runaway compositor can neither
// hold up nor swell the program.
WaylandProbe ProbeWayland(std::chrono::milliseconds timeout, std::size_t maxGlobals);

// How long a compositor may take to tell its globals; a working one answers in a millisecond
// or two, also under load.
constexpr std::chrono::milliseconds probeTimeout {500};
// Far more globals than any compositor announces (dozens, a few more for each output and seat).
constexpr std::size_t maxProbedGlobals = 1000;

// Whether Qt runs as a Wayland client: there the compositor, not the program, places windows.
bool OnWaylandPlatform();

// Before the QApplication is made: when the user chose no platform (QT_QPA_PLATFORM unset) and
// the program was started under a Wayland compositor that PrefersXWayland says to leave, asks
// Qt for xcb first, with wayland after it should that fail. A -platform argument still wins.
// A compositor that does not answer in time or floods its globals would hang or swell Qt's own
// Wayland client as well: then Qt is asked for xcb alone, with a line on standard error, or,
// without an X server, the line says so and false returns: there is no window system to use.
bool ChooseWindowSystem();

// Called once the event loop has returned: on the Wayland platform, ends the process with status
// at once, before Qt tears its Wayland client down; elsewhere returns, as Qt's teardown does work
// there (on X11 it hands a copied text to a clipboard manager). That Wayland teardown (Qt 6.4)
// stops the client's event threads one after the other, and the first may quit holding a read it
// had prepared on the display: the second then waits in wl_display_read_events for a read that
// never comes and the main thread waits for it, so that the program runs on without a window
// after the user closed it. Nothing is lost: the compositor drops the client's windows and its
// clipboard offers when the connection closes, as it does at any exit.
void EndBeforeWaylandTeardown(int status);

} // namespace toolkit::detail
