// SPDX-License-Identifier: MIT
// The real calculadora on a real X server, under the locales users have: the separator keys
// they press reach the display as the locale reads them, and a pasted text cannot turn the
// words of the error box around it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GeneratedLocales.h"
#include "RunningCalculadora.h"
#include "XSession.h"
#include "XvfbServer.h"

namespace {

class LocaleInput : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<XvfbServer>();
        locales = std::make_unique<GeneratedLocales>(
            std::vector<std::string> {"pt_BR.UTF-8", "en_US.UTF-8", "ps_AF.UTF-8"});
    }
    static void TearDownTestSuite()
    {
        locales.reset();
        server.reset();
    }

    void SetUp() override
    {
        if (!locales->missing().empty())
            GTEST_SKIP() << locales->missing();
        x = std::make_unique<XSession>(server->displayName());
    }

    void TearDown() override
    {
        if (calculator && calculator->running()) {
            EXPECT_EQ(calculator->closeAndWait(), 0);
        }
    }

    void start(const char *locale)
    {
        ChildProcess::EnvironmentChanges environment = locales->environment();
        environment["LC_ALL"] = locale;
        calculator = std::make_unique<RunningCalculadora>(*x, server->displayName(), environment);
    }

    static std::unique_ptr<XvfbServer> server;
    static std::unique_ptr<GeneratedLocales> locales;
    std::unique_ptr<XSession> x;
    std::unique_ptr<RunningCalculadora> calculator;
};

std::unique_ptr<XvfbServer> LocaleInput::server;
std::unique_ptr<GeneratedLocales> LocaleInput::locales;

struct SeparatorKeyCase
{
    const char *name;
    const char *locale;
    const char *keysym; // pressed between 1 and 5 of 1?5 * 2 Enter
    const char *display;
    const char *error = ""; // the box that "=" opens instead
};

class SeparatorKey : public LocaleInput, public ::testing::WithParamInterface<SeparatorKeyCase>
{
};

// The separator of every locale reaches the display as the comma does in pt_BR; the comma is let
// through everywhere, so that a comma locale sees nothing change.
TEST_P(SeparatorKey, TypesWhatTheLocaleReads)
{
    const SeparatorKeyCase &c = GetParam();
    start(c.locale);
    x->type("1");
    x->key(c.keysym);
    x->type("5*2");
    x->key("Return");
    if (*c.error == '\0') {
        EXPECT_EQ(calculator->display(), c.display);
        return;
    }
    ASSERT_TRUE(calculator->waitForDialog());
    EXPECT_EQ(calculator->dialogText(), c.error);
    x->key("Return");
    EXPECT_TRUE(calculator->waitForNoDialog());
    EXPECT_EQ(calculator->display(), c.display);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SeparatorKey,
    ::testing::Values(SeparatorKeyCase {"BrazilianComma", "pt_BR.UTF-8", "comma", "3"},
                      SeparatorKeyCase {"BrazilianKeypad", "pt_BR.UTF-8", "KP_Decimal", "3"},
                      SeparatorKeyCase {"BrazilianFullStop", "pt_BR.UTF-8", "period", "30"},
                      SeparatorKeyCase {"AmericanFullStop", "en_US.UTF-8", "period", "3"},
                      SeparatorKeyCase {"AmericanKeypad", "en_US.UTF-8", "KP_Decimal", "3"},
                      SeparatorKeyCase {"AmericanComma", "en_US.UTF-8", "comma", "2",
                                        "'1,5' is not a valid floating point value."},
                      SeparatorKeyCase {"PashtoKeypad", "ps_AF.UTF-8", "KP_Decimal", "3"},
                      SeparatorKeyCase {"CFullStop", "C.UTF-8", "period", "3"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A pasted operand holding a right-to-left override is quoted between isolates in the box, so
// that the override ends with it; the display shows it as it holds it.
TEST_F(LocaleInput, APastedOverrideStaysInsideItsQuotes)
{
    start("pt_BR.UTF-8");
    x->type("0+");
    const std::string pasted = "\u202E5,21";
    x->offerClipboard(pasted);
    x->key("v", "Control_L");
    EXPECT_EQ(calculator->display(), pasted);
    x->key("Return");
    ASSERT_TRUE(calculator->waitForDialog());
    EXPECT_EQ(calculator->dialogText(),
              "'\u2068" + pasted + "\u2069' is not a valid floating point value.");
    x->key("Return");
    EXPECT_TRUE(calculator->waitForNoDialog());
}

} // namespace
