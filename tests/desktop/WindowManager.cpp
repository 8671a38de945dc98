// SPDX-License-Identifier: MIT
#include "WindowManager.h"

#include <chrono>
#include <stdexcept>

namespace {

// Starts a window manager and holds the constructor back until it is of use to a test: first it
// must announce itself on the screen, then manage a window.
constexpr auto startTimeout = std::chrono::seconds(30);

} // namespace

WindowManager::WindowManager(const std::vector<std::string> &commandLine, XSession &x,
                             const std::string &displayName)
{
    m_process = std::make_unique<ChildProcess>(
        commandLine,
        ChildProcess::Options {.environment = {{"DISPLAY", displayName}}, .quiet = true});
    const std::string &name = commandLine.front();
    const bool announced =
        x.waitUntil([&] { return !m_process->running() || x.windowManagerRuns(); }, startTimeout);
    // The wait above also ends well when the process has died, so this must be asked before
    // announced is believed.
    if (!m_process->running())
        throw std::runtime_error(name + " ended as it started");
    if (!announced)
        throw std::runtime_error(name + " did not take the screen (WM_S0) in time");
    if (!x.windowManagerManagesWindows(startTimeout))
        throw std::runtime_error(name + " did not manage a new window in time");
}
