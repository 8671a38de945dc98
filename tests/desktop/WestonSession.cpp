// SPDX-License-Identifier: MIT
#include "WestonSession.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a private headless weston with an X server for the desktop tests. The constructor starts it
// with a log in a fresh runtime folder, then polls until the log names the X display and the
// Wayland socket exists. The display found there is kept in m_xDisplay, from which
// clientEnvironment() later answers without reading the log again. The destructor stops weston
// before it removes the folder.
constexpr auto startTimeout = 30s;
const std::string socketName = "wayland-0";

fs::path MakeRuntimeFolder()
{
    std::string pattern = (fs::temp_directory_path() / "calc-weston-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a runtime folder for weston");
    return pattern;
}

// The display that weston's log says its X server listens on, or nothing yet.
std::string ListeningDisplay(const fs::path &log)
{
    // The marker may stand anywhere in a line, after a time stamp for instance: "xserver listening
    // on display :1" gives ":1".
    const std::string marker = "xserver listening on display ";
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(marker);
        // A line without its end may still be written.
        if (at != std::string::npos && !in.eof())
            return line.substr(at + marker.size());
    }
    // Also the answer while weston has not yet made its log, as a stream that did not open yields
    // no lines.
    return {};
}

} // namespace

WestonSession::WestonSession() : m_runtime(MakeRuntimeFolder())
{
    const fs::path log = m_runtime / "weston.log";
    m_weston = std::make_unique<ChildProcess>(
        std::vector<std::string> {"weston", "--backend=headless-backend.so", "--xwayland",
                                  "--socket=" + socketName, "--log=" + log.string()},
        ChildProcess::Options {.environment = {{"HOME", m_runtime.string()},
                                               {"XDG_RUNTIME_DIR", m_runtime.string()},
                                               {"WAYLAND_DISPLAY", std::nullopt},
                                               {"WAYLAND_SOCKET", std::nullopt},
                                               {"DISPLAY", std::nullopt}},
                               .quiet = true});
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    // The display is read first on each pass, so m_xDisplay is set by the time the loop ends,
    // whichever of the two comes up last.
    while ((m_xDisplay = ListeningDisplay(log)).empty() || !fs::exists(m_runtime / socketName)) {
        if (!m_weston->running() || std::chrono::steady_clock::now() > deadline) {
            // The log lies in the runtime folder, so its text goes into the exception for whoever
            // reads the failed test.
            std::ifstream in(log);
            const std::string said {std::istreambuf_iterator<char>(in), {}};
            throw std::runtime_error("weston did not come up with an X server; its log:\n" + said);
        }
        std::this_thread::sleep_for(10ms);
    }
}

WestonSession::~WestonSession()
{
    m_weston.reset();
    std::error_code ignored;
    fs::remove_all(m_runtime, ignored);
}

ChildProcess::EnvironmentChanges WestonSession::clientEnvironment() const
{
    return {{"XDG_RUNTIME_DIR", m_runtime.string()},
            {"WAYLAND_DISPLAY", socketName},
            {"WAYLAND_SOCKET", std::nullopt},
            {"DISPLAY", m_xDisplay},
            {"XDG_SESSION_TYPE", "wayland"}};
}
