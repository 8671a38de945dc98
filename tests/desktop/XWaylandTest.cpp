// SPDX-License-Identifier: MIT
// The real program in a Wayland session whose compositor draws no frames for Wayland windows
// (weston offers no zxdg_decoration_manager_v1) but runs an X server: the window comes up on
// that X server, framed by the compositor's window manager, unless the user named a platform.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "WestonSession.h"
#include "XSession.h"

namespace {

using namespace std::chrono_literals;

constexpr auto windowTimeout = 45s;

struct Choice
{
    const char *name;
    std::optional<std::string> userPlatform; // QT_QPA_PLATFORM as the user set it, or unset
    bool onX;
};

const Choice choices[] = {
    {"NoPlatformSet", std::nullopt, true},
    {"WaylandSetByTheUser", "wayland", false},
};

void PrintTo(const Choice &choice, std::ostream *out)
{
    *out << choice.name;
}

bool ContainsLine(const std::filesystem::path &file, const std::string &text)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

class UnderWeston : public ::testing::TestWithParam<Choice>
{
protected:
    static void SetUpTestSuite() { weston = std::make_unique<WestonSession>(); }
    static void TearDownTestSuite() { weston.reset(); }

    void SetUp() override
    {
        x = std::make_unique<XSession>(weston->xDisplay());
        log = weston->folder() / (std::string(GetParam().name) + ".log");
        auto environment = weston->clientEnvironment();
        environment["QT_QPA_PLATFORM"] = GetParam().userPlatform;
        environment["WAYLAND_DEBUG"] = "client";
        environment["LC_ALL"] = "C.UTF-8";
        // As in the sway tests: Qt's Wayland plugins leave libwayland's proxies to LeakSanitizer
        // without an owner it could name.
        const char *sanitizer = std::getenv("ASAN_OPTIONS");
        environment["ASAN_OPTIONS"] =
            (sanitizer && *sanitizer ? std::string(sanitizer) + ":" : std::string())
            + "detect_leaks=0";
        // The protocol log that WAYLAND_DEBUG writes to standard error goes to a file: it shows
        // whether the program made a Wayland window.
        calculator = std::make_unique<ChildProcess>(
            std::vector<std::string> {"sh", "-c", "exec \"$0\" 2>\"$1\"", CALCULADORA,
                                      log.string()},
            ChildProcess::Options {.environment = environment});
    }

    void TearDown() override
    {
        calculator.reset();
        x.reset();
    }

    // The program's window on weston's X server, or 0.
    XSession::Window xWindow()
    {
        for (XSession::Window window : x->visibleWindows()) {
            if (x->title(window) == "Calculadora")
                return window;
        }
        return 0;
    }

    // libwayland writes the new object's number after "@" or "#", by its version.
    bool madeWaylandWindow() { return ContainsLine(log, "new id xdg_toplevel"); }

    static std::unique_ptr<WestonSession> weston;
    std::unique_ptr<XSession> x;
    std::filesystem::path log;
    std::unique_ptr<ChildProcess> calculator;
};

std::unique_ptr<WestonSession> UnderWeston::weston;

TEST_P(UnderWeston, TheWindowComesUpOnTheChosenWindowSystem)
{
    XSession::Window window = 0;
    ASSERT_TRUE(x->waitUntil(
        [&] {
            window = xWindow();
            return window != 0 || ContainsLine(log, ".set_title(\"Calculadora\")")
                || !calculator->running();
        },
        windowTimeout))
        << "no window on X nor on Wayland";
    ASSERT_TRUE(calculator->running()) << "ended with status " << *calculator->waitForExit(0s);
    if (!GetParam().onX) {
        EXPECT_EQ(window, 0UL) << "a window on weston's X server";
        EXPECT_TRUE(madeWaylandWindow());
        return;
    }
    ASSERT_NE(window, 0UL) << "the window came up on Wayland";
    EXPECT_FALSE(madeWaylandWindow());
    // The compositor's window manager drew its frame around the window.
    const XSession::Rect client = x->geometry(window);
    const XSession::Rect frame = x->frameGeometry(window);
    EXPECT_GT(frame.height, client.height);
    EXPECT_GT(frame.width, client.width);
    x->close(window);
    EXPECT_EQ(calculator->waitForExit(30s), 0);
}

INSTANTIATE_TEST_SUITE_P(XWaylandChoice, UnderWeston, ::testing::ValuesIn(choices),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
