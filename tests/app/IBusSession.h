// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"

// An ibus-daemon of the test's own on an X display, in the test's private session (its HOME
// holds the daemon's address): no panel, no emoji extension, settings in memory only. A
// program reaches it through environment().
class IBusSession
{
public:
    // Throws std::runtime_error when ibus-daemon is missing or does not come up.
    explicit IBusSession(const std::string &displayName);
    ~IBusSession();
    IBusSession(const IBusSession &) = delete;
    IBusSession &operator=(const IBusSession &) = delete;

    // Makes engine (as `ibus list-engine` names it) the one every input context uses; false
    // when the daemon does not know it.
    bool useEngine(const std::string &engine);

    // What a Qt program needs to type through the daemon.
    ChildProcess::EnvironmentChanges environment() const;

private:
    std::string ibus(const std::string &command, const std::string &argument = {}) const;

    std::string m_displayName;
    std::unique_ptr<ChildProcess> m_daemon;
    std::string m_address;
};
