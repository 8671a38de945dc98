// SPDX-License-Identifier: MIT
// calc-soak: a long run of random actions on the calculator window, every transition checked,
// with the process's memory at the start, after the warm-up and at the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <QCoreApplication>
#include <QTimer>

#include "Memory.h"
#include "ProcessMemory.h"
#include "ScenarioDriver.h"
#include "Soak.h"
#include "calculator/Unit1.h"
#include "toolkit/Application.h"

namespace {

// Reads the options, builds the calculator window and runs the soak from inside the event loop. A
// zero timer starts the work once the loop is running; its callback waits for the window, runs the
// actions, prints the report and ends the loop, handing the exit status back through a local
// variable. The status is 0 for success, 1 for a violation, memory growth beyond the bound or a
// window that did not become ready, and 2 for a bad command line.
constexpr int kUsage = 2;
constexpr int kFailed = 1;

void PrintUsage(std::FILE *out)
{
    std::fputs("usage: calc-soak [--actions N] [--warm-up N] [--seed S]\n"
               "Performs N random clicks, keys and pastes (default 1000000) on the calculator\n"
               "window, checks the state after each, and compares memory after the warm-up\n"
               "(default 10000 actions) with memory at the end.\n",
               out);
}

std::optional<long> ReadCount(std::string_view text)
{
    char *end = nullptr;
    // strtol needs a terminated string, which a view does not promise; end points into this copy.
    const std::string copy(text);
    const long value = std::strtol(copy.c_str(), &end, 10);
    // The whole text must be a number: "12x" stops at "x" and is refused, as are an empty text and
    // "-1".
    if (copy.empty() || *end != '\0' || value < 0)
        return std::nullopt;
    return value;
}

std::optional<calcsoak::SoakOptions> ReadOptions(int argc, char **argv)
{
    calcsoak::SoakOptions options;
    // Arguments are taken as name and value pairs; a repeated option keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::optional<long> value = ReadCount(argv[i + 1]);
        if (!value)
            return std::nullopt;
        if (name == "--actions")
            options.actions = *value;
        else if (name == "--warm-up")
            options.warmUpActions = *value;
        else if (name == "--seed")
            options.seed = std::uint64_t(*value);
        else
            return std::nullopt;
    }
    // Complete pairs plus the program name make argc odd, so an even count means a name without a
    // value. The second test also refuses "--actions 5000" alone, since the default warm-up of
    // 10000 is longer than that run.
    if (argc % 2 == 0 || options.warmUpActions > options.actions)
        return std::nullopt;
    return options;
}

unsigned long InKiB(std::size_t bytes)
{
    return static_cast<unsigned long>(bytes / 1024);
}

void PrintMemory(const char *when, const calcsoak::MemoryUse &use)
{
    // The fresh reading only tells whether this platform can measure; the figures printed are
    // those in use.
    if (!calcsoak::ReadProcessMemory()) {
        std::printf("%-16s memory not measured\n", when);
        return;
    }
    std::printf("%-16s resident %7lu KiB   heap in use %7lu KiB\n", when, InKiB(use.residentBytes),
                InKiB(use.heapInUseBytes));
}

// Prints the report; returns the exit status.
int Report(const calcsoak::SoakReport &report, double seconds)
{
    std::printf("actions %ld in %.1f s; error boxes %ld, warnings %ld; violations %ld\n",
                report.actions, seconds, report.failures, report.warnings, report.violations);
    PrintMemory("start", report.start);
    PrintMemory("after warm-up", report.warm);
    PrintMemory("end", report.end);
    for (const std::string &violation : report.firstViolations)
        std::printf("violation: %s", violation.c_str());
    // Starts from the violations and can only get worse below: memory growth sets the failure
    // status, while an unmeasured or uncompared result leaves it as it is.
    int status = report.violations == 0 ? 0 : kFailed;
    if (!calcsoak::ReadProcessMemory()) {
        std::puts("memory: not measured on this platform");
    } else if (!calcsoak::MemoryIsMeasurable()) {
        std::puts("memory: not compared in a sanitizer build");
    } else if (const auto growth = calcsoak::CheckMemoryBound(report.warm, report.end)) {
        std::printf("memory: %s\n", growth->c_str());
        status = kFailed;
    } else {
        std::puts("memory: no growth beyond the bound after the warm-up");
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    // Parsed from the untouched argv before any window exists, so Qt's own arguments, such as
    // -platform, are refused with the usage text.
    const std::optional<calcsoak::SoakOptions> options = ReadOptions(argc, argv);
    if (!options) {
        PrintUsage(stderr);
        return kUsage;
    }
    // Must precede the application object, because Qt picks its platform plugin when that is
    // created. A value already in the environment wins, which allows a run on a visible window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    toolkit::Application application(argc, argv);
    application.setTitle(QStringLiteral("Calculadora"));
    // RunSoak reads these settings back for its checker, so they must be in place before the run
    // starts.
    application.setFormatSettings({","});
    TFrmCalc form;
    FrmCalc = &form;
    calcscript::ScenarioDriver driver(form);
    int status = 0;
    // The callback fires once run is processing events. Capturing locals by reference works
    // because run does not return to main until the loop ends.
    QTimer::singleShot(0, &form, [&] {
        if (!driver.waitUntilReady()) {
            std::fputs("calc-soak: the window was not shown with the focus in the display\n",
                       stderr);
            status = kFailed;
        } else {
            const auto started = std::chrono::steady_clock::now();
            const calcsoak::SoakReport report = calcsoak::RunSoak(form, driver, *options);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            status = Report(report, took.count());
        }
        // Reached on both paths, so the loop also ends when the window did not become ready.
        form.close();
        QCoreApplication::quit();
    });
    application.run(&form);
    // The form is a local of main, so the global pointer is reset before the form is destroyed.
    FrmCalc = nullptr;
    return status;
}
