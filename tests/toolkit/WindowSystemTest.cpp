// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowSystem.h"

namespace {

using toolkit::detail::PrefersXWayland;

// What mutter (GNOME) and sway announce, in part.
const std::vector<std::string> withoutFrames {"wl_compositor", "xdg_wm_base", "gtk_shell1",
                                              "wl_seat"};
const std::vector<std::string> withFrames {"wl_compositor", "xdg_wm_base",
                                           "zxdg_decoration_manager_v1", "wl_seat"};

TEST(WindowSystem, XWaylandOnlyWhereTheCompositorDrawsNoFramesAndAnXServerIsThere)
{
    EXPECT_TRUE(PrefersXWayland(withoutFrames, true));
    EXPECT_FALSE(PrefersXWayland(withoutFrames, false));
    EXPECT_FALSE(PrefersXWayland(withFrames, true));
    EXPECT_FALSE(PrefersXWayland(withFrames, false));
    // No compositor answered: nothing to leave.
    EXPECT_FALSE(PrefersXWayland({}, true));
}

} // namespace
