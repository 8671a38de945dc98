// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A program started by a test, with the test's environment plus the given changes (a variable
// mapped to std::nullopt is removed). The destructor kills it if it is still running.
class ChildProcess
{
public:
    using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

    struct Options
    {
        EnvironmentChanges environment;
        bool quiet = false;           // standard output and error go to /dev/null
        bool captureOutput = false;   // standard output is kept for output()
        int inheritedDescriptor = -1; // kept open in the child (e.g. a pipe's write end)
        bool captureError = false;    // standard error is kept for outputs()
        std::optional<std::string> outputFile = std::nullopt; // standard output goes there
        // Standard input holds this text and then ends; at most a pipe's capacity (64 KiB).
        std::optional<std::string> input = std::nullopt;
    };

    struct Outputs
    {
        std::string out;
        std::string err;
    };

    ChildProcess(const std::vector<std::string> &arguments, const Options &options);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // The exit status once the program has ended, 128 + N when signal N ended it, or
    // std::nullopt when it is still running after timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running() const { return !m_status; }
    // What the program wrote to its standard output, read until it closes it.
    std::string output();
    // What the program wrote to its standard output and standard error, each read until the
    // program closes it.
    Outputs outputs();
    void terminate();

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
    int m_outputPipe = -1;
    int m_errorPipe = -1;
};
