// SPDX-License-Identifier: MIT
// memory-probe: how much memory a program holds while it sits open. It starts the program and its
// baseline in turn, waits for each one's window (as launch-probe --wait frame does) and for the
// program to go idle, reads its resident and proportional set sizes from /proc/PID/smaps_rollup,
// sends it --actions key strokes through the X server (digits, +, Enter and Escape in a cycle
// that ends each calculation cleared), waits for it to go idle again and reads them again; and
// once more after as many strokes again, so that a cache filled once tells from a leak.
//   memory-probe [--runs N] [--actions N] [--group G] -- PROGRAM [ARGS] --vs BASE [ARGS]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "KeySender.h"
#include "Series.h"
#include "Spawn.h"
#include "WindowWatch.h"

namespace {

struct Sizes
{
    double residentMiB = 0;
    double proportionalMiB = 0;
};

Sizes ReadSizes(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string name;
    long kib = 0;
    std::string unit;
    Sizes sizes;
    std::string line;
    while (std::getline(rollup, line)) {
        std::istringstream fields(line);
        if (!(fields >> name >> kib >> unit))
            continue;
        if (name == "Rss:")
            sizes.residentMiB = static_cast<double>(kib) / 1024.0;
        else if (name == "Pss:")
            sizes.proportionalMiB = static_cast<double>(kib) / 1024.0;
    }
    if (sizes.residentMiB == 0)
        throw std::runtime_error("cannot read /proc/" + std::to_string(pid) + "/smaps_rollup");
    return sizes;
}

long CpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stol(field);
        if (i == 15)
            system = std::stol(field);
    }
    return user + system;
}

// Waits until the process has used no processor time for a quarter of a second.
void WaitUntilIdle(pid_t pid)
{
    long before = CpuTicks(pid);
    for (int i = 0; i < 80; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const long now = CpuTicks(pid);
        if (now == before)
            return;
        before = now;
    }
}

struct Sample
{
    Sizes started;
    Sizes afterActions;
    Sizes afterTwice; // after as many actions again: what still grows then is kept, not a cache
};

Sample Measure(const probe::Command &command, probe::WindowWatch &watch, probe::KeySender &keys,
               int actions)
{
    const probe::Child child = probe::Start(command, "/dev/null", "/dev/null");
    const auto times = watch.waitForFirstFrame(30);
    if (!times) {
        probe::Wait(child, 0);
        throw std::runtime_error(command.argv[0] + " showed no window");
    }
    WaitUntilIdle(child.pid);
    Sample sample;
    sample.started = ReadSizes(child.pid);
    keys.send({"1", "2", "KP_Add", "3", "Return", "Escape"}, actions);
    WaitUntilIdle(child.pid);
    sample.afterActions = ReadSizes(child.pid);
    keys.send({"1", "2", "KP_Add", "3", "Return", "Escape"}, actions);
    WaitUntilIdle(child.pid);
    sample.afterTwice = ReadSizes(child.pid);
    watch.close(times->window);
    const probe::Exit exit = probe::Wait(child, 10);
    if (!WIFEXITED(exit.status) || WEXITSTATUS(exit.status) != 0)
        throw std::runtime_error(command.argv[0] + " did not exit with status 0");
    return sample;
}

std::string BaseName(const std::string &path)
{
    return path.substr(path.rfind('/') + 1);
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 3;
    int actions = 10000;
    std::string group = "memory";
    probe::Command a, b;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            break;
        if (arg == "--runs")
            runs = std::stoi(argv[++i]);
        else if (arg == "--actions")
            actions = std::stoi(argv[++i]);
        else if (arg == "--group")
            group = argv[++i];
    }
    probe::Command *command = &a;
    for (++i; i < argc; ++i) {
        if (std::strcmp(argv[i], "--vs") == 0)
            command = &b;
        else
            command->argv.push_back(argv[i]);
    }
    if (a.argv.empty() || b.argv.empty()) {
        std::fputs("usage: memory-probe [--runs N] [--actions N] [--group G] -- PROGRAM [ARGS] "
                   "--vs BASE [ARGS]\n",
                   stderr);
        return 2;
    }
    try {
        probe::WindowWatch watch;
        probe::KeySender keys;
        const std::string after = "after " + std::to_string(actions) + " keys";
        const std::string twice = "after " + std::to_string(2 * actions) + " keys";
        std::vector<probe::Measure> measures = {
            // in the order of values below
            {"RSS at start", "MiB", {}, {}},        {"PSS at start", "MiB", {}, {}},
            {"RSS " + after, "MiB", {}, {}},        {"PSS " + after, "MiB", {}, {}},
            {"RSS " + twice, "MiB", {}, {}},        {"PSS " + twice, "MiB", {}, {}},
            {"RSS growth, 2nd half", "MiB", {}, {}}};
        for (int run = 0; run < runs; ++run) {
            for (probe::Command *side : {&a, &b}) {
                const Sample sample = Measure(*side, watch, keys, actions);
                const double values[] = {sample.started.residentMiB,
                                         sample.started.proportionalMiB,
                                         sample.afterActions.residentMiB,
                                         sample.afterActions.proportionalMiB,
                                         sample.afterTwice.residentMiB,
                                         sample.afterTwice.proportionalMiB,
                                         sample.afterTwice.residentMiB
                                             - sample.afterActions.residentMiB};
                static_assert(std::size(values) == 7);
                for (std::size_t m = 0; m < measures.size(); ++m)
                    (side == &a ? measures[m].a : measures[m].b).push_back(values[m]);
            }
        }
        for (const probe::Measure &measure : measures)
            probe::Report(group, BaseName(a.argv[0]), BaseName(b.argv[0]), measure);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "memory-probe: %s\n", failure.what());
        return 1;
    }
    return 0;
}
