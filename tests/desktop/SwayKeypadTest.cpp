// SPDX-License-Identifier: MIT
// The keypad under a native Wayland compositor, typed by a real virtual keyboard: its decimal
// key types the locale's separator, as on X11, though Qt on Wayland reports keypad keys without
// the keypad modifier.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "GeneratedLocales.h"
#include "SwaySession.h"

namespace {

using namespace std::chrono_literals;

const std::string appId = std::filesystem::path(CALC_DESKTOP_ENTRY).stem().string();

struct KeypadCase
{
    const char *name;
    const char *locale;
    const char *keypadKey; // the keysym between 1 and 5 of 1?5 KP_Add 1 KP_Enter
    const char *display;
};

class KeypadUnderSway : public ::testing::TestWithParam<KeypadCase>
{
protected:
    static void SetUpTestSuite()
    {
        sway = std::make_unique<SwaySession>();
        locales = std::make_unique<GeneratedLocales>(
            std::vector<std::string> {"pt_BR.UTF-8", "en_US.UTF-8", "ps_AF.UTF-8"});
    }
    static void TearDownTestSuite()
    {
        locales.reset();
        sway.reset();
    }

    void SetUp() override
    {
        if (!locales->missing().empty())
            GTEST_SKIP() << locales->missing();
        auto environment = sway->clientEnvironment();
        environment.merge(locales->environment());
        environment["QT_QPA_PLATFORM"] = "wayland";
        environment["LC_ALL"] = GetParam().locale;
        // Qt's Wayland plugins leave libwayland's proxies to the end of the process, where
        // LeakSanitizer finds them with no owner; the program's code is leak-checked elsewhere.
        environment["ASAN_OPTIONS"] = "detect_leaks=0";
        calculator =
            std::make_unique<ChildProcess>(std::vector<std::string> {CALCULADORA},
                                           ChildProcess::Options {.environment = environment});
        ASSERT_TRUE(WaitUntil([&] {
            return sway->run({"swaymsg", "-t", "get_tree"}).find("\"" + appId + "\"")
                != std::string::npos;
        })) << "the program's toplevel did not come up";
    }

    void TearDown() override
    {
        EXPECT_TRUE(WaitUntil([&] {
            sway->run({"swaymsg", "[app_id=\"" + appId + "\"] kill"});
            return calculator->waitForExit(1s).has_value();
        }));
    }

    // The display's text, copied as a user copies it and read from the compositor's clipboard.
    std::string copiedDisplay(const std::string &expected)
    {
        std::string copied;
        WaitUntil(
            [&] {
                sway->run({"wtype", "-s", "300", "-M", "ctrl", "a", "c", "-m", "ctrl"});
                copied = sway->run({"wl-paste", "--no-newline"});
                return copied == expected;
            },
            20s);
        return copied;
    }

    static std::unique_ptr<SwaySession> sway;
    static std::unique_ptr<GeneratedLocales> locales;
    std::unique_ptr<ChildProcess> calculator;
};

std::unique_ptr<SwaySession> KeypadUnderSway::sway;
std::unique_ptr<GeneratedLocales> KeypadUnderSway::locales;

TEST_P(KeypadUnderSway, DecimalKeyTypesTheSeparator)
{
    // One wtype call for the whole sequence, each key 300 ms apart, so that no key is lost to a
    // keyboard that has just come.
    sway->run({"wtype", "-s", "300", "-k", "KP_1", "-k", GetParam().keypadKey, "-k", "KP_5", "-k",
               "KP_Add", "-k", "KP_1", "-k", "KP_Enter"});
    EXPECT_EQ(copiedDisplay(GetParam().display), GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, KeypadUnderSway,
    ::testing::Values(KeypadCase {"BrazilianDecimal", "pt_BR.UTF-8", "KP_Decimal", "2,5"},
                      KeypadCase {"AmericanDecimal", "en_US.UTF-8", "KP_Decimal", "2.5"},
                      KeypadCase {"PashtoDecimal", "ps_AF.UTF-8", "KP_Decimal", "2\u066B5"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
