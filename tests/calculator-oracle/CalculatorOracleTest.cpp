// SPDX-License-Identifier: MIT
// The oracle checked on its own against outcomes worked out by hand, so that a wrong reading of
// a rule cannot hide behind the window making the same mistake.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "CalculatorSequences.h"
#include "calculator-oracle/CalculatorOracle.h"

namespace {

using calcoracle::CalculatorOracle;
using calcoracle::CalculatorState;
using calcoracle::Dialog;
using calcoracle::Expectation;
using calcoracle::Focus;

// CalculatorState holds its operation as a plain int, so these stand for the operators in the
// states written out below.
constexpr int kAdd = 1;
constexpr int kMultiply = 2;

const CalculatorOracle &Oracle()
{
    // Built on first use and shared by the tests that need only the comma as separator. The
    // sequences bring their own separator and so build their own oracle.
    static const CalculatorOracle oracle(runtime::FormatSettings {","});
    return oracle;
}

class CalculatorOracleSequences : public testing::TestWithParam<sequences::Sequence>
{
};

// Buttons are clicked and other characters typed at the end of the display, as the window's
// test enters them.
TEST_P(CalculatorOracleSequences, EndInTheStateAndDialogOfTheTable)
{
    const sequences::Sequence &sequence = GetParam();
    const QString input = QString::fromUtf8(sequence.input);
    const CalculatorOracle oracle(runtime::FormatSettings {sequence.separator});
    const Focus display {Focus::Holder::display, {}};
    // The oracle keeps nothing between steps here: the state goes into each call and the expected
    // state that comes back is the input of the next one.
    CalculatorState state;
    std::vector<Dialog> dialogs;
    for (const QChar c : input) {
        const QString typed(c);
        // These characters are the button captions, and the same set decides in the window's test
        // what is clicked. The rest, such as the separator, go in as keys with the caret after the
        // last character, so they append as a button's digit does.
        const Expectation expected = QStringLiteral("0123456789+-*/=C").contains(c)
            ? oracle.click(state, typed)
            : oracle.key(state, display, typed, calcoracle::Caret {state.display.size(), -1, 0});
        // Only an exact expectation gives a display that the next step can start from. With a mere
        // bound on the length the rest of the sequence would run on a guess, so the test stops
        // here.
        ASSERT_EQ(expected.display, Expectation::Display::exact) << typed.toStdString();
        state = expected.state;
        if (expected.dialog)
            dialogs.push_back(*expected.dialog);
    }
    EXPECT_EQ(state.display, QString::fromUtf8(sequence.display));
    EXPECT_EQ(state.operation, int(sequence.operation));
    EXPECT_EQ(state.firstOperand, QString::fromUtf8(sequence.first));
    // A null dialogText means that the whole sequence must run without a dialog.
    if (!sequence.dialogText) {
        EXPECT_TRUE(dialogs.empty());
        return;
    }
    // A failed ASSERT leaves the test, which keeps dialogs[0] below from reading an empty vector.
    ASSERT_EQ(dialogs.size(), 1u);
    // The table uses the toolkit's kinds and the oracle has its own, so they are mapped before
    // comparing; a kind other than warning counts as an error.
    const auto kind = sequence.dialog == toolkit::DialogKind::warning ? Dialog::Kind::warning
                                                                      : Dialog::Kind::error;
    EXPECT_EQ(dialogs[0],
              (Dialog {kind, QString::fromUtf8(sequence.dialogText),
                       QString::fromUtf8(sequence.failureType)}));
}

// Backspace leaves the display to the edit box, which the oracle does not model.
std::vector<sequences::Sequence> SequencesWithoutBackspace()
{
    std::vector<sequences::Sequence> kept;
    for (const sequences::Sequence &sequence : sequences::kSequences) {
        // A single backspace drops the whole sequence, since its expectation would not be exact
        // and would stop the test above. The window's test still runs these rows.
        if (std::string_view(sequence.input).find('\b') == std::string_view::npos)
            kept.push_back(sequence);
    }
    return kept;
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Calculator, CalculatorOracleSequences,
                         testing::ValuesIn(SequencesWithoutBackspace()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

struct KeyCase
{
    const char *name;
    Focus focus;
    const char *typed;
    CalculatorState after;
    // Says whether the display in the expected state is binding or only a limit on its length.
    Expectation::Display display;
};

// googletest finds this by argument-dependent lookup; without it a failing row would be printed as
// the raw bytes of the struct.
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
    // The caret before the 3 tells the two ways of entering a digit apart: a typed 5 gives "53",
    // while the button 7 appends and gives "37".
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
    // Must stay equal to the state the test starts from, or the rows that expect no change would
    // fail.
    const CalculatorState unchanged {kAdd, QStringLiteral("2"), QStringLiteral("3")};
    const CalculatorState cleared {calcoracle::kCleared, {}, {}};
    const auto exact = Expectation::Display::exact;
    // Enter as equals works out 2 + 3 = 5 and keeps the addition and its first operand 2. The
    // operator row does not evaluate the pending sum: 3 replaces 2 as first operand and the
    // display empties. For Backspace and Delete the state stays the old one and the display may
    // only not grow. An arrow key brings no text, hence the empty string.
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
    // The expectation is 2 + 3 = 5, and the checks below hold it against a matching state, a stale
    // display and a dialog too many. A match gives nullopt, a difference gives its description.
    const Expectation equals = Oracle().click(before, u"=");
    const CalculatorState shown {kAdd, QStringLiteral("2"), QStringLiteral("5")};
    EXPECT_EQ(CalculatorOracle::check(equals, shown, {}), std::nullopt);
    EXPECT_EQ(CalculatorOracle::check(equals, before, {}),
              "the display is \"3\" where \"5\" was due");
    const Dialog warning {Dialog::Kind::warning, QStringLiteral("x"), {}};
    EXPECT_EQ(CalculatorOracle::check(equals, shown, {warning}),
              "a warning \"x\" where no dialog was due");
    // Addition is still selected in this state, so a warning breaks the invariant even though
    // nothing else changed. The invariants take no expectation, only the states before and after
    // and the dialogs.
    EXPECT_EQ(CalculatorOracle::checkInvariants(before, before, {warning}),
              "a warning \"x\" outside the cleared state");
    EXPECT_EQ(CalculatorOracle::checkInvariants(before, shown, {}), std::nullopt);
}

} // namespace
