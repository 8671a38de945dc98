// SPDX-License-Identifier: MIT
#include "TransitionCheck.h"

#include <string_view>
#include <utility>

#include "JsonLine.h"
#include "runtime/Arithmetic.h"
#include "runtime/Currency.h"

namespace calcsoak {

using calcscript::Outcome;

namespace {

// Predicts what an action must do to the calculator and compares that with what it did. The call
// operator first tests rules that need no prediction, then strips old dialogs from the previous
// state and asks expect for the due outcome. That function turns clicks, characters and keys into
// a button caption where it can and leaves the result to click or equals, which copy the state
// before and change what the action affects. Where the focus is on neither a known button nor the
// display, some keys get no prediction. The value 4 follows the operator codes 0 to 3.
constexpr int cleared = 4;
// Compared character for character with the warning shown, so the unaccented "botao" has to stay.
const QString clearedWarning = QStringLiteral("Você Selecionou o botao de limpar Calculadora!");

// The codes are later cast to runtime::Operator, so they must keep that enumeration's values. The
// whole text is looked up: "+" gives 1, while "+-" or an empty text gives nothing.
std::optional<int> OperatorCode(const QString &caption)
{
    static const QHash<QString, int> codes = {{QStringLiteral("-"), 0},
                                              {QStringLiteral("+"), 1},
                                              {QStringLiteral("*"), 2},
                                              {QStringLiteral("/"), 3}};
    const auto found = codes.constFind(caption);
    if (found == codes.cend())
        return std::nullopt;
    return *found;
}

// Accepts ASCII digits alone; a digit of another script counts as an ordinary character, which the
// display is expected to refuse.
bool IsDigit(const QString &text)
{
    return text.size() == 1 && text.front() >= u'0' && text.front() <= u'9';
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Outcome::Failure ConvertFailure(std::string_view trimmed)
{
    return {QLatin1Char('\'') + FromUtf8(trimmed)
                + QStringLiteral("' is not a valid floating point value."),
            QStringLiteral("EConvertError")};
}

// Call this with a real error: whatever is not zeroDivide, none included, comes out as EInvalidOp.
Outcome::Failure ArithmeticFailure(runtime::ArithmeticError error)
{
    if (error == runtime::ArithmeticError::zeroDivide)
        return {QStringLiteral("Floating point division by zero."), QStringLiteral("EZeroDivide")};
    return {QStringLiteral("Invalid floating point operation."), QStringLiteral("EInvalidOp")};
}

// A text as JSON writes it, control characters escaped; at most 80 characters of it.
std::string Quoted(const QString &text)
{
    std::string quoted;
    calcscript::AppendJsonString(quoted, QStringView(text).left(80));
    return quoted;
}

std::string Describe(const std::optional<Outcome::Failure> &failure)
{
    if (!failure)
        return "no error";
    return failure->type.toStdString() + " " + Quoted(failure->message);
}

std::string Describe(const std::optional<QString> &warning)
{
    return warning ? "warning " + Quoted(*warning) : "no warning";
}

// Two absent failures are equal. Once both sides agree on having a value, testing a is enough
// before dereferencing both.
bool SameFailure(const std::optional<Outcome::Failure> &a, const std::optional<Outcome::Failure> &b)
{
    return a.has_value() == b.has_value()
        && (!a || (a->message == b->message && a->type == b->type));
}

} // namespace

// The outcome due after an action. With displayEdited set, state.display still holds the old text
// and must not be compared, because the caret position is not part of an Outcome.
struct TransitionCheck::Expected
{
    Outcome state;              // focus is not compared
    bool displayEdited = false; // a key edited the display where the caret stands
};

TransitionCheck::TransitionCheck(QHash<QString, QString> captionOf, runtime::FormatSettings format)
    : m_captionOf(std::move(captionOf)), m_format(std::move(format))
{
}

// Turns the focused object's name into a caption, since click decides by caption. The result is
// empty both when nothing has the focus and when the focused object is not a known button, such as
// the display.
std::optional<QString> TransitionCheck::focusedCaption(const Outcome &before) const
{
    if (!before.focus)
        return std::nullopt;
    const auto found = m_captionOf.constFind(*before.focus);
    if (found == m_captionOf.cend())
        return std::nullopt;
    return *found;
}

// Works out "=" from the state before. The first operand is converted before the display, so when
// both are bad the error names the first. Any error or warning leaves the rest of the state as it
// was. Success replaces the display alone, so a second "=" reuses the operation and first operand:
// 10 - 3 gives 7, and then 10 - 7 gives 3.
TransitionCheck::Expected TransitionCheck::equals(const Outcome &before) const
{
    Expected expected {before};
    if (before.operation == cleared) {
        expected.state.warning = clearedWarning;
        return expected;
    }
    const std::string first = before.firstOperand.toStdString();
    const std::string second = before.display.toStdString();
    // These are views into first and second, so both strings must outlive them.
    const std::string_view a = runtime::TrimBlanks(first);
    const std::string_view b = runtime::TrimBlanks(second);
    const runtime::ConvertResult left = runtime::ParseCurrency(a, m_format);
    if (left.error != runtime::ConvertError::none) {
        expected.state.failure = ConvertFailure(a);
        return expected;
    }
    const runtime::ConvertResult right = runtime::ParseCurrency(b, m_format);
    if (right.error != runtime::ConvertError::none) {
        expected.state.failure = ConvertFailure(b);
        return expected;
    }
    const runtime::ArithmeticResult result =
        runtime::Combine(runtime::Operator(before.operation), left.value, right.value);
    if (result.error != runtime::ArithmeticError::none)
        expected.state.failure = ArithmeticFailure(result.error);
    else
        expected.state.display = FromUtf8(runtime::CurrencyToText(result.value, m_format));
    return expected;
}

// A digit goes to the end of the display, not to the caret: "12" and "3" give "123". An operator
// moves the display into the first operand, so "12" and "+" give operation 1, first operand "12"
// and an empty display, without computing anything pending. An unknown caption changes nothing.
TransitionCheck::Expected TransitionCheck::click(const Outcome &before,
                                                 const QString &caption) const
{
    Expected expected {before};
    if (IsDigit(caption)) {
        expected.state.display += caption;
    } else if (const std::optional<int> code = OperatorCode(caption)) {
        expected.state.operation = *code;
        expected.state.firstOperand = before.display;
        expected.state.display.clear();
    } else if (caption == u"=") {
        return equals(before);
    } else if (caption == u"C") {
        expected.state.operation = cleared;
        expected.state.firstOperand.clear();
        expected.state.display.clear();
    }
    return expected;
}

// An empty result means that no outcome can be predicted; an Expected holding the unchanged state
// is a firm demand that nothing happens. Keep the two apart when adding an action.
std::optional<TransitionCheck::Expected>
TransitionCheck::expect(const Outcome &before, const calcscript::Action &action) const
{
    const std::optional<QString> button = focusedCaption(before);
    // An unset focus compares unequal to the name, so this is then false.
    const bool inDisplay = before.focus == QStringLiteral("EDisplay");
    if (const auto *click = std::get_if<calcscript::Click>(&action)) {
        if (click->target == u"display")
            return Expected {before};
        // The local variable click hides the member function here, hence the explicit this.
        return this->click(before, click->target);
    }
    if (const auto *paste = std::get_if<calcscript::Paste>(&action)) {
        Expected expected {before};
        // A paste replaces the whole display wherever the focus is, and unfiltered: a text that is
        // no number is accepted here and fails at "=".
        expected.state.display = paste->text;
        return expected;
    }
    if (const auto *type = std::get_if<calcscript::Type>(&action)) {
        // The window sees an operator first, whatever holds the focus.
        if (OperatorCode(type->text))
            return click(before, type->text);
        if (type->text == u" " && button) // Space clicks a focused button
            return click(before, *button);
        const bool passesFilter = IsDigit(type->text) || type->text == u",";
        if (passesFilter && inDisplay)
            return Expected {before, true};
        // With a known focus, the remaining characters must do nothing: a letter or "." in the
        // display, or a digit typed on a button.
        if (button || inDisplay)
            return Expected {before};
        return std::nullopt;
    }
    const calcscript::KeyName key = std::get<calcscript::Press>(action).key;
    switch (key) {
    case calcscript::KeyName::escape:
        return click(before, QStringLiteral("C"));
    case calcscript::KeyName::enter:
    // Both keys click a focused button. In the display they differ: Enter acts as "=", while Space
    // is filtered out.
    case calcscript::KeyName::space:
        if (button)
            return click(before, *button);
        if (key == calcscript::KeyName::enter && inDisplay)
            return equals(before);
        return inDisplay ? std::optional(Expected {before}) : std::nullopt;
    case calcscript::KeyName::backspace:
        if (inDisplay)
            return Expected {before, true};
        return button ? std::optional(Expected {before}) : std::nullopt;
    case calcscript::KeyName::tab:
        return Expected {before};
    }
    return std::nullopt;
}

std::optional<std::string> TransitionCheck::operator()(const Outcome &before,
                                                       const calcscript::Action &action,
                                                       const Outcome &after) const
{
    if (after.operation < 0 || after.operation > cleared)
        return "the operation is " + std::to_string(after.operation);
    const bool unchanged = after.display == before.display && after.operation == before.operation
        && after.firstOperand == before.firstOperand;
    // These tests come before the prediction so that they also cover actions for which expect
    // returns nothing.
    if (after.warning && (before.operation != cleared || !unchanged))
        return "a warning outside the cleared state, or one that changed the state";
    if (after.failure && !unchanged)
        return "a failed \"=\" changed the state (" + Describe(after.failure) + ")";

    Outcome settled = before; // the dialogs of the action before are over
    // Expectations start as copies of this state, so a dialog left in it would be demanded of the
    // next action as well.
    settled.warning.reset();
    settled.failure.reset();
    const std::optional<Expected> expected = expect(settled, action);
    if (!expected) // nothing holds the focus: the invariants above are all there is
        return std::nullopt;
    const Outcome &want = expected->state;
    if (after.warning != want.warning)
        return Describe(after.warning) + " where " + Describe(want.warning) + " was due";
    if (!SameFailure(after.failure, want.failure))
        return Describe(after.failure) + " where " + Describe(want.failure) + " was due";
    if (after.operation != want.operation || after.firstOperand != want.firstOperand)
        return "the operation or the first operand is not the one due";
    // For an edit at the caret any display text passes, but the dialogs, operation and first
    // operand have already been compared.
    if (!expected->displayEdited && after.display != want.display)
        return "the display is not the one due, " + Quoted(want.display);
    return std::nullopt;
}

} // namespace calcsoak
