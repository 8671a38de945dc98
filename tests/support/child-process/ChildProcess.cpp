// SPDX-License-Identifier: MIT
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char **environ;

namespace {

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

std::vector<char *> Pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (auto &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

int StatusOf(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

// A pipe whose read end holds text and whose write end is closed, for a child's standard input.
int PipeHolding(const std::string &text)
{
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe for standard input");
    const bool written = write(fds[1], text.data(), text.size()) == ssize_t(text.size());
    close(fds[1]);
    if (!written) {
        close(fds[0]);
        throw std::runtime_error("standard input does not fit in a pipe");
    }
    return fds[0];
}

// Makes a pipe that the child's descriptor childFd writes into, its read end in readEnd; returns
// the write end, which the parent closes once the child is started.
int CapturedInto(posix_spawn_file_actions_t *actions, int childFd, int &readEnd)
{
    int fds[2] = {-1, -1};
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe for a child's output");
    posix_spawn_file_actions_adddup2(actions, fds[1], childFd);
    readEnd = fds[0];
    return fds[1];
}

// Appends what can be read from fd to text; closes fd and sets it to -1 at its end.
void ReadSome(int &fd, std::string &text)
{
    char buffer[4096];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
        text.append(buffer, std::size_t(count));
    } else if (count == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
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
    const int outputEnd =
        options.captureOutput ? CapturedInto(&actions, STDOUT_FILENO, m_outputPipe) : -1;
    if (options.outputFile) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile->c_str(),
                                         O_WRONLY, 0);
    }
    const int errorEnd =
        options.captureError ? CapturedInto(&actions, STDERR_FILENO, m_errorPipe) : -1;
    const int inputFd = options.input ? PipeHolding(*options.input) : -1;
    if (inputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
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
    for (const int childEnd : {outputEnd, errorEnd, inputFd}) {
        if (childEnd >= 0)
            close(childEnd);
    }
    if (error != 0)
        throw std::runtime_error("cannot start " + argv.front() + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess()
{
    for (const int fd : {m_outputPipe, m_errorPipe}) {
        if (fd >= 0)
            close(fd);
    }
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

std::string ChildProcess::output()
{
    std::string result;
    char buffer[4096];
    ssize_t count = 0;
    while (m_outputPipe >= 0 && (count = read(m_outputPipe, buffer, sizeof buffer)) > 0)
        result.append(buffer, std::size_t(count));
    return result;
}

ChildProcess::Outputs ChildProcess::outputs()
{
    Outputs result;
    // Both at once: a program that fills one pipe while the other is read would never end.
    while (m_outputPipe >= 0 || m_errorPipe >= 0) {
        pollfd pipes[] = {{m_outputPipe, POLLIN, 0}, {m_errorPipe, POLLIN, 0}};
        if (poll(pipes, 2, -1) < 0 && errno != EINTR)
            break;
        if (pipes[0].revents)
            ReadSome(m_outputPipe, result.out);
        if (pipes[1].revents)
            ReadSome(m_errorPipe, result.err);
    }
    return result;
}

void ChildProcess::terminate()
{
    if (running())
        kill(m_pid, SIGTERM);
}
