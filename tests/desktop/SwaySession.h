// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "ChildProcess.h"

// A headless sway of the test's own, with a runtime folder of its own. sway refuses to run as
// root, so a test run by root starts it as the user nobody, who owns that folder; clients
// connect through the folder as any user may. It also holds a virtual keyboard for as long as
// it runs, so that the seat always has one and a client's keyboard stays bound between the
// keys that wtype sends. Everything ends with the object.
class SwaySession
{
public:
    SwaySession(); // throws std::runtime_error when sway does not come up
    ~SwaySession();
    SwaySession(const SwaySession &) = delete;
    SwaySession &operator=(const SwaySession &) = delete;

    // What a Wayland client of this compositor needs in its environment.
    ChildProcess::EnvironmentChanges clientEnvironment() const;

    // The session's runtime folder, removed with it.
    const std::filesystem::path &folder() const { return m_runtime; }

    // Runs a client tool (swaymsg, wtype, wl-paste) to its end; its standard output.
    std::string run(const std::vector<std::string> &commandLine) const;

    // Why sway, run as USER, could not make shared memory in FOLDER (/dev/shm), or nothing. sway
    // dies allocating its keymap when it cannot: in a chroot where only /dev is bound, /dev/shm
    // is a folder that only root may write.
    static std::optional<std::string> sharedMemoryProblem(const std::filesystem::path &folder,
                                                          uid_t user);

private:
    std::filesystem::path m_runtime;
    std::unique_ptr<ChildProcess> m_sway;
    std::unique_ptr<ChildProcess> m_keyboard;
};

// Polls condition every 20 ms until it holds (true) or timeout ends (false): a compositor and
// its clients answer in their own time.
bool WaitUntil(const std::function<bool()> &condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));
