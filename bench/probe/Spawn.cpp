// SPDX-License-Identifier: MIT
#include "Spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

// Runs a child process and measures it against the monotonic clock. Start builds the argument and
// environment arrays, redirects standard input and output, and spawns; Wait then polls until that
// child is reaped and returns its status, end time and peak memory. Each Child should go through
// Wait once, since reaping releases its pid.
extern char **environ;

namespace probe {

namespace {

// An inherited entry is dropped when an added one has the same name before the "=". With LANG=C
// inherited and LANG=de added, only LANG=de is passed on. Repeated names within added are all
// kept, in order.
std::vector<std::string> MergedEnvironment(const std::vector<std::string> &added)
{
    std::vector<std::string> merged;
    for (char **entry = environ; *entry; ++entry) {
        const std::string current = *entry;
        const std::string name = current.substr(0, current.find('='));
        bool replaced = false;
        for (const std::string &setting : added)
            replaced = replaced || setting.substr(0, setting.find('=')) == name;
        if (!replaced)
            merged.push_back(current);
    }
    merged.insert(merged.end(), added.begin(), added.end());
    return merged;
}

// The pointers borrow the strings' buffers, so the strings must outlive them and stay unchanged
// until the spawn. The closing null ends the array, as exec requires.
std::vector<char *> Pointers(std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (std::string &s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

double Now()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Child Start(const Command &command, const std::string &inputPath, const std::string &outputPath)
{
    std::vector<std::string> arguments = command.argv;
    std::vector<std::string> environment = MergedEnvironment(command.environment);
    std::vector<char *> argv = Pointers(arguments);
    std::vector<char *> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Child child;
    child.started = Now();
    // The error comes back as the return value, not in errno. A program name without a slash is
    // searched for in PATH.
    const int error =
        posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + command.argv[0] + ": " + std::strerror(error));
    return child;
}

Exit Wait(const Child &child, double timeoutSeconds)
{
    Exit exit;
    rusage usage {};
    const double deadline = Now() + timeoutSeconds;
    bool killed = false;
    for (;;) {
        // WNOHANG gives 0 while the child runs, which leaves room for the deadline check. The
        // usage covers this child, so earlier runs do not raise its peak.
        const pid_t reaped = wait4(child.pid, &exit.status, WNOHANG, &usage);
        if (reaped == child.pid)
            break;
        if (reaped < 0 && errno != EINTR)
            throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
        // The kill is sent once and the loop goes on, because the killed child must still be
        // reaped. A timeout of 0 kills a child that has not yet ended almost at once.
        if (!killed && Now() > deadline) {
            kill(child.pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    exit.ended = Now();
    exit.peakResidentKiB = usage.ru_maxrss;
    return exit;
}

} // namespace probe
