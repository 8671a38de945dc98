// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <string>
#include <thread>

// A window manager stand-in on the test's X server, as some real ones behave: it says it sets
// _NET_FRAME_EXTENTS, maps each window it is asked to, sets other properties of the window
// first (WM_STATE, _NET_WM_DESKTOP, _NET_WM_STATE), and sets the extents only once the client
// has answered five pings after them, so that the client has handled those changes by then. It
// moves client windows as they ask, by their gravity, and draws no frame of its own: the frame
// is the client area grown by the extents. It ends with the object.
//
// With Mapping::AfterItsOwnPlacement it maps a client window (one that answers pings) only
// after the extents, five more pings (the client has asked to be placed by then, and had its
// way) and a placement of its own: the frame's corner in the screen's corner.
class LateExtentsWindowManager
{
public:
    struct Extents
    {
        long left, right, top, bottom;
    };
    enum class Mapping {
        First,
        AfterItsOwnPlacement,
    };

    LateExtentsWindowManager(const std::string &displayName, Extents extents,
                             Mapping mapping = Mapping::First);
    ~LateExtentsWindowManager();
    LateExtentsWindowManager(const LateExtentsWindowManager &) = delete;
    LateExtentsWindowManager &operator=(const LateExtentsWindowManager &) = delete;

private:
    void run(struct _XDisplay *display);

    Extents m_extents;
    Mapping m_mapping;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};
