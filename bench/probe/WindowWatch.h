// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <optional>

struct xcb_connection_t;

namespace probe {

// When the first top-level window of a program started on this display became visible and
// usable, all CLOCK_MONOTONIC seconds as read when the X server's event arrived here.
struct WindowTimes
{
    std::uint32_t window = 0;
    double mapped = 0;  // MapNotify of the first top-level window mapped
    double painted = 0; // the first DAMAGE report on it: the server has its first drawing
    double focused = 0; // FocusIn on it, after the watch gave it the focus as it was mapped
    double ready = 0;   // the first DAMAGE report after the FocusIn: a frame drawn with the focus
};

// Watches the root window of $DISPLAY for the next top-level window that is mapped. Create it
// before starting the program, so that no window is missed.
class WindowWatch
{
public:
    WindowWatch();
    ~WindowWatch();
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    // Waits until a window is mapped, gives it the input focus as a window manager would, and
    // waits until it has drawn a frame after the focus came; nothing when timeoutSeconds pass
    // first.
    std::optional<WindowTimes> waitForFirstFrame(double timeoutSeconds);

    // Asks the window to close as a window manager would (WM_DELETE_WINDOW).
    void close(std::uint32_t window);

private:
    void watch(std::uint32_t window);
    void focus(std::uint32_t window);

    xcb_connection_t *connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    std::map<std::uint32_t, std::uint32_t> damageOf_; // window -> its DAMAGE object
};

} // namespace probe
