// SPDX-License-Identifier: MIT
// The decimal separator comes from the first of LC_ALL, LC_NUMERIC and LANG that is set, whether
// or not that locale is generated on the machine.
#include <gtest/gtest.h>

#include "ChildProcess.h"

namespace {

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
    // Rows that set two variables give them locales with different separators, so the result shows
    // which one was used: LANG=C with LC_NUMERIC=de_DE.UTF-8 must give a comma, and LC_ALL=C over
    // the same LC_NUMERIC a point.
    return {
        {"CLocale", {{"LANG", "C"}}, "."},
        {"NothingSet", {}, "."},
        {"GermanLang", {{"LANG", "de_DE.UTF-8"}}, ","},
        {"EnglishLang", {{"LANG", "en_US.UTF-8"}}, "."},
        {"NumericOverLang", {{"LANG", "C"}, {"LC_NUMERIC", "de_DE.UTF-8"}}, ","},
        {"NumericOverGermanLang", {{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "C"}}, "."},
        {"AllOverNumeric", {{"LC_ALL", "C"}, {"LC_NUMERIC", "de_DE.UTF-8"}}, "."},
        {"AllOverLang", {{"LC_ALL", "pt_BR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ","},
        // U+066B, two bytes in UTF-8.
        {"PersianNotAscii", {{"LANG", "fa_IR.UTF-8"}}, "\u066B"},
    };
}

class SeparatorFromLocale : public ::testing::TestWithParam<SeparatorCase>
{
};

TEST_P(SeparatorFromLocale, IsReadAtStart)
{
    // The locale variables start without a value, so that those of the machine running the test do
    // not decide the result.
    ChildProcess::EnvironmentChanges environment {{"LC_ALL", std::nullopt},
                                                  {"LC_NUMERIC", std::nullopt},
                                                  {"LANG", std::nullopt},
                                                  {"LANGUAGE", std::nullopt},
                                                  {"QT_QPA_PLATFORM", "offscreen"}};
    for (const auto &[name, value] : GetParam().locale)
        environment[name] = value;
    // Each row needs its own process, because the separator is read when the application object
    // starts.
    ChildProcess probe({SEPARATOR_PROBE},
                       ChildProcess::Options {.environment = environment, .captureOutput = true});
    const std::string output = probe.output();
    EXPECT_EQ(probe.waitForExit(std::chrono::seconds(30)), 0);
    EXPECT_EQ(output, std::string(GetParam().separator) + '\n');
}

// Takes the last part of each test's name from its row, as in
// Locales/SeparatorFromLocale.IsReadAtStart/GermanLang.
INSTANTIATE_TEST_SUITE_P(Locales, SeparatorFromLocale, ::testing::ValuesIn(Cases()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
