// SPDX-License-Identifier: MIT
// The toolkit's texts are English; for a user whose language has a catalogue of Qt's installed,
// the texts the toolkit shares with Qt's line edit come from that catalogue. Dialogs stay English
// and windows stay left to right in every language.
#include <filesystem>

#include <gtest/gtest.h>

#include "ChildProcess.h"

namespace {

struct TextsCase
{
    const char *name;
    ChildProcess::EnvironmentChanges locale;
    const char *catalogue; // the file of Qt's the row needs, or nullptr
    const char *texts;
};

constexpr const char *english = "&Undo\n&Redo\nCu&t\n&Copy\n&Paste\nDelete\nSelect All\n"
                                "Warning\nOK\nleft to right\n";

std::vector<TextsCase> Cases()
{
    return {
        {"NothingSet", {}, nullptr, english},
        {"CLocale", {{"LANG", "C.UTF-8"}}, nullptr, english},
        {"EnglishLang", {{"LANG", "en_US.UTF-8"}}, nullptr, english},
        {"EnglishFirstInLanguage",
         {{"LANG", "pt_BR.UTF-8"}, {"LANGUAGE", "en_US:pt_BR"}},
         nullptr,
         english},
        {"PortugueseLang",
         {{"LANG", "pt_BR.UTF-8"}},
         "qtbase_pt_BR.qm",
         "&Desfazer\n&Refazer\nRecor&tar\n&Copiar\nC&olar\nExcluir\nSelecionar tudo\n"
         "Warning\nOK\nleft to right\n"},
        {"PortugueseOverEnglishLang",
         {{"LC_ALL", "pt_BR.UTF-8"}, {"LANG", "en_US.UTF-8"}},
         "qtbase_pt_BR.qm",
         "&Desfazer\n&Refazer\nRecor&tar\n&Copiar\nC&olar\nExcluir\nSelecionar tudo\n"
         "Warning\nOK\nleft to right\n"},
        // A right-to-left catalogue translates the menu but mirrors no window.
        {"HebrewStaysLeftToRight", {{"LANG", "he_IL.UTF-8"}}, "qtbase_he.qm", nullptr},
    };
}

class ToolkitTexts : public ::testing::TestWithParam<TextsCase>
{
};

TEST_P(ToolkitTexts, FollowTheUsersLanguage)
{
    const TextsCase &row = GetParam();
    if (row.catalogue
        && !std::filesystem::exists(std::filesystem::path(QT_TRANSLATIONS) / row.catalogue))
        GTEST_SKIP() << row.catalogue << " is not installed (Debian's qt6-translations-l10n)";
    ChildProcess::EnvironmentChanges environment {{"LC_ALL", std::nullopt},
                                                  {"LC_MESSAGES", std::nullopt},
                                                  {"LANG", std::nullopt},
                                                  {"LANGUAGE", std::nullopt},
                                                  {"QT_QPA_PLATFORM", "offscreen"}};
    for (const auto &[name, value] : row.locale)
        environment[name] = value;
    ChildProcess probe({TEXTS_PROBE},
                       ChildProcess::Options {.environment = environment, .captureOutput = true});
    const std::string output = probe.output();
    EXPECT_EQ(probe.waitForExit(std::chrono::seconds(30)), 0);
    if (row.texts) {
        EXPECT_EQ(output, row.texts);
    } else {
        EXPECT_EQ(output.find("&Undo"), std::string::npos) << output;
        EXPECT_NE(output.find("\nWarning\nOK\nleft to right\n"), std::string::npos) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ToolkitTexts, ::testing::ValuesIn(Cases()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
