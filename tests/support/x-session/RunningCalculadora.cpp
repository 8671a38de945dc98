// SPDX-License-Identifier: MIT
#include "RunningCalculadora.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr auto startTimeout = 30s;
constexpr double designWidth = 186, designHeight = 174;

} // namespace

RunningCalculadora::RunningCalculadora(XSession &x, const std::string &displayName,
                                       ChildProcess::EnvironmentChanges environment,
                                       const std::vector<std::string> &arguments, Focus focus,
                                       bool captureError)
    : m_x(x)
{
    environment.insert({"DISPLAY", displayName});
    environment.insert({"QT_QPA_PLATFORM", "xcb"});
    environment.insert({"WAYLAND_DISPLAY", std::nullopt});
    environment.insert({"LC_ALL", "C.UTF-8"});
    const auto before = m_x.visibleWindows();
    std::vector<std::string> commandLine {CALCULADORA};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    m_process = std::make_unique<ChildProcess>(
        commandLine,
        ChildProcess::Options {.environment = environment, .captureError = captureError});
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
    // Given by the window manager, or by the program itself where none runs.
    if (focus == Focus::Awaited && !waitForFocus()) {
        const XSession::Window focused = m_x.focusedWindow();
        std::ostringstream message;
        message << "the calculator window (0x" << std::hex << m_window
                << ") did not take the keyboard focus; it is on 0x" << focused << " \""
                << m_x.title(focused) << '"';
        throw std::runtime_error(message.str());
    }
}

void RunningCalculadora::click(DesignPoint point, int count)
{
    const auto g = geometry();
    m_x.click(g.x + int(point.x * g.width / designWidth),
              g.y + int(point.y * g.height / designHeight), count);
}

std::string RunningCalculadora::display()
{
    m_x.forget("PRIMARY");
    click(displayCentre, 3);
    // An empty display selects nothing; the short wait is only spent then.
    m_x.waitUntil([&] { return !m_x.selection("PRIMARY").empty(); }, 2s);
    // The program can answer while the last click is still on its way to the edit box (the X
    // events of one read of its connection are handled before the clicks they carry reach the
    // widgets), with the word its double click selected; it answers a second request only once
    // that click has reached the edit box.
    const std::string text = m_x.selection("PRIMARY");
    m_x.key("End");
    return text;
}

std::optional<XSession::Window> RunningCalculadora::waitForDialog()
{
    std::optional<XSession::Window> dialog;
    m_x.waitUntil([&] {
        for (XSession::Window w : m_x.visibleWindows()) {
            if (isDialog(w))
                dialog = w;
        }
        return dialog && m_x.focusedWindow() == *dialog;
    });
    return dialog;
}

bool RunningCalculadora::waitForNoDialog()
{
    return m_x.waitUntil([&] {
        const auto windows = m_x.visibleWindows();
        return std::none_of(windows.begin(), windows.end(),
                            [&](XSession::Window w) { return isDialog(w); });
    });
}

bool RunningCalculadora::isDialog(XSession::Window window)
{
    return window != m_window && m_x.windowClass(window) == m_x.windowClass(m_window);
}

bool RunningCalculadora::waitForFocus()
{
    return m_x.waitUntil([&] { return m_x.focusedWindow() == m_window; });
}

std::string RunningCalculadora::dialogText()
{
    m_x.forget("CLIPBOARD");
    m_x.key("c", "Control_L");
    std::string text;
    m_x.waitUntil([&] { return !(text = m_x.selection("CLIPBOARD")).empty(); });
    return text;
}

std::optional<int> RunningCalculadora::closeAndWait()
{
    m_x.close(m_window);
    return m_process->waitForExit(10s);
}
