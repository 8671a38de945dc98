// SPDX-License-Identifier: MIT
// What another X client can do to the program's window, on a server without a window manager
// (where nobody else keeps windows to their hints) and under openbox: resize it, and send it
// structure events the server never generated; and scales in the environment, or published on
// the server by a settings manager or the X resources, that no screen can use. The window keeps
// its fixed size and its calculation, and the program runs on.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "RunningCalculadora.h"
#include "WindowManager.h"
#include "XSession.h"
#include "XvfbServer.h"

namespace {

using namespace std::chrono_literals;

// A size in MiB from the program's status in /proc, by its field ("VmRSS:", "VmSize:"); -1 where
// there is none.
long StatusMiB(pid_t pid, std::string_view field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field))
            return std::stol(line.substr(field.size())) / 1024;
    }
    return -1;
}

// The program's resident memory in MiB.
long ResidentMiB(pid_t pid)
{
    return StatusMiB(pid, "VmRSS:");
}

class HostileClient : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
            wm = std::make_unique<WindowManager>(std::vector<std::string> {"openbox"}, x,
                                                 server.displayName());
        calculator = std::make_unique<RunningCalculadora>(x, server.displayName());
        // The window moves once the window manager tells its frame; clicks need it settled.
        const auto settled = [&] {
            if (wm && x.cardinalProperty(calculator->window(), "_NET_FRAME_EXTENTS").empty())
                return false;
            const XSession::Rect frame = x.frameGeometry(calculator->window());
            const XSession::Rect screen = x.screen();
            return std::abs(2 * frame.x + frame.width - screen.width) <= 4
                && std::abs(2 * frame.y + frame.height - screen.height) <= 4;
        };
        x.waitUntil(settled);
        // Keys typed before the window has the focus go elsewhere; the attack comes once the
        // program has taken them.
        ASSERT_TRUE(calculator->waitForFocus());
        x.type("12+3");
        std::string display;
        const auto typed = [&] { return (display = calculator->display()) == "3"; };
        ASSERT_TRUE(x.waitUntil(typed)) << display;
    }

    // The pending calculation still gives its answer, and the window has its size.
    void expectCalculatorIntact()
    {
        EXPECT_TRUE(x.waitUntil([&] {
            const XSession::Rect now = calculator->geometry();
            return now.width == 186 && now.height == 174;
        })) << calculator->geometry().width
            << " x " << calculator->geometry().height;
        EXPECT_TRUE(calculator->waitForFocus());
        x.key("Return");
        std::string display;
        // The server may still be sending the exposures of the size the window had for a moment.
        EXPECT_TRUE(x.waitUntil([&] { return (display = calculator->display()) == "15"; }))
            << display << (calculator->waitForDialog() ? ", a box open" : ", no box");
        EXPECT_FALSE(calculator->process().waitForExit(0ms));
    }

    XvfbServer server;
    XSession x {server.displayName()};
    std::unique_ptr<WindowManager> wm;
    std::unique_ptr<RunningCalculadora> calculator;
};

TEST_P(HostileClient, SentConfigureNotifiesClaimingAHugeSizeChangeNothing)
{
    for (int i = 0; i < 20; ++i)
        x.sendConfigureNotify(calculator->window(), 32767, 32767);
    expectCalculatorIntact();
    // Drawing the window at the size claimed would take gigabytes.
    EXPECT_LT(ResidentMiB(calculator->process().pid()), 1024);
}

INSTANTIATE_TEST_SUITE_P(Desktops, HostileClient, ::testing::Bool(), [](const auto &row) {
    return std::string(row.param ? "Openbox" : "NoWindowManager");
});

// A window manager may believe a sent DestroyNotify and destroy the frame around the window,
// and so the window: without one, only the program could be fooled.
class HostileClientWithoutWindowManager : public HostileClient
{
};

TEST_P(HostileClientWithoutWindowManager, AResizeByAnotherClientIsTurnedBack)
{
    x.resize(calculator->window(), 10021, 8751);
    x.resize(calculator->window(), 32767, 32767);
    expectCalculatorIntact();
    EXPECT_LT(ResidentMiB(calculator->process().pid()), 1024);
}

TEST_P(HostileClientWithoutWindowManager, ASentDestroyNotifyEndsNothingEvenWithTheErrorBoxOpen)
{
    x.sendDestroyNotify(calculator->window());
    expectCalculatorIntact();

    x.type("/0");
    x.key("Return");
    const auto box = calculator->waitForDialog();
    ASSERT_TRUE(box);
    x.sendDestroyNotify(calculator->window());
    x.sendDestroyNotify(*box);
    x.key("Return");
    ASSERT_TRUE(calculator->waitForNoDialog());
    ASSERT_TRUE(calculator->waitForFocus());
    EXPECT_EQ(calculator->display(), "0"); // a failed "=" leaves the display as it was
    EXPECT_FALSE(calculator->process().waitForExit(0ms));
}

INSTANTIATE_TEST_SUITE_P(Desktops, HostileClientWithoutWindowManager, ::testing::Values(false),
                         [](const auto &) { return std::string("NoWindowManager"); });

// The program's address space in MiB.
long VirtualMiB(pid_t pid)
{
    return StatusMiB(pid, "VmSize:");
}

// Limits the program's address space to what it uses now and extra more; no limit without it.
void LimitMemory(pid_t pid, std::optional<long> extraMiB)
{
    const rlimit limit {extraMiB ? rlim_t(VirtualMiB(pid) + *extraMiB) << 20 : RLIM_INFINITY,
                        RLIM_INFINITY};
    ASSERT_EQ(prlimit(pid, RLIMIT_AS, &limit, nullptr), 0);
}

// An allocation that fails under AddressSanitizer makes malloc return null, as without it,
// rather than end the program.
ChildProcess::EnvironmentChanges AllocationsMayFail()
{
    const char *options = std::getenv("ASAN_OPTIONS");
    return {{"ASAN_OPTIONS", std::string(options ? options : "") + ":allocator_may_return_null=1"}};
}

TEST(HostileClipboard, APasteThatRunsOutOfMemoryShowsTheErrorBoxAndKeepsTheCalculation)
{
    XvfbServer server;
    XSession x(server.displayName());
    RunningCalculadora calculator(x, server.displayName(), AllocationsMayFail());
    x.type("12+3");
    x.offerClipboard(std::string(6'000'000, '7'));
    LimitMemory(calculator.process().pid(), 8);
    x.key("v", "Control_L");
    const auto box = calculator.waitForDialog();
    LimitMemory(calculator.process().pid(), std::nullopt);
    ASSERT_TRUE(box) << (calculator.process().waitForExit(0ms)
                             ? "the program ended"
                             : "the display holds " + calculator.display());
    EXPECT_NE(calculator.dialogText().find("bad_alloc"), std::string::npos);
    x.key("Return");
    ASSERT_TRUE(calculator.waitForNoDialog());
    ASSERT_TRUE(calculator.waitForFocus());
    EXPECT_EQ(calculator.display(), "3");
    x.key("Return");
    EXPECT_EQ(calculator.display(), "15");
}

// A scale asked for in the environment that no screen can use is refused: the window comes up
// at its design size, centred, and works; one that can be used is taken.
struct Scaling
{
    const char *name;
    const char *variable;
    const char *value;
    int width, height;
};

void PrintTo(const Scaling &row, std::ostream *out)
{
    *out << row.variable << "=" << row.value;
}

class ScaledBy : public ::testing::TestWithParam<Scaling>
{
};

// The window has that size, centred on the screen, and calculates.
void ExpectWorkingAt(XSession &x, RunningCalculadora &calculator, int width, int height)
{
    const XSession::Rect window = calculator.geometry();
    const XSession::Rect screen = x.screen();
    EXPECT_EQ(window.width, width);
    EXPECT_EQ(window.height, height);
    EXPECT_LE(std::abs(2 * window.x + window.width - screen.width), 2);
    EXPECT_LE(std::abs(2 * window.y + window.height - screen.height), 2);
    x.type("2*3");
    x.key("Return");
    EXPECT_EQ(calculator.display(), "6");
}

TEST_P(ScaledBy, TheWindowHasASizeItCanBeDrawnAtAndIsCentred)
{
    XvfbServer server;
    XSession x(server.displayName());
    RunningCalculadora calculator(x, server.displayName(),
                                  {{GetParam().variable, GetParam().value}});
    ExpectWorkingAt(x, calculator, GetParam().width, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Environment, ScaledBy,
                         ::testing::Values(Scaling {"Zero", "QT_SCALE_FACTOR", "0", 186, 174},
                                           Scaling {"NaN", "QT_SCALE_FACTOR", "nan", 186, 174},
                                           Scaling {"Negative", "QT_SCALE_FACTOR", "-1", 186, 174},
                                           Scaling {"Huge", "QT_SCALE_FACTOR", "1e9", 186, 174},
                                           Scaling {"Two", "QT_SCALE_FACTOR", "2", 372, 348},
                                           Scaling {"HugeFontDpi", "QT_FONT_DPI", "100000", 186,
                                                    174}),
                         [](const auto &row) { return std::string(row.param.name); });

// The screen's dots per inch as a settings manager (XSETTINGS) or the X resources publish them,
// which Qt takes at start, the manager's over the resources': a value that no screen can use is
// refused with a line (a huge one put a 65534 x 65534 window at -32767,-32767, a tiny one drew
// every text an eighth of its size), one that can be used is followed.
struct Published
{
    const char *name;
    std::optional<std::int32_t> xftDpi; // the manager's, in 1024ths of a dot per inch
    const char *resources;              // RESOURCE_MANAGER, or nothing
    int width, height;
    bool refused;
};

void PrintTo(const Published &row, std::ostream *out)
{
    *out << row.name;
}

// The lines the program wrote on standard error about a refused dots per inch, once it has been
// closed.
std::string DpiLines(RunningCalculadora &calculator)
{
    EXPECT_EQ(calculator.closeAndWait(), 0);
    std::istringstream error(calculator.process().outputs().err);
    std::string lines;
    for (std::string line; std::getline(error, line);) {
        if (line.find("dpi") != std::string::npos)
            lines += line + "\n";
    }
    return lines;
}

long LineCount(const std::string &lines)
{
    return std::count(lines.begin(), lines.end(), '\n');
}

class StartedUnderPublishedDpi : public ::testing::TestWithParam<Published>
{
};

TEST_P(StartedUnderPublishedDpi, TheWindowHasASizeItCanBeDrawnAtAndIsCentred)
{
    XvfbServer server;
    XSession x(server.displayName());
    if (GetParam().xftDpi)
        x.publishXftDpi(*GetParam().xftDpi);
    if (GetParam().resources)
        x.setResources(GetParam().resources);
    RunningCalculadora calculator(x, server.displayName(), {}, {},
                                  RunningCalculadora::Focus::Awaited, true);
    ExpectWorkingAt(x, calculator, GetParam().width, GetParam().height);
    const std::string lines = DpiLines(calculator);
    EXPECT_EQ(LineCount(lines), GetParam().refused ? 1 : 0) << lines;
}

constexpr std::int32_t dpi = 1024; // Xft/DPI's unit

INSTANTIATE_TEST_SUITE_P(
    XSettingsAndResources, StartedUnderPublishedDpi,
    ::testing::Values(
        // name                      manager         resources          size       refused
        Published {"ManagerZero", 0, nullptr, 186, 174, true},
        Published {"ManagerNegative", -96 * dpi, nullptr, 186, 174, true},
        Published {"ManagerTiny", 12 * dpi, nullptr, 186, 174, true},
        Published {"ManagerJustTooSmall", 24 * dpi - 1, nullptr, 186, 174, true},
        Published {"ManagerHuge", INT32_MAX, nullptr, 186, 174, true},
        Published {"ManagerHiDpi", 192 * dpi, nullptr, 372, 348, false},
        Published {"ResourcesHuge", std::nullopt, "Xft.dpi:\t100000\n", 186, 174, true},
        Published {"ResourcesExponent", std::nullopt, "Xft.dpi:\t1e9\n", 186, 174, true},
        Published {"ResourcesHiDpi", std::nullopt, "Xft.antialias:\t1\nXft.dpi:\t192\n", 372, 348,
                   false},
        Published {"ManagerOverResources", 96 * dpi, "Xft.dpi:\t100000\n", 186, 174, false}),
    [](const auto &row) { return std::string(row.param.name); });

// A settings manager's later change, which Qt follows in the windows it makes after it (the
// error box grew to 1365 x 29355, or shrank to 121 x 3) and in the drawing of the fixed window
// it has (the form cut at twice its size): the program keeps the dots per inch it started
// with, with a line for a value no screen can use, and the calculation goes on.
struct Change
{
    const char *name;
    std::int32_t xftDpi;
    bool refused;
};

void PrintTo(const Change &row, std::ostream *out)
{
    *out << row.name;
}

class AfterAPublishedDpiChange : public ::testing::TestWithParam<Change>
{
};

TEST_P(AfterAPublishedDpiChange, TheErrorBoxKeepsItsSizeAndTheCalculationItsAnswer)
{
    XvfbServer server;
    XSession x(server.displayName());
    x.publishXftDpi(96 * dpi);
    RunningCalculadora calculator(x, server.displayName(), {}, {},
                                  RunningCalculadora::Focus::Awaited, true);
    // A division by zero, the same message each time.
    const auto boxSize = [&](std::string_view keys) {
        x.type(keys);
        x.key("Return");
        const auto box = calculator.waitForDialog();
        EXPECT_TRUE(box);
        const XSession::Rect size = box ? x.geometry(*box) : XSession::Rect {};
        x.key("Return");
        EXPECT_TRUE(calculator.waitForNoDialog());
        EXPECT_TRUE(calculator.waitForFocus());
        return size;
    };
    const XSession::Rect before = boxSize("1/0");

    x.type("12+3");
    x.publishXftDpi(GetParam().xftDpi);
    x.key("Return");
    EXPECT_EQ(calculator.display(), "15");
    const XSession::Rect after = boxSize("/0");
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(calculator.geometry().width, 186);
    EXPECT_EQ(calculator.geometry().height, 174);
    const std::string lines = DpiLines(calculator);
    EXPECT_EQ(LineCount(lines), GetParam().refused ? 1 : 0) << lines;
}

INSTANTIATE_TEST_SUITE_P(XSettings, AfterAPublishedDpiChange,
                         ::testing::Values(Change {"Huge", 32768 * dpi, true},
                                           Change {"Zero", 0, true},
                                           Change {"HiDpi", 192 * dpi, false}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
