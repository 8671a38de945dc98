// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ChildProcess.h"

// A headless weston of the test's own with its XWayland, in a runtime folder of its own. weston
// takes the first X display that is free when it starts, so the display is read from its log,
// never guessed; XWayland itself starts when the first X client connects. Everything ends with
// the object.
class WestonSession
{
public:
    WestonSession(); // throws std::runtime_error when weston does not come up
    ~WestonSession();
    WestonSession(const WestonSession &) = delete;
    WestonSession &operator=(const WestonSession &) = delete;

    // The X display of weston's XWayland, as ":1".
    const std::string &xDisplay() const { return m_xDisplay; }
    // What a client of this session needs in its environment to see both the compositor and its
    // X server, as in a Wayland session.
    ChildProcess::EnvironmentChanges clientEnvironment() const;
    // The session's runtime folder, removed with it.
    const std::filesystem::path &folder() const { return m_runtime; }

private:
    std::filesystem::path m_runtime;
    std::unique_ptr<ChildProcess> m_weston;
    std::string m_xDisplay;
};
