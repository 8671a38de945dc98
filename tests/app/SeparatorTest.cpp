// SPDX-License-Identifier: MIT
// The window and calc-eval take the decimal separator by one rule: the locale that the first of
// LC_ALL, LC_NUMERIC and LANG names, as the C library has it, "." when it is not there. Each row
// starts the window's application object and calc-eval in a process of their own. The locales
// are compiled by the test, so that the rows hold whatever the machine has generated.
#include <memory>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "GeneratedLocales.h"

namespace {

const char *const absent = GeneratedLocales::absent;

// One row: the variables to set for the probe, and the separator it must print. The separator is a
// string because it can take more than one byte in UTF-8.
struct SeparatorCase
{
    const char *name;
    ChildProcess::EnvironmentChanges locale;
    const char *separator;
};

std::vector<SeparatorCase> Cases()
{
    return {
        {"CLocale", {{"LANG", "C"}}, "."},
        {"NothingSet", {}, "."},
        {"BrazilianLang", {{"LANG", "pt_BR.UTF-8"}}, ","},
        {"AmericanLang", {{"LANG", "en_US.UTF-8"}}, "."},
        {"NumericOverLang", {{"LANG", "C"}, {"LC_NUMERIC", "pt_BR.UTF-8"}}, ","},
        {"NumericOverBrazilianLang", {{"LANG", "pt_BR.UTF-8"}, {"LC_NUMERIC", "C"}}, "."},
        {"AllOverNumeric", {{"LC_ALL", "C"}, {"LC_NUMERIC", "pt_BR.UTF-8"}}, "."},
        {"AllOverLang", {{"LC_ALL", "pt_BR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ","},
        {"EmptyAllIsNotSet", {{"LC_ALL", ""}, {"LC_NUMERIC", "pt_BR.UTF-8"}}, ","},
        // A locale that is not there is the C locale, as for every program of the C library;
        // the variables after it are not asked.
        {"LangNotThere", {{"LANG", absent}}, "."},
        {"NumericNotThereOverLang", {{"LC_NUMERIC", absent}, {"LANG", "pt_BR.UTF-8"}}, "."},
        {"AllNotThereOverNumeric", {{"LC_ALL", absent}, {"LC_NUMERIC", "pt_BR.UTF-8"}}, "."},
        // U+066B, two bytes in UTF-8.
        {"PashtoNotAscii", {{"LANG", "ps_AF.UTF-8"}}, "\u066B"},
        // A charset other than UTF-8: the separator is still given in UTF-8.
        {"BrazilianLatin1", {{"LANG", "pt_BR.ISO-8859-1"}}, ","},
    };
}

class SeparatorFromLocale : public ::testing::TestWithParam<SeparatorCase>
{
protected:
    // Compiles the locales that the row names, and only those.
    void SetUp() override
    {
        std::vector<std::string> names;
        for (const auto &[variable, value] : GetParam().locale) {
            if (value && value->find('.') != std::string::npos && *value != absent)
                names.push_back(*value);
        }
        locales = std::make_unique<GeneratedLocales>(names);
        if (!locales->missing().empty())
            GTEST_SKIP() << locales->missing();
    }

    ChildProcess::EnvironmentChanges environment() const
    {
        ChildProcess::EnvironmentChanges environment {{"LC_ALL", std::nullopt},
                                                      {"LC_NUMERIC", std::nullopt},
                                                      {"LANG", std::nullopt},
                                                      {"LANGUAGE", std::nullopt},
                                                      {"QT_QPA_PLATFORM", "offscreen"}};
        environment.merge(locales->environment());
        for (const auto &[name, value] : GetParam().locale)
            environment[name] = value;
        return environment;
    }

    std::unique_ptr<GeneratedLocales> locales;
};

TEST_P(SeparatorFromLocale, IsTheSameInTheWindowAndInCalcEval)
{
    const std::string separator = GetParam().separator;
    ChildProcess window(
        {SEPARATOR_PROBE},
        ChildProcess::Options {.environment = environment(), .captureOutput = true});
    const std::string output = window.output();
    EXPECT_EQ(window.waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(output, separator + '\n') << "the window";

    ChildProcess::Options options {.environment = environment(), .captureOutput = true};
    options.input = "1" + separator + "5\t+\t1\n";
    ChildProcess calcEval({CALC_EVAL}, options);
    const std::string answer = calcEval.output();
    EXPECT_EQ(calcEval.waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(answer, "2" + separator + "5\n") << "calc-eval";
}

// Takes the last part of each test's name from its row, as in
// Locales/SeparatorFromLocale.IsReadAtStart/GermanLang.
INSTANTIATE_TEST_SUITE_P(Locales, SeparatorFromLocale, ::testing::ValuesIn(Cases()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
