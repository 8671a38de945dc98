// SPDX-License-Identifier: MIT
#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace {

// Passed to each poll() call anew, so it bounds the wait for one byte, not for the whole number.
constexpr int startTimeoutMs = 30000;

// Reads the display number that Xvfb writes, up to its newline.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    char c = 0;
    while (true) {
        pollfd ready {fd, POLLIN, 0};
        if (poll(&ready, 1, startTimeoutMs) <= 0)
            throw std::runtime_error("Xvfb did not report a display in time");
        // A result of 0 is end of file: every write end is closed, so no newline can come any
        // more.
        if (read(fd, &c, 1) != 1)
            throw std::runtime_error("Xvfb ended before it reported a display");
        if (c == '\n')
            return number;
        number += c;
    }
}

} // namespace

XvfbServer::XvfbServer()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe for Xvfb");
    // The pointer owns no memory; its deleter closes the descriptor, also when the constructor
    // throws below and the destructor therefore never runs.
    const auto closeReadEnd =
        std::unique_ptr<int, void (*)(int *)>(&fds[0], [](int *fd) { close(*fd); });
    try {
        m_process = std::make_unique<ChildProcess>(
            std::vector<std::string> {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                      "1280x1024x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"},
            ChildProcess::Options {
                .environment = {}, .quiet = true, .inheritedDescriptor = fds[1]});
    } catch (...) {
        close(fds[1]);
        throw;
    }
    // This process's own write end must go before the read: while it stays open, a server that
    // ended early would give no end of file, only the timeout.
    close(fds[1]);
    m_displayName = ':' + ReadDisplayNumber(fds[0]);
}

XvfbServer::~XvfbServer() = default;
