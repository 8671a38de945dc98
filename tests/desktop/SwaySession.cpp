// SPDX-License-Identifier: MIT
#include "SwaySession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs a private headless compositor for the desktop tests and client tools against it. The
// constructor makes the runtime folder, checks shared memory, starts sway and polls until its
// sockets show in the folder; only then can clientEnvironment() find them, so the keyboard client
// starts last. run() builds that environment anew for each tool. The destructor goes the other
// way: clients first, the folder last.
constexpr uid_t nobody = 65534;

fs::path MakeRuntimeFolder()
{
    // mkdtemp writes the chosen name over the X's in pattern itself, so the same string is
    // returned. The folder gets mode 0700, so a sway that is not root could not enter it without
    // the chown below.
    std::string pattern = (fs::temp_directory_path() / "calc-sway-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a runtime folder for sway");
    if (getuid() == 0 && chown(pattern.c_str(), nobody, nobody) != 0)
        throw std::runtime_error("cannot give the runtime folder to nobody");
    return pattern;
}

bool HasFileStartingWith(const fs::path &folder, const std::string &prefix)
{
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> SwaySession::sharedMemoryProblem(const fs::path &folder, uid_t user)
{
    const std::string name = folder.string();
    struct stat status;
    if (stat(name.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return name + " is missing: sway needs it for shared memory";
    // access() answers for the running process alone, so another user is judged by the mode bits:
    // the owner's write bit if he owns the folder, or the write bit for others. The group's bit
    // does not count: for a user who is not the owner, 0775 is a problem and 01777 is not.
    const bool writable = user == geteuid()
        ? access(name.c_str(), W_OK | X_OK) == 0
        : (status.st_uid == user && (status.st_mode & S_IWUSR)) || (status.st_mode & S_IWOTH);
    if (writable)
        return std::nullopt;
    return name + " is not writable for uid " + std::to_string(user)
        + ", which sway runs as, and sway dies without shared memory: mount a tmpfs there with "
        + "mount -t tmpfs -o mode=1777 shm " + name;
}

SwaySession::SwaySession() : m_runtime(MakeRuntimeFolder())
{
    if (const auto problem = sharedMemoryProblem("/dev/shm", getuid() == 0 ? nobody : getuid()))
        throw std::runtime_error(*problem);
    const fs::path config = m_runtime / "config";
    std::ofstream(config) << "output HEADLESS-1 resolution 1280x1024 position 0,0\n"
                             "xwayland disable\n";
    std::vector<std::string> commandLine {"sway", "-c", config.string()};
    if (getuid() == 0) {
        // setpriv changes the ids, drops root's supplementary groups and then becomes sway, so
        // m_sway watches sway itself.
        commandLine.insert(commandLine.begin(),
                           {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    m_sway = std::make_unique<ChildProcess>(
        commandLine,
        ChildProcess::Options {.environment = {{"HOME", m_runtime.string()},
                                               {"XDG_RUNTIME_DIR", m_runtime.string()},
                                               {"WLR_BACKENDS", "headless"},
                                               {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                               {"WLR_RENDERER", "pixman"},
                                               {"WAYLAND_DISPLAY", std::nullopt},
                                               {"DISPLAY", std::nullopt}},
                               .quiet = true});
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!HasFileStartingWith(m_runtime, "sway-ipc.") || !fs::exists(m_runtime / "wayland-1")) {
        if (!m_sway->running() || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("sway did not come up");
        std::this_thread::sleep_for(10ms);
    }
    // wtype sleeps for a very long time before it types nothing.
    m_keyboard = std::make_unique<ChildProcess>(
        std::vector<std::string> {"wtype", "-s", "1000000000"},
        ChildProcess::Options {.environment = clientEnvironment(), .quiet = true});
}

SwaySession::~SwaySession()
{
    // Both processes must end before the folder goes, as their sockets lie in it; left to the
    // members' own destructors, they would outlive remove_all.
    m_keyboard.reset();
    m_sway.reset();
    std::error_code ignored;
    fs::remove_all(m_runtime, ignored);
}

ChildProcess::EnvironmentChanges SwaySession::clientEnvironment() const
{
    std::string socket;
    for (const fs::directory_entry &entry : fs::directory_iterator(m_runtime)) {
        // The name goes on with sway's uid and process id, so only its start is known beforehand.
        if (entry.path().filename().string().starts_with("sway-ipc."))
            socket = entry.path().string();
    }
    return {{"XDG_RUNTIME_DIR", m_runtime.string()},
            {"WAYLAND_DISPLAY", "wayland-1"},
            {"SWAYSOCK", socket},
            {"DISPLAY", std::nullopt}};
}

std::string SwaySession::run(const std::vector<std::string> &commandLine) const
{
    ChildProcess tool(
        commandLine,
        ChildProcess::Options {.environment = clientEnvironment(), .captureOutput = true});
    std::string output = tool.output();
    // The exit status is dropped: callers judge a tool by its text alone.
    tool.waitForExit(10s);
    return output;
}

bool WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tried before the clock, so it runs at least once even with a timeout of 0,
    // and once more after the last sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
