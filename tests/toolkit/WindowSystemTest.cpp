// SPDX-License-Identifier: MIT
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "HostileCompositor.h"
#include "WindowSystem.h"

namespace {

using namespace std::chrono_literals;
using toolkit::detail::maxProbedGlobals;
using toolkit::detail::PrefersXWayland;
using toolkit::detail::ProbeWayland;
using toolkit::detail::WaylandProbe;

// What mutter (GNOME) and sway announce, in part.
const std::vector<std::string> withoutFrames {"wl_compositor", "xdg_wm_base", "gtk_shell1",
                                              "wl_seat"};
// Differs from the list above in zxdg_decoration_manager_v1, the global through which a client can
// ask the compositor to draw its frames.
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

// The probe of the compositor that compositor's environment names, run on a thread of its own
// so that a probe that hangs fails the test instead of holding it up.
std::optional<WaylandProbe> ProbeOf(const HostileCompositor &compositor)
{
    // The environment is shared by the process, so both variables are set before the probing
    // thread starts.
    setenv("XDG_RUNTIME_DIR", compositor.runtimeFolder().c_str(), 1);
    setenv("WAYLAND_DISPLAY", HostileCompositor::socketName, 1);
    // Shared with the thread, which is detached and may outlive this call: after a timeout the
    // promise must still exist when a late probe sets it. A future from a promise, unlike one from
    // std::async, does not wait in its destructor either.
    auto probe = std::make_shared<std::promise<WaylandProbe>>();
    auto answer = probe->get_future();
    std::thread([probe] { probe->set_value(ProbeWayland(200ms, maxProbedGlobals)); }).detach();
    // Far more than the probe's own 200 ms, so a slow machine does not pass for a hang.
    if (answer.wait_for(60s) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

struct ProbeCase
{
    const char *name;
    // A factory rather than a compositor, so that the socket and its thread start when the row's
    // test runs, not when the rows are registered.
    std::function<std::unique_ptr<HostileCompositor>()> compositor;
    WaylandProbe::Answer answer;
    std::size_t globals;
};

// GoogleTest finds this by argument type and prints the row's name in place of its raw bytes.
void PrintTo(const ProbeCase &row, std::ostream *out)
{
    *out << row.name;
}

class ProbeOfACompositor : public ::testing::TestWithParam<ProbeCase>
{
};

TEST_P(ProbeOfACompositor, EndsInTimeWithBoundedGlobals)
{
    // Held until the test ends, since its destructor stops the server and removes the socket's
    // folder.
    const auto compositor = GetParam().compositor();
    const auto probe = ProbeOf(*compositor);
    ASSERT_TRUE(probe) << "the probe did not end";
    EXPECT_EQ(probe->answer, GetParam().answer);
    EXPECT_EQ(probe->globals.size(), GetParam().globals);
}

// Copies the behaviour into the factory, whose call picks the HostileCompositor constructor by the
// behaviour's type.
template<class Behaviour> auto Make(Behaviour behaviour)
{
    return [behaviour] { return std::make_unique<HostileCompositor>(behaviour); };
}

using Answer = WaylandProbe::Answer;
// The middle rows pin the limit: exactly maxProbedGlobals are all returned, while one more counts
// as a flood and returns none, even though that compositor would go on to answer.
INSTANTIATE_TEST_SUITE_P(
    Compositors, ProbeOfACompositor,
    ::testing::Values(
        ProbeCase {"Answering", Make(HostileCompositor::Announcing {3}), Answer::complete, 3},
        ProbeCase {"AnsweringWithAsManyGlobalsAsAreKept",
                   Make(HostileCompositor::Announcing {maxProbedGlobals}), Answer::complete,
                   maxProbedGlobals},
        ProbeCase {"AnsweringWithOneGlobalTooMany",
                   Make(HostileCompositor::Announcing {maxProbedGlobals + 1}), Answer::flooded, 0},
        ProbeCase {"Flooding", Make(HostileCompositor::Flooding {}), Answer::flooded, 0},
        ProbeCase {"Silent", Make(HostileCompositor::Silent {}), Answer::silent, 0}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(WindowSystem, NoCompositorAtTheSocketIsNoAnswer)
{
    // The folder exists but holds no socket of this name, so connecting fails at once; that is
    // Answer::none, as opposed to silent, where a server accepts and says nothing.
    setenv("XDG_RUNTIME_DIR", ::testing::TempDir().c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-nobody-listens", 1);
    EXPECT_EQ(ProbeWayland(200ms, maxProbedGlobals).answer, Answer::none);
}

} // namespace
