// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "XSession.h"

// Where the controls stand in the window's own 186 x 174 design, as fractions of its size, so
// that the points hold at any scale.
struct DesignPoint
{
    double x, y;
};
constexpr DesignPoint displayCentre {16 + 153 / 2.0, 13 + 21 / 2.0};
constexpr DesignPoint ButtonCentre(int left, int top)
{
    return {left + 33 / 2.0, top + 28 / 2.0};
}

// The real calculadora, started on the session's X server, and what a user sees of it: the
// display's text (read back through the PRIMARY selection that a triple click fills, as a user
// selects all), its message boxes (their text through the copy that Ctrl+C makes).
class RunningCalculadora
{
public:
    // Whether the window is to take the keyboard focus as it shows: not where a window manager
    // gives new windows none.
    enum class Focus { Awaited, NotAwaited };

    // Starts the program and waits for its window to show and take the keyboard focus. Throws
    // std::runtime_error when no window appears or it never gets the focus.
    // With captureError, its standard error is kept for process().outputs().
    RunningCalculadora(XSession &x, const std::string &displayName,
                       ChildProcess::EnvironmentChanges environment = {},
                       const std::vector<std::string> &arguments = {}, Focus focus = Focus::Awaited,
                       bool captureError = false);

    XSession::Window window() const { return m_window; }
    XSession::Rect geometry() { return m_x.geometry(m_window); }
    bool running() const { return m_process->running(); }
    ChildProcess &process() { return *m_process; }

    void click(DesignPoint point, int count = 1);
    // The display's text; leaves the caret at its end, so that the next key appends.
    std::string display();
    // The message box over the window, once it is shown and has the keyboard focus.
    std::optional<XSession::Window> waitForDialog();
    // True once no box is left.
    bool waitForNoDialog();
    // True once the window has the keyboard focus.
    bool waitForFocus();
    // The message that the focused message box copies with Ctrl+C.
    std::string dialogText();
    // Closes the window as a window manager's close button does; the exit status, or
    // std::nullopt when the program is still running after a while.
    std::optional<int> closeAndWait();

private:
    XSession &m_x;
    std::unique_ptr<ChildProcess> m_process;
    // Another window of the program (by its WM_CLASS), not a window manager's panel or dock.
    bool isDialog(XSession::Window window);

    XSession::Window m_window = 0;
};
