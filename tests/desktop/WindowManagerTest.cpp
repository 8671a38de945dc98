// SPDX-License-Identifier: MIT
// The real program on Xvfb under no window manager and under real ones, seen through the X
// protocol as a user sees it: the frame centred, requests for full screen and maximised
// turned back, the focus where typed keys need it, and every way the window goes ending the
// process with status 0.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LateExtentsWindowManager.h"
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
    // A state the window manager grants when asked, whose showing tells that it has handled the
    // requests before; none where it grants no state that a test can watch.
    const char *granted = "_NET_WM_STATE_ABOVE";
    // Files of the window manager's stock configuration that it looks for in HOME: the path
    // there and the file it is copied from.
    std::vector<std::pair<std::string, std::string>> homeFiles = {};
    // The window manager gives a new window the focus only when the pointer is in it, and keeps
    // it there when the pointer goes on to the desktop: its user points at the window to type.
    bool focusFollowsPointer = false;
    // The classes of the windows that the window manager's panel takes in as it starts. Each
    // shows on its own for a moment first, where new windows open, and takes a focus that
    // follows the pointer: the window manager has started once the panel holds them all.
    std::vector<std::string> panelHolds = {};
    // The window manager goes on handling other clients' requests while it moves a window.
    bool answersWhileMoving = true;
};

void PrintTo(const Desktop &desktop, std::ostream *out)
{
    *out << desktop.name;
}

std::vector<Desktop> Desktops()
{
    return {{"NoWindowManager", {}, nullptr},
            {"Openbox", {"openbox"}},
            {"Xfwm4", {"xfwm4", "--compositor=off"}},
            // fvwm3's stock configuration: SloppyFocus, GrabFocusOff.
            {.name = "Fvwm3",
             .windowManager = {"fvwm3"},
             .granted = "_NET_WM_STATE_STICKY",
             .focusFollowsPointer = true,
             .panelHolds = {"FvwmPager", "FvwmIconMan", "FvwmScript"},
             .answersWhileMoving = false},
            {"Icewm", {"icewm"}},
            // Without a configuration of the user's, i3 starts a wizard that takes the focus.
            {"I3", {"i3"}, nullptr, {{".config/i3/config", "/etc/i3/config"}}}};
}

// How far rect's centre lies from area's centre, in each direction.
int OffCentre(const XSession::Rect &rect, const XSession::Rect &area)
{
    const int dx = 2 * (rect.x - area.x) + rect.width - area.width;
    const int dy = 2 * (rect.y - area.y) + rect.height - area.height;
    return std::max(std::abs(dx), std::abs(dy)) / 2;
}

bool Has(const std::vector<std::string> &states, const std::string &state)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// Starts the row's window manager and waits until it has started, its panel included.
std::unique_ptr<WindowManager> StartWindowManager(const Desktop &desktop, XSession &x,
                                                  const std::string &displayName)
{
    auto wm = std::make_unique<WindowManager>(desktop.windowManager, x, displayName);
    for (const std::string &held : desktop.panelHolds) {
        if (!x.waitUntil([&] { return x.heldByAnotherClient(held); }, 30s))
            throw std::runtime_error("the panel did not take in " + held);
    }
    return wm;
}

class UnderWindowManager : public ::testing::TestWithParam<Desktop>
{
protected:
    void SetUp() override
    {
        x = std::make_unique<XSession>(server.displayName());
        for (const auto &[path, source] : GetParam().homeFiles) {
            const std::filesystem::path target = std::filesystem::path(std::getenv("HOME")) / path;
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(source, target,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        if (!GetParam().windowManager.empty())
            wm = StartWindowManager(GetParam(), *x, server.displayName());
        // Keys must reach the window through its focus, not by where the pointer stands.
        const XSession::Rect area = x->workArea();
        if (GetParam().focusFollowsPointer)
            x->movePointer(area.x + area.width / 2, area.y + area.height / 2);
        else
            x->movePointer(0, 0);
        calculator = std::make_unique<RunningCalculadora>(*x, server.displayName());
        // The window moves once the window manager tells its frame; clicks need it settled.
        frameCentred(calculator->window());
        x->movePointer(0, 0);
    }

    void TearDown() override
    {
        if (calculator && calculator->running()) {
            EXPECT_EQ(calculator->closeAndWait(), 0);
        }
    }

    bool frameCentred(XSession::Window window)
    {
        const auto centred = [&] {
            return OffCentre(x->frameGeometry(window), x->workArea()) <= 2;
        };
        return x->waitUntil(centred);
    }

    // Sends the request (action 1 adds, 2 toggles), then one that the window manager grants for
    // a window of the test's own, and waits until that shows: the window manager has then
    // handled the first; then waits until the program has turned it back. Where nobody grants
    // states nobody handles either.
    void requestAndSettle(long action, const char *state, const char *second = nullptr)
    {
        const char *granted = wm ? GetParam().granted : nullptr;
        if (granted) {
            if (!marker)
                marker = x->showWindow();
            x->removeState(*marker, granted);
            EXPECT_TRUE(x->waitUntil([&] { return !Has(x->states(*marker), granted); }));
        }
        x->changeState(calculator->window(), action, state, second);
        if (!granted)
            return;
        x->addState(*marker, granted);
        EXPECT_TRUE(x->waitUntil([&] { return Has(x->states(*marker), granted); }));
        EXPECT_TRUE(x->waitUntil([&] { return !Has(x->states(calculator->window()), state); }))
            << state << " was not turned back";
    }

    ::testing::AssertionResult sizeAndPlaceAre(const XSession::Rect &before)
    {
        XSession::Rect now;
        if (x->waitUntil([&] {
                now = calculator->geometry();
                return now.x == before.x && now.y == before.y && now.width == 186
                    && now.height == 174;
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "at " << now.x << "," << now.y << " " << now.width << "x" << now.height
            << ", not at " << before.x << "," << before.y;
    }

    XvfbServer server;
    std::unique_ptr<XSession> x;
    std::unique_ptr<WindowManager> wm;
    std::unique_ptr<RunningCalculadora> calculator;
    std::optional<XSession::Window> marker;
};

TEST_P(UnderWindowManager, TheFrameOfTheWindowIsCentred)
{
    EXPECT_TRUE(frameCentred(calculator->window()))
        << "off centre by " << OffCentre(x->frameGeometry(calculator->window()), x->workArea());
}

TEST_P(UnderWindowManager, TheFrameOfTheErrorBoxIsCentred)
{
    x->type("5/0");
    x->key("Return");
    const auto box = calculator->waitForDialog();
    ASSERT_TRUE(box);
    EXPECT_TRUE(frameCentred(*box))
        << "off centre by " << OffCentre(x->frameGeometry(*box), x->workArea());
    x->key("Return");
    EXPECT_TRUE(calculator->waitForNoDialog());
}

// Every request, not the first alone: three of each kind in a row.
TEST_P(UnderWindowManager, FullScreenAndMaximiseRequestsLeaveItsSizeAndPlace)
{
    const XSession::Rect before = calculator->geometry();
    for (const long action : {1, 2}) {
        for (int request = 1; request <= 3; ++request) {
            SCOPED_TRACE("action " + std::to_string(action) + ", request "
                         + std::to_string(request));
            requestAndSettle(action, "_NET_WM_STATE_FULLSCREEN");
            EXPECT_TRUE(sizeAndPlaceAre(before));
            requestAndSettle(action, "_NET_WM_STATE_MAXIMIZED_VERT",
                             "_NET_WM_STATE_MAXIMIZED_HORZ");
            EXPECT_TRUE(sizeAndPlaceAre(before));
        }
    }
    // The test's own window for the window manager to grant a state may have taken the focus.
    x->focus(calculator->window());
    ASSERT_TRUE(calculator->waitForFocus());
    x->type("7");
    std::string display;
    const auto shown = [&] { return (display = calculator->display()) == "7"; };
    EXPECT_TRUE(x->waitUntil(shown)) << display;
}

// A user who drags the window by its title bar expects it to stay where it was dropped.
TEST_P(UnderWindowManager, AWindowDraggedByItsTitleBarStaysWhereItWasDropped)
{
    const char *granted = GetParam().granted;
    if (!wm || !granted)
        GTEST_SKIP() << "no state of a window of the test's own to learn that the window manager "
                        "has handled each step";
    if (!GetParam().answersWhileMoving)
        GTEST_SKIP() << "the window manager answers no request of the test's while it moves a "
                        "window";
    if (!marker)
        marker = x->showWindow();
    const auto handled = [&] {
        const bool had = Has(x->states(*marker), granted);
        x->changeState(*marker, 2, granted);
        ASSERT_TRUE(x->waitUntil([&] { return Has(x->states(*marker), granted) != had; }));
    };
    const XSession::Rect frame = x->frameGeometry(calculator->window());
    const XSession::Rect start = calculator->geometry();
    ASSERT_GE(start.y - frame.y, 8) << "no title bar to drag the window by";
    const auto movedAway = [&] { return calculator->geometry().x <= start.x - 100; };
    // Each step once the window manager has handled the one before, as a hand is slower than a
    // window manager: one that finds the button let go by the time it handles the press takes
    // it as a click.
    const int grabX = frame.x + frame.width / 2;
    const int grabY = (frame.y + start.y) / 2;
    x->pressButton(grabX, grabY);
    handled();
    for (const int step : {1, 2, 3, 4}) {
        x->movePointer(grabX - 50 * step, grabY - 40 * step);
        handled();
    }
    x->releaseButton();
    handled();
    ASSERT_TRUE(movedAway()) << "the window manager did not move the window";
    const XSession::Rect dropped = calculator->geometry();
    // The program has had the move by the end of two round trips through it, and the window
    // manager whatever the program asked after it by the end of one through the window manager.
    calculator->display();
    calculator->display();
    handled();
    const XSession::Rect now = calculator->geometry();
    EXPECT_TRUE(now.x == dropped.x && now.y == dropped.y)
        << "moved on from " << dropped.x << "," << dropped.y << " to " << now.x << "," << now.y;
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

// The first property change after mapping is not the frame: the window waits for the extents.
TEST(UnderAWindowManagerThatSetsTheExtentsLast, TheFrameOfTheWindowIsCentred)
{
    XvfbServer server;
    XSession x(server.displayName());
    const LateExtentsWindowManager wm(server.displayName(), {4, 4, 40, 4});
    RunningCalculadora calculator(x, server.displayName());
    const auto frame = [&] { return x.frameGeometry(calculator.window()); };
    ASSERT_TRUE(x.waitUntil([&] { return frame().height == 174 + 44; })) << "no extents came";
    EXPECT_TRUE(x.waitUntil([&] { return OffCentre(frame(), x.screen()) <= 1; }))
        << "off centre by " << OffCentre(frame(), x.screen());
    EXPECT_EQ(calculator.closeAndWait(), 0);
}

// fvwm3 gives a new window the focus only when the pointer is in it. The program does not take
// it there of its own accord: keys typed into another window stay with that window.
TEST(UnderAWindowManagerThatGivesNewWindowsNoFocus, TheFocusStaysWhereItWas)
{
    const auto desktops = Desktops();
    const Desktop &fvwm3 = *std::find_if(desktops.begin(), desktops.end(), [](const Desktop &d) {
        return std::string(d.name) == "Fvwm3";
    });
    XvfbServer server;
    XSession x(server.displayName());
    const auto wm = StartWindowManager(fvwm3, x, server.displayName());
    const XSession::Window typing = x.showWindow(true);
    ASSERT_TRUE(x.waitUntil([&] {
        const XSession::Rect place = x.geometry(typing);
        x.movePointer(place.x + place.width / 2, place.y + place.height / 2);
        return x.focusedWindow() == typing;
    })) << "the window manager gave the test's own window no focus";

    RunningCalculadora calculator(x, server.displayName(), {}, {},
                                  RunningCalculadora::Focus::NotAwaited);
    // Once the program has answered a ping, it has made every request of its start; once the
    // window manager has granted a state asked for after that, it has handled them all.
    ASSERT_TRUE(x.answersPing(calculator.window()));
    x.addState(typing, fvwm3.granted);
    ASSERT_TRUE(x.waitUntil([&] { return Has(x.states(typing), fvwm3.granted); }));
    EXPECT_EQ(x.focusedWindow(), typing);
    EXPECT_EQ(calculator.closeAndWait(), 0);
}

// The window manager places the window its own way after telling the extents, before it maps
// the window: the frame ends centred all the same. A move after that, as the user drags the
// window, is kept.
TEST(UnderAWindowManagerThatPlacesTheWindowLate, TheFrameEndsCentredAndALaterMoveIsKept)
{
    XvfbServer server;
    XSession x(server.displayName());
    const LateExtentsWindowManager wm(server.displayName(), {4, 4, 40, 4},
                                      LateExtentsWindowManager::Mapping::AfterItsOwnPlacement);
    RunningCalculadora calculator(x, server.displayName());
    const auto frame = [&] { return x.frameGeometry(calculator.window()); };
    EXPECT_TRUE(x.waitUntil([&] { return OffCentre(frame(), x.screen()) <= 1; }))
        << "off centre by " << OffCentre(frame(), x.screen());

    x.move(calculator.window(), 100, 120);
    const auto moved = [&] {
        const XSession::Rect now = calculator.geometry();
        return now.x == 100 && now.y == 120;
    };
    ASSERT_TRUE(x.waitUntil(moved));
    // The program has had the move by the end of two round trips through it, and the window
    // manager whatever the program asked after it by the end of one through the window manager.
    calculator.display();
    calculator.display();
    ASSERT_TRUE(x.windowManagerManagesWindows(10s));
    EXPECT_TRUE(moved()) << "moved back to " << calculator.geometry().x << ","
                         << calculator.geometry().y;
    EXPECT_EQ(calculator.closeAndWait(), 0);
}

} // namespace
