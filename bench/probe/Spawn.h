// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace probe {

struct Command
{
    std::vector<std::string> argv;
    std::vector<std::string> environment; // "NAME=VALUE", added to (or replacing in) our own
};

// A started child process. Times are CLOCK_MONOTONIC seconds.
struct Child
{
    pid_t pid = -1;
    double started = 0; // read just before the process was created
};

struct Exit
{
    int status = 0;           // as wait4 gives it
    double ended = 0;         // read just after the child was reaped
    long peakResidentKiB = 0; // ru_maxrss
};

double Now();

// Starts command with standard input from inputPath and standard output to outputPath
// ("/dev/null" for none). Throws std::runtime_error when it cannot.
Child Start(const Command &command, const std::string &inputPath, const std::string &outputPath);

// Waits for the child; after timeoutSeconds it is killed (and the exit says so by its signal).
Exit Wait(const Child &child, double timeoutSeconds);

} // namespace probe
