// SPDX-License-Identifier: MIT
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

// Starts a program with a changed environment and optional redirections, then collects its output
// and exit status. The constructor spawns it and keeps the read end of the pipe; waitForExit polls
// and stores the status, and the destructor stops a child still running. Read a captured stream
// before waiting for the exit, because a child that fills the pipe blocks until someone reads it.
extern char **environ;

namespace {

// A change with a value replaces or adds the variable, one without a value removes it: LC_ALL set
// to C drops the inherited entry and appends LC_ALL=C.
std::vector<std::string> EnvironmentWith(const ChildProcess::EnvironmentChanges &changes)
{
    std::vector<std::string> result;
    for (char **entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (!changes.contains(name))
            result.push_back(variable);
    }
    for (const auto &[name, value] : changes) {
        if (value)
            result.push_back(name + '=' + *value);
    }
    return result;
}

// The pointers lead into the strings, which must outlive them unchanged; the closing null ends the
// array as exec expects.
std::vector<char *> Pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (auto &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// A death by signal becomes 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
int StatusOf(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &arguments, const Options &options)
{
    std::vector<std::string> argv = arguments;
    std::vector<std::string> envp = EnvironmentWith(options.environment);
    auto argvPointers = Pointers(argv);
    auto envpPointers = Pointers(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int outputFds[2] = {-1, -1};
    if (options.captureOutput) {
        if (pipe2(outputFds, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe for " + argv.front());
        posix_spawn_file_actions_adddup2(&actions, outputFds[1], STDOUT_FILENO);
        m_outputPipe = outputFds[0];
    }
    // File actions run in the order added, so with captureOutput also set, /dev/null replaces the
    // pipe on standard output.
    if (options.quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // Every other descriptor of the test is opened close-on-exec by the libraries it uses; the
    // one to pass on is made inheritable for the time of the spawn.
    if (options.inheritedDescriptor >= 0)
        fcntl(options.inheritedDescriptor, F_SETFD, 0);
    const int error = posix_spawnp(&m_pid, argv.front().c_str(), &actions, nullptr,
                                   argvPointers.data(), envpPointers.data());
    if (options.inheritedDescriptor >= 0)
        fcntl(options.inheritedDescriptor, F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, output() would never see the end of the stream.
    if (outputFds[1] >= 0)
        close(outputFds[1]);
    if (error != 0)
        throw std::runtime_error("cannot start " + argv.front() + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess()
{
    if (m_outputPipe >= 0)
        close(m_outputPipe);
    if (running()) {
        terminate();
        if (!waitForExit(std::chrono::seconds(5))) {
            kill(m_pid, SIGKILL);
            waitForExit(std::chrono::seconds(5));
        }
    }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The status is stored because a child can be reaped only once; later calls return it at once.
    // A zero timeout still checks once.
    while (!m_status) {
        int waitStatus = 0;
        if (waitpid(m_pid, &waitStatus, WNOHANG) == m_pid)
            m_status = StatusOf(waitStatus);
        else if (std::chrono::steady_clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

// Blocks until every write end is closed, so a second call gives an empty string.
std::string ChildProcess::output()
{
    std::string result;
    char buffer[4096];
    ssize_t count = 0;
    while (m_outputPipe >= 0 && (count = read(m_outputPipe, buffer, sizeof buffer)) > 0)
        result.append(buffer, std::size_t(count));
    return result;
}

void ChildProcess::terminate()
{
    if (running())
        kill(m_pid, SIGTERM);
}
