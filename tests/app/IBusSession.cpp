// SPDX-License-Identifier: MIT
#include "IBusSession.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

// Blocks until the new daemon answers, so a constructed session has a usable address. While it
// polls, m_address is still empty and ibus() asks by display alone; once an address beginning
// "unix:" is stored, later calls and environment() hand it on.
IBusSession::IBusSession(const std::string &displayName) : m_displayName(displayName)
{
    m_daemon = std::make_unique<ChildProcess>(
        std::vector<std::string> {"ibus-daemon", "--panel=disable", "--emoji-extension=disable",
                                  "--config=/usr/libexec/ibus-memconf"},
        ChildProcess::Options {.environment = {{"DISPLAY", displayName}}, .quiet = true});
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (;;) {
        const std::string address = ibus("address");
        if (address.starts_with("unix:")) {
            m_address = address;
            break;
        }
        // A daemon that has exited ends the wait at once; one that runs but gives no address gets
        // 60 seconds.
        if (!m_daemon->running() || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("ibus-daemon did not come up");
        std::this_thread::sleep_for(50ms);
    }
}

IBusSession::~IBusSession()
{
    m_daemon.reset();
}

bool IBusSession::useEngine(const std::string &engine)
{
    // The engines are known once the daemon has read their components, a moment after its bus.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Success is judged by what the daemon reports, not by the request: an engine already in use
    // returns true without being set, and one set below is confirmed on the next turn.
    while (ibus("engine") != engine) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        ibus("engine", engine);
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

ChildProcess::EnvironmentChanges IBusSession::environment() const
{
    return {{"QT_IM_MODULE", "ibus"}, {"XMODIFIERS", "@im=ibus"}, {"IBUS_ADDRESS", m_address}};
}

std::string IBusSession::ibus(const std::string &command, const std::string &argument) const
{
    std::vector<std::string> commandLine {"ibus", command};
    if (!argument.empty())
        commandLine.push_back(argument);
    ChildProcess::EnvironmentChanges environment {{"DISPLAY", m_displayName}};
    if (!m_address.empty())
        environment["IBUS_ADDRESS"] = m_address;
    ChildProcess tool(commandLine,
                      ChildProcess::Options {.environment = environment, .captureOutput = true});
    std::string output = tool.output();
    tool.waitForExit(30s);
    // The tool ends its answer with a newline; left on, "table:cangjie5\n" would not equal the
    // name useEngine() compares it with.
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}
