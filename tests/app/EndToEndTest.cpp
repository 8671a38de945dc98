// SPDX-License-Identifier: MIT
// The real calculadora on a real X server, driven by real key and mouse events. What the window
// shows is read back from the program itself: the display's text through the PRIMARY selection
// (a triple click selects it all, as a user would), a message box's text through the copy that
// Ctrl+C makes of it.
#include "ChildProcess.h"
#include "XSession.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr auto startTimeout = 30s;

// Where the controls stand in the window's own 186 x 174 design, as fractions of its size, so
// that the points hold at any scale.
struct DesignPoint
{
    double x, y;
};
constexpr double designWidth = 186, designHeight = 174;
constexpr DesignPoint displayCentre {16 + 153 / 2.0, 13 + 21 / 2.0};
constexpr DesignPoint ButtonCentre(int left, int top)
{
    return {left + 33 / 2.0, top + 28 / 2.0};
}

std::string DesktopEntryValue(const std::string &key)
{
    std::ifstream entry(CALC_DESKTOP_ENTRY);
    for (std::string line; std::getline(entry, line);) {
        if (line.starts_with(key + '='))
            return line.substr(key.size() + 1);
    }
    return {};
}

class Calculadora
{
public:
    Calculadora(XSession &x, const std::string &displayName,
                ChildProcess::EnvironmentChanges environment = {})
        : m_x(x)
    {
        environment.insert({"DISPLAY", displayName});
        environment.insert({"QT_QPA_PLATFORM", "xcb"});
        environment.insert({"WAYLAND_DISPLAY", std::nullopt});
        environment.insert({"LC_ALL", "C.UTF-8"});
        const auto before = m_x.visibleWindows();
        m_process =
            std::make_unique<ChildProcess>(std::vector<std::string> {CALCULADORA},
                                           ChildProcess::Options {.environment = environment});
        const bool shown = m_x.waitUntil(
            [&] {
                for (XSession::Window w : m_x.visibleWindows()) {
                    if (std::find(before.begin(), before.end(), w) == before.end()
                        && m_x.title(w) == "Calculadora") {
                        m_window = w;
                    }
                }
                return m_window != 0 || !m_process->running();
            },
            startTimeout);
        if (!shown || m_window == 0)
            throw std::runtime_error("the calculator window did not appear");
        // What a window manager does for a new window.
        m_x.focus(m_window);
    }

    XSession::Window window() const { return m_window; }
    XSession::Rect geometry() { return m_x.geometry(m_window); }

    void click(DesignPoint point, int count = 1)
    {
        const auto g = geometry();
        m_x.click(g.x + int(point.x * g.width / designWidth),
                  g.y + int(point.y * g.height / designHeight), count);
    }

    // Selects all of the display with a triple click and reads it back, then moves the caret to
    // the end so that the next key does not replace the selection.
    std::string display()
    {
        m_x.forget("PRIMARY");
        click(displayCentre, 3);
        std::string text;
        m_x.waitUntil([&] { return !(text = m_x.selection("PRIMARY")).empty(); }, 2s);
        m_x.key("End");
        return text;
    }

    // The message box over the window, once it is shown and has the keyboard focus.
    std::optional<XSession::Window> waitForDialog()
    {
        std::optional<XSession::Window> dialog;
        m_x.waitUntil([&] {
            for (XSession::Window w : m_x.visibleWindows()) {
                if (w != m_window)
                    dialog = w;
            }
            return dialog && m_x.focusedWindow() == *dialog;
        });
        return dialog;
    }

    // True once no box is left and the window has the keyboard focus back.
    bool waitForNoDialog()
    {
        return m_x.waitUntil([&] {
            const auto windows = m_x.visibleWindows();
            return std::all_of(windows.begin(), windows.end(),
                               [&](XSession::Window w) { return w == m_window; })
                && m_x.focusedWindow() == m_window;
        });
    }

    // The message that a message box copies with Ctrl+C.
    std::string dialogText()
    {
        m_x.forget("CLIPBOARD");
        m_x.key("c", "Control_L");
        std::string text;
        m_x.waitUntil([&] { return !(text = m_x.selection("CLIPBOARD")).empty(); });
        return text;
    }

    std::optional<int> closeAndWait()
    {
        m_x.close(m_window);
        return m_process->waitForExit(10s);
    }

    bool running() const { return m_process->running(); }

private:
    XSession &m_x;
    std::unique_ptr<ChildProcess> m_process;
    XSession::Window m_window = 0;
};

class EndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = std::make_unique<XvfbServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        x = std::make_unique<XSession>(server->displayName());
        calculator = std::make_unique<Calculadora>(*x, server->displayName());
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
    std::unique_ptr<Calculadora> calculator;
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
    EXPECT_EQ(calculator->dialogText(), "Floating point division by zero.");

    x->key("Return");
    ASSERT_TRUE(calculator->waitForNoDialog());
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
    const auto icons = x->cardinalProperty(calculator->window(), "_NET_WM_ICON");
    ASSERT_GE(icons.size(), 2u);
    EXPECT_EQ(icons[0], 32u);
    EXPECT_EQ(icons[1], 32u);
}

TEST_F(EndToEnd, ScaleFactorTwoDoublesTheWindow)
{
    const auto normal = calculator->geometry();
    Calculadora doubled(*x, server->displayName(), {{"QT_SCALE_FACTOR", "2"}});
    const auto large = doubled.geometry();
    EXPECT_EQ(large.width, 2 * normal.width);
    EXPECT_EQ(large.height, 2 * normal.height);
    EXPECT_EQ(doubled.closeAndWait(), 0);
}

} // namespace
