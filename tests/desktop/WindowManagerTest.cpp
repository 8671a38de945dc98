// SPDX-License-Identifier: MIT
// The real program on Xvfb under no window manager and under real ones, seen through the X
// protocol as a user sees it: the frame centred, requests for full screen and maximised
// turned back, the focus where typed keys need it, and every way the window goes ending the
// process with status 0.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunningCalculadora.h"
#include "WindowManager.h"
#include "XSession.h"
#include "XvfbServer.h"

namespace {

using namespace std::chrono_literals;

struct Desktop
{
    const char *name;
    std::vector<std::string> windowManager; // empty: none
};

void PrintTo(const Desktop &desktop, std::ostream *out)
{
    *out << desktop.name;
}

std::vector<Desktop> Desktops()
{
    return {{"NoWindowManager", {}},
            {"Openbox", {"openbox"}},
            {"Xfwm4", {"xfwm4", "--compositor=off"}}};
}

// How far rect's centre lies from the screen's centre, in each direction.
int OffCentre(const XSession::Rect &rect, const XSession::Rect &screen)
{
    const int dx = 2 * rect.x + rect.width - screen.width;
    const int dy = 2 * rect.y + rect.height - screen.height;
    return std::max(std::abs(dx), std::abs(dy)) / 2;
}

bool Has(const std::vector<std::string> &states, const std::string &state)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

class UnderWindowManager : public ::testing::TestWithParam<Desktop>
{
protected:
    void SetUp() override
    {
        x = std::make_unique<XSession>(server.displayName());
        if (!GetParam().windowManager.empty())
            wm =
                std::make_unique<WindowManager>(GetParam().windowManager, *x, server.displayName());
        // Keys must reach the window through its focus, not by where the pointer stands.
        x->movePointer(0, 0);
        calculator = std::make_unique<RunningCalculadora>(*x, server.displayName());
        // The window moves once the window manager tells its frame; clicks need it settled.
        frameCentred(calculator->window());
    }

    void TearDown() override
    {
        if (calculator && calculator->running()) {
            EXPECT_EQ(calculator->closeAndWait(), 0);
        }
    }

    bool frameCentred(XSession::Window window)
    {
        return x->waitUntil([&] { return OffCentre(x->frameGeometry(window), x->screen()) <= 2; },
                            5s);
    }

    // Sends the request, then one that the window manager grants (keep above), and waits until
    // that one shows: the window manager has then handled the first, and the program has had
    // its say about it. Without a window manager nobody handles either.
    void requestAndSettle(const char *state, const char *second = nullptr)
    {
        x->addState(calculator->window(), state, second);
        if (!wm)
            return;
        x->addState(calculator->window(), "_NET_WM_STATE_ABOVE");
        EXPECT_TRUE(x->waitUntil([&] {
            const auto states = x->states(calculator->window());
            return Has(states, "_NET_WM_STATE_ABOVE") && !Has(states, state);
        })) << state
            << " was not turned back";
    }

    XvfbServer server;
    std::unique_ptr<XSession> x;
    std::unique_ptr<WindowManager> wm;
    std::unique_ptr<RunningCalculadora> calculator;
};

TEST_P(UnderWindowManager, TheFrameOfTheWindowIsCentred)
{
    EXPECT_TRUE(frameCentred(calculator->window()))
        << "off centre by " << OffCentre(x->frameGeometry(calculator->window()), x->screen());
}

TEST_P(UnderWindowManager, TheFrameOfTheErrorBoxIsCentred)
{
    x->type("5/0");
    x->key("Return");
    const auto box = calculator->waitForDialog();
    ASSERT_TRUE(box);
    EXPECT_TRUE(frameCentred(*box))
        << "off centre by " << OffCentre(x->frameGeometry(*box), x->screen());
    x->key("Return");
    EXPECT_TRUE(calculator->waitForNoDialog());
}

TEST_P(UnderWindowManager, FullScreenAndMaximiseRequestsLeaveItsSizeAndPlace)
{
    const XSession::Rect before = calculator->geometry();
    requestAndSettle("_NET_WM_STATE_FULLSCREEN");
    requestAndSettle("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    const auto same = [&] {
        const XSession::Rect now = calculator->geometry();
        return now.x == before.x && now.y == before.y && now.width == 186 && now.height == 174;
    };
    EXPECT_TRUE(x->waitUntil(same));
    x->type("7");
    EXPECT_EQ(calculator->display(), "7");
}

TEST_P(UnderWindowManager, KeysTypedWithThePointerAwayReachTheDisplay)
{
    x->type("12+3");
    x->key("Return");
    EXPECT_EQ(calculator->display(), "15");

    // After a box, the window has the focus again.
    x->type("/0");
    x->key("Return");
    ASSERT_TRUE(calculator->waitForDialog());
    x->key("Return");
    ASSERT_TRUE(calculator->waitForNoDialog());
    ASSERT_TRUE(calculator->waitForFocus());
    x->movePointer(0, 0);
    x->type("1");
    EXPECT_EQ(calculator->display(), "01");
}

TEST_P(UnderWindowManager, CloseEndsTheProgramWithStatusZero)
{
    EXPECT_EQ(calculator->closeAndWait(), 0);
}

TEST_P(UnderWindowManager, AWindowDestroyedByAnotherClientEndsTheProgram)
{
    x->destroy(calculator->window());
    EXPECT_EQ(calculator->process().waitForExit(10s), 0);
}

TEST_P(UnderWindowManager, AnErrorBoxDestroyedByAnotherClientIsDismissed)
{
    x->type("5/0");
    x->key("Return");
    const auto box = calculator->waitForDialog();
    ASSERT_TRUE(box);
    x->destroy(*box);
    ASSERT_TRUE(calculator->waitForNoDialog());
    ASSERT_TRUE(calculator->waitForFocus());
    // The window manager may give the window the focus before the program has seen that the
    // box is gone; a key typed then meets a window still blocked by the box.
    std::string display;
    EXPECT_TRUE(x->waitUntil([&] {
        x->type("1");
        return (display = calculator->display()).starts_with("01");
    })) << display;
}

INSTANTIATE_TEST_SUITE_P(Desktops, UnderWindowManager, ::testing::ValuesIn(Desktops()),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
