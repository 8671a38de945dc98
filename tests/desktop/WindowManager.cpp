// SPDX-License-Identifier: MIT
#include "WindowManager.h"

#include <stdexcept>

// Starts the window manager as a quiet child process on the given display and waits until it
// either runs or has exited, so that an early exit fails without waiting longer.
WindowManager::WindowManager(const std::vector<std::string> &commandLine, XSession &x,
                             const std::string &displayName)
{
    m_process = std::make_unique<ChildProcess>(
        commandLine,
        ChildProcess::Options {.environment = {{"DISPLAY", displayName}}, .quiet = true});
    const bool ready = x.waitUntil([&] { return !m_process->running() || x.windowManagerRuns(); });
    if (!ready || !m_process->running())
        throw std::runtime_error(commandLine.front() + " did not come up");
}
