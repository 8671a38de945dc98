// SPDX-License-Identifier: MIT
// The oracle checked on its own against outcomes worked out by hand, so that a wrong reading of
// a rule cannot hide behind the window making the same mistake.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculator-oracle/CalculatorOracle.h"
#include "runtime/Failures.h"

namespace {

using calcoracle::CalculatorOracle;
using calcoracle::CalculatorState;
using calcoracle::Dialog;
using calcoracle::Expectation;
using calcoracle::Focus;

constexpr int kAdd = 1;
constexpr int kMultiply = 2;

const CalculatorOracle &Oracle()
{
    static const CalculatorOracle oracle(runtime::FormatSettings {","});
    return oracle;
}

// The display after clicking each character of captions from the start state, or the text of
// the dialog the last click raised.
std::string AfterClicks(const std::string &captions)
{
    CalculatorState state;
    std::optional<Dialog> dialog;
    for (const char caption : captions) {
        const Expectation expected = Oracle().click(state, QString(QLatin1Char(caption)));
        state = expected.state;
        dialog = expected.dialog;
    }
    return (dialog ? dialog->text : state.display).toStdString();
}

TEST(CalculatorOracle, ClicksGiveTheOutcomesOfTheRules)
{
    const std::string convertEmpty = "'' is not a valid floating point value.";
    const std::string warning = "Você Selecionou o botao de limpar Calculadora!";
    const struct
    {
        const char *clicks;
        std::string outcome;
    } cases[] = {
        {"5=", convertEmpty}, // the start state subtracts from an empty first operand
        {"2+3+4=", "7"},
        {"10-3=", "7"},
        {"10-3==", "3"},
        {"2+3=4", "54"},
        {"2+3=*4=", "20"},
        {"5++3=", convertEmpty},
        {"5+=", convertEmpty},
        {"C=", warning},
        {"C7=", warning},
        {"C7+2=", "9"},
        {"1/0=", std::string(runtime::kZeroDivideMessage) + "."},
        {"0/0=", "Invalid floating point operation."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AfterClicks(c.clicks), c.outcome) << c.clicks;
}

struct KeyCase
{
    const char *name;
    Focus focus;
    const char *typed;
    CalculatorState after;
    Expectation::Display display;
};

void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.name;
}

class CalculatorOracleKeys : public testing::TestWithParam<KeyCase>
{
};

// From 2 + pending and 3 in the display, with the caret before the 3.
TEST_P(CalculatorOracleKeys, RouteAsTheWindowRoutesThem)
{
    const KeyCase &c = GetParam();
    const CalculatorState before {kAdd, QStringLiteral("2"), QStringLiteral("3")};
    const Expectation expected =
        Oracle().key(before, c.focus, QString::fromUtf8(c.typed), calcoracle::Caret {0, -1, 0});
    EXPECT_EQ(expected.state, c.after);
    EXPECT_EQ(expected.display, c.display);
}

std::vector<KeyCase> KeyCases()
{
    const Focus display {Focus::Holder::display, {}};
    const Focus seven {Focus::Holder::button, QStringLiteral("7")};
    const Focus window {Focus::Holder::window, {}};
    const CalculatorState unchanged {kAdd, QStringLiteral("2"), QStringLiteral("3")};
    const CalculatorState cleared {calcoracle::kCleared, {}, {}};
    const auto exact = Expectation::Display::exact;
    return {
        {"EnterInTheDisplayIsEquals", display, "\r", {kAdd, QStringLiteral("2"), "5"}, exact},
        {"EnterOnAButtonClicksIt", seven, "\r", {kAdd, QStringLiteral("2"), "37"}, exact},
        {"EnterWithNoControlIsEquals", window, "\r", {kAdd, QStringLiteral("2"), "5"}, exact},
        {"SpaceOnAButtonClicksIt", seven, " ", {kAdd, QStringLiteral("2"), "37"}, exact},
        {"SpaceInTheDisplayIsFilteredOut", display, " ", unchanged, exact},
        {"EscapeOnAButtonClears", seven, "\x1b", cleared, exact},
        {"AnOperatorOnAButtonSelectsIt", seven, "*", {kMultiply, QStringLiteral("3"), {}}, exact},
        {"ADigitGoesToTheCaret", display, "5", {kAdd, QStringLiteral("2"), "53"}, exact},
        {"ADigitOnAButtonGoesNowhere", seven, "5", unchanged, exact},
        {"AFullStopIsFilteredOut", display, ".", unchanged, exact},
        {"BackspaceOnlyDeletes", display, "\b", unchanged, Expectation::Display::notLonger},
        {"DeleteOnlyDeletes", display, "\x7f", unchanged, Expectation::Display::notLonger},
        {"AnArrowChangesNothing", display, "", unchanged, exact},
    };
}

INSTANTIATE_TEST_SUITE_P(Keys, CalculatorOracleKeys, testing::ValuesIn(KeyCases()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(CalculatorOracle, CheckNamesWhatDiffersFromTheExpectation)
{
    const CalculatorState before {kAdd, QStringLiteral("2"), QStringLiteral("3")};
    const Expectation equals = Oracle().click(before, u"=");
    const CalculatorState shown {kAdd, QStringLiteral("2"), QStringLiteral("5")};
    EXPECT_EQ(CalculatorOracle::check(equals, shown, {}), std::nullopt);
    EXPECT_EQ(CalculatorOracle::check(equals, before, {}),
              "the display is \"3\" where \"5\" was due");
    const Dialog warning {Dialog::Kind::warning, QStringLiteral("x"), {}};
    EXPECT_EQ(CalculatorOracle::check(equals, shown, {warning}),
              "a warning \"x\" where no dialog was due");
    EXPECT_EQ(CalculatorOracle::checkInvariants(before, before, {warning}),
              "a warning \"x\" outside the cleared state");
    EXPECT_EQ(CalculatorOracle::checkInvariants(before, shown, {}), std::nullopt);
}

} // namespace
