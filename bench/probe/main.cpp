// SPDX-License-Identifier: MIT
// launch-probe: starts a program and its baseline in turn (A B A B ...), and times each run from
// the moment the process is created:
//   --wait exit    until it exits (its standard input from --input FILE);
//   --wait frame   until its first top-level window on $DISPLAY is mapped and drawn (the first
//                  DAMAGE report on it), and, given the input focus at its map as a window
//                  manager would, drawn again with the focus (the first DAMAGE report after its
//                  FocusIn); then it is closed as a window manager would, and must exit with 0.
// Peak resident memory is the kernel's ru_maxrss of each finished run. Medians and the pair-by-pair
// ratio go to standard output as "row" lines (see Series.h).
#include <cstdio>
#include <memory>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "Series.h"
#include "Spawn.h"
#include "WindowWatch.h"

namespace {

struct Options
{
    std::string wait = "exit";
    int runs = 20;
    int warmup = 2;
    std::string input = "/dev/null";
    std::string group = "run";
    std::string nameA;
    std::string nameB;
    probe::Command a;
    probe::Command b;
};

[[noreturn]] void Usage()
{
    std::fputs("usage: launch-probe [--wait exit|frame] [--runs N] [--warmup N] [--input FILE]\n"
               "                    [--group G] [--name-a A] [--name-b B] [--env K=V]\n"
               "                    [--env-a K=V] [--env-b K=V] -- PROGRAM [ARGS] [--vs BASE "
               "[ARGS]]\n",
               stderr);
    std::exit(2);
}

std::string BaseName(const std::string &path)
{
    return path.substr(path.rfind('/') + 1);
}

Options Parse(int argc, char **argv)
{
    Options options;
    int i = 1;
    auto value = [&]() -> std::string {
        if (i + 1 >= argc)
            Usage();
        return argv[++i];
    };
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string arg = argv[i];
        if (arg == "--wait")
            options.wait = value();
        else if (arg == "--runs")
            options.runs = std::stoi(value());
        else if (arg == "--warmup")
            options.warmup = std::stoi(value());
        else if (arg == "--input")
            options.input = value();
        else if (arg == "--group")
            options.group = value();
        else if (arg == "--name-a")
            options.nameA = value();
        else if (arg == "--name-b")
            options.nameB = value();
        else if (arg == "--env") {
            const std::string setting = value();
            options.a.environment.push_back(setting);
            options.b.environment.push_back(setting);
        } else if (arg == "--env-a")
            options.a.environment.push_back(value());
        else if (arg == "--env-b")
            options.b.environment.push_back(value());
        else
            Usage();
    }
    probe::Command *command = &options.a;
    for (++i; i < argc; ++i) {
        if (std::strcmp(argv[i], "--vs") == 0)
            command = &options.b;
        else
            command->argv.push_back(argv[i]);
    }
    if (options.a.argv.empty() || (options.wait != "exit" && options.wait != "frame"))
        Usage();
    if (options.nameA.empty())
        options.nameA = BaseName(options.a.argv[0]);
    if (options.nameB.empty() && !options.b.argv.empty())
        options.nameB = BaseName(options.b.argv[0]);
    return options;
}

struct Sample
{
    std::vector<double> values; // in the order of the measures' names
};

void CheckExit(const probe::Command &command, const probe::Exit &exit)
{
    if (!WIFEXITED(exit.status) || WEXITSTATUS(exit.status) != 0)
        throw std::runtime_error(command.argv[0] + " did not exit with status 0");
}

// wall seconds, peak MiB
Sample RunToExit(const probe::Command &command, const Options &options)
{
    const probe::Child child = probe::Start(command, options.input, "/dev/null");
    const probe::Exit exit = probe::Wait(child, 600);
    CheckExit(command, exit);
    return {{exit.ended - child.started, static_cast<double>(exit.peakResidentKiB) / 1024.0}};
}

// map ms, frame ms, ready ms, peak MiB
Sample RunToFrame(const probe::Command &command, probe::WindowWatch &watch)
{
    const probe::Child child = probe::Start(command, "/dev/null", "/dev/null");
    const auto times = watch.waitForFirstFrame(30);
    if (!times) {
        probe::Wait(child, 0);
        throw std::runtime_error(command.argv[0] + " showed no window");
    }
    watch.close(times->window);
    const probe::Exit exit = probe::Wait(child, 10);
    CheckExit(command, exit);
    return {{(times->mapped - child.started) * 1e3, (times->painted - child.started) * 1e3,
             (times->ready - child.started) * 1e3,
             static_cast<double>(exit.peakResidentKiB) / 1024.0}};
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = Parse(argc, argv);
    try {
        std::vector<probe::Measure> measures;
        std::unique_ptr<probe::WindowWatch> watch;
        if (options.wait == "frame") {
            watch = std::make_unique<probe::WindowWatch>();
            measures = {{"mapped", "ms", {}, {}},
                        {"first frame", "ms", {}, {}},
                        {"focused frame", "ms", {}, {}},
                        {"peak RSS", "MiB", {}, {}}};
        } else {
            measures = {{"wall", "s", {}, {}}, {"peak RSS", "MiB", {}, {}}};
        }
        auto run = [&](const probe::Command &command) {
            return watch ? RunToFrame(command, *watch) : RunToExit(command, options);
        };
        for (int i = 0; i < options.warmup + options.runs; ++i) {
            const Sample a = run(options.a);
            const Sample b = options.b.argv.empty() ? Sample {} : run(options.b);
            if (i < options.warmup)
                continue;
            for (std::size_t m = 0; m < measures.size(); ++m) {
                measures[m].a.push_back(a.values[m]);
                if (!b.values.empty())
                    measures[m].b.push_back(b.values[m]);
            }
        }
        for (const probe::Measure &measure : measures)
            probe::Report(options.group, options.nameA, options.nameB, measure);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "launch-probe: %s\n", failure.what());
        return 1;
    }
    return 0;
}
