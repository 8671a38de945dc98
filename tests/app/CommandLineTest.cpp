// SPDX-License-Identifier: MIT
// The programs' command lines as a user types them on a terminal without a display: the exit
// status, what goes to standard output and what to standard error, each on its own.
#include <sys/resource.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ChildProcess.h"

namespace {

using testing::_;
using testing::Eq;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Ne;
using testing::StartsWith;

// What a run must give: its exit status, standard output and standard error.
struct Outcome
{
    testing::Matcher<int> status;
    testing::Matcher<std::string> out;
    testing::Matcher<std::string> err;
};

struct Invocation
{
    const char *name;
    std::vector<std::string> command; // as typed: the program's name, then its arguments
    Outcome expected;
    std::string input = "";           // standard input
    const char *outputFile = nullptr; // where standard output goes, instead of a pipe
};

void PrintTo(const Invocation &c, std::ostream *out)
{
    *out << c.name;
}

std::vector<Invocation> Invocations()
{
    const auto usage = StartsWith("Usage: calculadora [Qt options]\n");
    const Outcome help {0, usage, IsEmpty()};
    const Outcome version {0, Eq("calculadora " CALC_VERSION "\n"), IsEmpty()};
    // Without a display, calculadora gets as far as opening its window and ends there.
    const Outcome startsTheWindow {Ne(0), IsEmpty(), HasSubstr("could not connect to display")};
    const Outcome evalHelp {0, StartsWith("usage: calc-eval"), IsEmpty()};
    const Outcome evalRefuses {2, IsEmpty(), StartsWith("usage: calc-eval")};
    const auto evalRefusesSeparator = [](const std::string &why) {
        return Outcome {2, IsEmpty(), Eq("calc-eval: the separator " + why + "\n")};
    };
    const auto evalRefusesNumbers = [&](const std::string &shown) {
        return evalRefusesSeparator(
            "'" + shown
            + "' may not hold a digit, e, E, +, - or a blank, which numbers are written with");
    };
    const auto evalAnswers = [](const char *out) { return Outcome {0, Eq(out), IsEmpty()}; };
    const Outcome scriptHelp {0, StartsWith("usage: calc-script"), IsEmpty()};
    const Outcome scriptRefuses {2, IsEmpty(), StartsWith("usage: calc-script")};
    return {
        {"Help", {"calculadora", "--help"}, help},
        {"Version", {"calculadora", "--version"}, version},
        {"HelpAfterQtOptions", {"calculadora", "-style", "fusion", "--help"}, help},
        {"HelpBeforeQtOptions", {"calculadora", "--help", "-style", "fusion"}, help},
        {"VersionAfterAFileName", {"calculadora", "stray.txt", "--version"}, version},
        {"TheFirstRequestIsAnswered", {"calculadora", "--version", "--help"}, version},
        {"NothingAfterDoubleDashIsAnOption", {"calculadora", "--", "--version"}, startsTheWindow},
        {"AnUnknownOptionIsLeftAlone", {"calculadora", "--verbose"}, startsTheWindow},
        {"AnOptionThatBeginsAsHelpIsNotHelp", {"calculadora", "--helper"}, startsTheWindow},
        {"NoArguments", {"calculadora"}, startsTheWindow},

        {"EvalHelp", {"calc-eval", "--help"}, evalHelp},
        {"EvalHelpAfterASeparator", {"calc-eval", "--separator", ",", "--help"}, evalHelp},
        {"EvalFullStopInTheCLocale", {"calc-eval"}, evalAnswers("2.5\n"), "1.5\t+\t1\n"},
        {"EvalSeparator", {"calc-eval", "--separator", ","}, evalAnswers("2,5\n"), "1,5\t+\t1\n"},
        {"EvalEmptySeparator",
         {"calc-eval", "--separator", ""},
         evalRefusesSeparator("'' may not be empty"),
         "1\t+\t1\n"},
        // A separator may hold nothing a number is written with, lest "--separator e" read 1e5
        // as 1,5.
        {"EvalSeparatorDigit", {"calc-eval", "--separator", "5"}, evalRefusesNumbers("5")},
        {"EvalSeparatorExponent", {"calc-eval", "--separator", "e"}, evalRefusesNumbers("e")},
        {"EvalSeparatorCapitalExponent",
         {"calc-eval", "--separator", "E"},
         evalRefusesNumbers("E")},
        {"EvalSeparatorMinus", {"calc-eval", "--separator", "-"}, evalRefusesNumbers("-")},
        {"EvalSeparatorPlus", {"calc-eval", "--separator", "+"}, evalRefusesNumbers("+")},
        {"EvalSeparatorBlank", {"calc-eval", "--separator", " "}, evalRefusesNumbers(" ")},
        {"EvalSeparatorTab", {"calc-eval", "--separator", "\t"}, evalRefusesNumbers("\\x09")},
        {"EvalSeparatorEndingInADigit",
         {"calc-eval", "--separator", ",0"},
         evalRefusesNumbers(",0")},
        {"EvalSeparatorNotUtf8",
         {"calc-eval", "--separator", "\xff"},
         evalRefusesSeparator("'\\xFF' is not UTF-8")},
        {"EvalSeparatorOfTwoCharacters",
         {"calc-eval", "--separator", "::"},
         evalAnswers("2::5\n"),
         "1::5\t+\t1\n"},
        {"EvalSeparatorMissing", {"calc-eval", "--separator"}, evalRefuses, "1\t+\t1\n"},
        {"EvalUnknownOption", {"calc-eval", "--verbose"}, evalRefuses, "1\t+\t1\n"},
        {"EvalFileName", {"calc-eval", "lines.txt"}, evalRefuses, "1\t+\t1\n"},
        {"EvalOutputOnAFullDisk",
         {"calc-eval"},
         {1, IsEmpty(), Eq("calc-eval: cannot write standard output: No space left on device\n")},
         "1\t+\t1\n",
         "/dev/full"},

        {"ScriptHelp", {"calc-script", "--help"}, scriptHelp},
        {"ScriptHelpAfterASeparator", {"calc-script", "--separator", ",", "--help"}, scriptHelp},
        {"ScriptSeparatorNotUtf8",
         {"calc-script", "--separator", "\xff"},
         scriptRefuses,
         "type 1\n"},
        {"ScriptOutputOnAFullDisk", {"calc-script"}, {1, IsEmpty(), _}, "type 1\n", "/dev/full"},
        // Qt may warn on standard error about what its offscreen platform cannot do.
        {"ScriptSeparatorGiven",
         {"calc-script", "--separator", ","},
         {0, StartsWith("{\"display\": \"1,5\", "), _},
         "type 1,5\n"},
    };
}

// The command with the program's name replaced by where the build put it.
std::vector<std::string> Built(std::vector<std::string> command)
{
    static const std::map<std::string, std::string> programs {
        {"calculadora", CALCULADORA}, {"calc-eval", CALC_EVAL}, {"calc-script", CALC_SCRIPT}};
    command.front() = programs.at(command.front());
    return command;
}

class CommandLine : public testing::TestWithParam<Invocation>
{
protected:
    // The rows that end for want of a display abort, as Qt does: no core file is left behind.
    static void SetUpTestSuite()
    {
        const rlimit noCore {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    }
};

TEST_P(CommandLine, ExitsWithItsStatusAndWritesEachStreamAsItShould)
{
    const Invocation &c = GetParam();
    ChildProcess::Options options;
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt},
                           {"LC_ALL", "C"}};
    options.captureOutput = !c.outputFile;
    if (c.outputFile)
        options.outputFile = c.outputFile;
    options.captureError = true;
    options.input = c.input;
    ChildProcess program(Built(c.command), options);
    const ChildProcess::Outputs outputs = program.outputs();
    const std::optional<int> status = program.waitForExit(std::chrono::seconds(30));
    ASSERT_TRUE(status) << "still running";
    EXPECT_THAT(*status, c.expected.status);
    EXPECT_THAT(outputs.out, c.expected.out);
    EXPECT_THAT(outputs.err, c.expected.err);
}

INSTANTIATE_TEST_SUITE_P(Invocations, CommandLine, testing::ValuesIn(Invocations()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
