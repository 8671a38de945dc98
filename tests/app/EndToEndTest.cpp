// SPDX-License-Identifier: MIT
// The real calculadora on a real X server, driven by real key and mouse events through XTest;
// what the window shows is read back from the program itself (see RunningCalculadora).
#include <fstream>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "RunningCalculadora.h"
#include "XSession.h"
#include "XvfbServer.h"
#include "runtime/Failures.h"

namespace {

std::string DesktopEntryValue(const std::string &key)
{
    std::ifstream entry(CALC_DESKTOP_ENTRY);
    for (std::string line; std::getline(entry, line);) {
        if (line.starts_with(key + '='))
            return line.substr(key.size() + 1);
    }
    return {};
}

class EndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = std::make_unique<XvfbServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        x = std::make_unique<XSession>(server->displayName());
        calculator = std::make_unique<RunningCalculadora>(*x, server->displayName());
    }

    // Whatever a test did, closing the window ends the program with status 0.
    void TearDown() override
    {
        if (calculator && calculator->running()) {
            EXPECT_EQ(calculator->closeAndWait(), 0);
        }
    }

    static std::unique_ptr<XvfbServer> server;
    std::unique_ptr<XSession> x;
    std::unique_ptr<RunningCalculadora> calculator;
};

std::unique_ptr<XvfbServer> EndToEnd::server;

TEST_F(EndToEnd, TypedSumShowsItsResultOnEnter)
{
    x->type("12+3");
    x->key("Return");
    EXPECT_EQ(calculator->display(), "15");
}

TEST_F(EndToEnd, ClickedAndTypedSumShowsItsResult)
{
    calculator->click(ButtonCentre(16, 101));  // 1
    calculator->click(ButtonCentre(56, 101));  // 2
    calculator->click(ButtonCentre(136, 133)); // +
    // A clicked button may hold the focus; digits are typed into the display.
    calculator->click(displayCentre);
    x->type("3");
    calculator->click(ButtonCentre(96, 133)); // =
    EXPECT_EQ(calculator->display(), "15");
}

// Read twice in a row, as a test that polls the display does: each read is a triple click of its
// own, and the second gives the whole of a result of more than one word, not the word clicked.
TEST_F(EndToEnd, ANegativeResultReadsWholeTwiceInARow)
{
    x->type("2-7");
    x->key("Return");
    EXPECT_EQ(calculator->display(), "-5");
    EXPECT_EQ(calculator->display(), "-5");
}

TEST_F(EndToEnd, EnterAfterEscapeShowsTheWarning)
{
    x->type("7");
    x->key("Escape");
    x->key("Return");
    const auto dialog = calculator->waitForDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(x->title(*dialog), "Warning");
    EXPECT_EQ(calculator->dialogText(), "Você Selecionou o botao de limpar Calculadora!");
    x->key("Return");
    EXPECT_TRUE(calculator->waitForNoDialog());
}

TEST_F(EndToEnd, DivisionByZeroIsReportedAndTheNextKeyWorks)
{
    x->type("5/0");
    x->key("Return");
    const auto dialog = calculator->waitForDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(x->title(*dialog), "Calculadora");
    EXPECT_EQ(calculator->dialogText(), std::string(runtime::kZeroDivideMessage) + ".");

    x->key("Return");
    ASSERT_TRUE(calculator->waitForNoDialog());
    // The window that was active before the box gets the focus back, with no window manager to
    // give it.
    ASSERT_TRUE(calculator->waitForFocus());
    x->type("1");
    EXPECT_EQ(calculator->display(), "01");
}

TEST_F(EndToEnd, CtrlVPastesTheClipboardIntoTheDisplay)
{
    x->offerClipboard("42");
    x->key("v", "Control_L");
    EXPECT_EQ(calculator->display(), "42");
}

TEST_F(EndToEnd, OpensCentredAndNamedForTheDesktop)
{
    const auto window = calculator->geometry();
    const auto screen = x->screen();
    EXPECT_NEAR(window.x, (screen.width - window.width) / 2, 1);
    EXPECT_NEAR(window.y, (screen.height - window.height) / 2, 1);

    // The desktop matches the window to its entry by class, and shows the icon it carries.
    EXPECT_EQ(x->windowClass(calculator->window()), DesktopEntryValue("StartupWMClass"));
    // _NET_WM_ICON: width, height and the pixels of each size in turn. The large sizes follow
    // the window's first frame.
    const std::set<unsigned long> allSizes {16, 32, 48, 64, 128, 256};
    std::set<unsigned long> sizes;
    x->waitUntil([&] {
        const auto icons = x->cardinalProperty(calculator->window(), "_NET_WM_ICON");
        sizes.clear();
        for (std::size_t i = 0; i + 1 < icons.size(); i += 2 + icons[i] * icons[i + 1])
            sizes.insert(icons[i] == icons[i + 1] ? icons[i] : 0);
        return sizes == allSizes;
    });
    EXPECT_EQ(sizes, allSizes);
}

TEST_F(EndToEnd, ScaleFactorTwoDoublesTheWindow)
{
    const auto normal = calculator->geometry();
    RunningCalculadora doubled(*x, server->displayName(), {{"QT_SCALE_FACTOR", "2"}});
    const auto large = doubled.geometry();
    EXPECT_EQ(large.width, 2 * normal.width);
    EXPECT_EQ(large.height, 2 * normal.height);
    EXPECT_EQ(doubled.closeAndWait(), 0);
}

TEST_F(EndToEnd, QtOptionsAreTakenAndOtherArgumentsIgnored)
{
    RunningCalculadora started(*x, server->displayName(), {},
                               {"-style", "fusion", "--unknown", "stray.txt", "-", "--"});
    EXPECT_EQ(started.closeAndWait(), 0);
}

} // namespace
