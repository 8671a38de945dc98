// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What a traced run did that a calculator must not do: open an internet socket, or create,
// write, rename, remove or change a file. Read from the files that `strace -ff -o DIR/trace`
// writes, one a process, with the system calls of TracedSystemCalls.
struct SideEffect
{
    std::string what; // "internet socket", "writes or creates a file"
    std::string line; // the system call as strace wrote it
};

// The -e argument for strace: every call that names a file, and those that open, name or
// send to a socket.
extern const char *const TracedSystemCalls;

// What is wrong with one line of a trace, or nothing.
std::optional<std::string> JudgeTraceLine(const std::string &line,
                                          const std::filesystem::path &home);

// The programs that the traced processes started (execve calls that succeeded).
std::vector<std::string> ExecutedPrograms(const std::filesystem::path &traceDirectory);

// The side effects in the trace files under traceDirectory, less those that Qt and fontconfig
// cause in any program and that home (the run's $HOME, with the default XDG folders under it)
// explains; see SideEffects.cpp for the list and why each is there.
std::vector<SideEffect> FindSideEffects(const std::filesystem::path &traceDirectory,
                                        const std::filesystem::path &home);

// The files and folders under folder, empty before the run, that the allowed side effects do
// not explain.
std::vector<std::string> UnexplainedFiles(const std::filesystem::path &folder,
                                          const std::filesystem::path &home);
