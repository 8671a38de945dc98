// SPDX-License-Identifier: MIT
#include "WindowSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>

#include <wayland-client.h>

namespace toolkit::detail {

namespace {

// Settles through environment variables which platform Qt starts on, and can end the process early
// on Wayland. ChooseWindowSystem connects briefly to the compositor, collects the interface names
// it announces and lets PrefersXWayland judge them before it sets QT_QPA_PLATFORM. A variable set
// to an empty string counts as unset.
bool IsSet(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

void RecordGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    static_cast<std::vector<std::string> *>(data)->emplace_back(interface);
}

void IgnoreRemovedGlobal(void *, wl_registry *, uint32_t) { }

// The interfaces that the compositor of WAYLAND_DISPLAY announces; empty when there is none.
std::vector<std::string> WaylandGlobals()
{
    std::vector<std::string> globals;
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return globals;
    static const wl_registry_listener listener {RecordGlobal, IgnoreRemovedGlobal};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &globals);
    // The announcements arrive during this round trip; without it, globals would still be empty at
    // the disconnect.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return globals;
}

} // namespace

bool PrefersXWayland(const std::vector<std::string> &waylandGlobals, bool xServerAvailable)
{
    const bool framesWindows =
        std::find(waylandGlobals.begin(), waylandGlobals.end(), "zxdg_decoration_manager_v1")
        != waylandGlobals.end();
    // An empty list means that no compositor answered, so there is no reason to leave Wayland.
    return xServerAvailable && !waylandGlobals.empty() && !framesWindows;
}

void ChooseWindowSystem()
{
    if (IsSet("QT_QPA_PLATFORM") || !IsSet("WAYLAND_DISPLAY"))
        return;
    if (PrefersXWayland(WaylandGlobals(), IsSet("DISPLAY")))
        setenv("QT_QPA_PLATFORM", "xcb;wayland", 0);
}

bool OnWaylandPlatform()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void EndBeforeWaylandTeardown(int status)
{
    if (!OnWaylandPlatform())
        return;
    // _Exit writes out no stdio buffers, so this has to come first or buffered output would be
    // lost.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace toolkit::detail
