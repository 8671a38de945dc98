// SPDX-License-Identifier: MIT
#include "WindowSystem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include <poll.h>

#include <QGuiApplication>

#include <wayland-client.h>

#include "StartupEnvironment.h"

namespace toolkit::detail {

namespace {

// What the listeners below write while ProbeWayland dispatches events: either flag ends its loop,
// and globals is a full list only when done is set without flooded.
struct Registry
{
    std::size_t maxGlobals;
    std::vector<std::string> globals;
    bool flooded = false;
    bool done = false;
};

void RecordGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    auto *registry = static_cast<Registry *>(data);
    // With room for 1000 names, the 1001st sets flooded and is not stored. The name is copied
    // because the event's string does not outlast this call.
    if (registry->globals.size() < registry->maxGlobals)
        registry->globals.emplace_back(interface);
    else
        registry->flooded = true;
}

// Does nothing, but has to be there: libwayland aborts on an event whose listener entry is null.
void IgnoreRemovedGlobal(void *, wl_registry *, uint32_t) { }

void MarkDone(void *data, wl_callback *, uint32_t)
{
    static_cast<Registry *>(data)->done = true;
}

// Reads and dispatches what the compositor has sent, waiting for it until deadline; false when
// nothing came in time or the connection failed.
bool DispatchUntil(wl_display *display, std::chrono::steady_clock::time_point deadline)
{
    // A read can only be prepared while no event waits in the queue, so those already there are
    // dispatched first.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0)
            return false;
    }
    // Sends the buffered requests before waiting; otherwise the compositor would have nothing to
    // answer.
    wl_display_flush(display);
    // Rounded up, so that a last 0.3 ms still waits 1 ms instead of counting as time run out.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable {wl_display_get_fd(display), POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) {
        // A prepared read must end in either a read or a cancel, or other readers of the display
        // would wait for it.
        wl_display_cancel_read(display);
        return false;
    }
    if (wl_display_read_events(display) != 0)
        return false;
    return wl_display_dispatch_pending(display) >= 0;
}

} // namespace

// One deadline covers the connection's whole exchange, however many rounds of DispatchUntil it
// takes, so a compositor that sends its globals in a trickle gains no time by it.
WaylandProbe ProbeWayland(std::chrono::milliseconds timeout, std::size_t maxGlobals)
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return {WaylandProbe::Answer::none, {}};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Registry registry {maxGlobals, {}};
    static const wl_registry_listener registryListener {RecordGlobal, IgnoreRemovedGlobal};
    static const wl_callback_listener doneListener {MarkDone};
    wl_registry *globals = wl_display_get_registry(display);
    wl_registry_add_listener(globals, &registryListener, &registry);
    // Answered after every global it announced for the request before.
    wl_callback *sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &doneListener, &registry);
    bool connected = true;
    while (!registry.done && !registry.flooded && connected)
        connected = DispatchUntil(display, deadline);
    wl_callback_destroy(sync);
    wl_registry_destroy(globals);
    wl_display_disconnect(display);
    // Tested before done, as one dispatch can set both, and the list is then cut short.
    if (registry.flooded)
        return {WaylandProbe::Answer::flooded, {}};
    if (!registry.done)
        return {WaylandProbe::Answer::silent, {}};
    return {WaylandProbe::Answer::complete, std::move(registry.globals)};
}

bool PrefersXWayland(const std::vector<std::string> &waylandGlobals, bool xServerAvailable)
{
    const bool framesWindows =
        std::find(waylandGlobals.begin(), waylandGlobals.end(), "zxdg_decoration_manager_v1")
        != waylandGlobals.end();
    // An empty list tells nothing about who draws the frames, so it does not lead away from
    // Wayland.
    return xServerAvailable && !waylandGlobals.empty() && !framesWindows;
}

bool ChooseWindowSystem()
{
    if (IsSet("QT_QPA_PLATFORM") || !IsSet("WAYLAND_DISPLAY"))
        return true;
    const WaylandProbe probe = ProbeWayland(probeTimeout, maxProbedGlobals);
    const bool xServer = IsSet("DISPLAY");
    if (probe.answer == WaylandProbe::Answer::complete) {
        if (PrefersXWayland(probe.globals, xServer))
            setenv("QT_QPA_PLATFORM", "xcb;wayland", 0);
        return true;
    }
    // With no compositor to connect to, the choice of platform is left to Qt.
    if (probe.answer == WaylandProbe::Answer::none)
        return true;
    // Qt's own Wayland client would wait for this compositor without end, or grow with it.
    const std::string what = probe.answer == WaylandProbe::Answer::silent
        ? "did not answer within " + std::to_string(probeTimeout.count()) + " ms"
        : "announced more than " + std::to_string(maxProbedGlobals) + " globals";
    if (!xServer) {
        Warn("the Wayland compositor " + what + ", and DISPLAY names no X server to use instead");
        return false;
    }
    Warn("the Wayland compositor " + what + "; using the X server of DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}

bool OnWaylandPlatform()
{
    // Compares the start only, so that names such as "wayland-egl" count too.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void EndBeforeWaylandTeardown(int status)
{
    if (!OnWaylandPlatform())
        return;
    // _Exit neither flushes stdio nor runs exit handlers or destructors, so buffered output has to
    // be written out first.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace toolkit::detail
