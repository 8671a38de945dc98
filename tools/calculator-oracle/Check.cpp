// SPDX-License-Identifier: MIT
#include "calculator-oracle/CalculatorOracle.h"

namespace calcoracle {

namespace {

// A text in quotes with control characters escaped, at most 80 characters of it.
std::string Quoted(const QString &text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : QStringView(text).left(80)) {
        if (c.unicode() < 0x20 || c == u'"' || c == u'\\')
            quoted += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    if (text.size() > 80)
        quoted += QStringLiteral("...");
    return (quoted + u'"').toStdString();
}

std::string Describe(const std::optional<Dialog> &dialog)
{
    if (!dialog)
        return "no dialog";
    if (dialog->kind == Dialog::Kind::warning)
        return "a warning " + Quoted(dialog->text);
    return "an error box " + dialog->failureType.toStdString() + " " + Quoted(dialog->text);
}

// Gives the list the optional form that Expectation holds, so the two compare directly. Entries
// past the first would be lost, which is why check rejects longer lists before calling this.
std::optional<Dialog> OnlyDialog(const std::vector<Dialog> &dialogs)
{
    if (dialogs.empty())
        return std::nullopt;
    return dialogs.front();
}

std::optional<std::string> CheckDisplay(const Expectation &expected, const QString &display)
{
    const QString &due = expected.state.display;
    switch (expected.display) {
    case Expectation::Display::exact:
        if (display != due)
            return "the display is " + Quoted(display) + " where " + Quoted(due) + " was due";
        break;
    // Here due is the display before the key. From "123", both "12" and an unchanged "123" pass,
    // while "1234" is reported; the characters themselves are not compared.
    case Expectation::Display::notLonger:
        if (display.size() > due.size())
            return "a key that deletes made the display " + Quoted(display);
        break;
    // The resulting text is not known in advance, so any display passes; check has already
    // compared the dialogs, operation and first operand.
    case Expectation::Display::edited:
        break;
    }
    return std::nullopt;
}

} // namespace

// Stops at the first mismatch, so a violation names one difference even where several exist. The
// display comes last, as the only part whose comparison can be loosened by the expectation.
std::optional<std::string> CalculatorOracle::check(const Expectation &expected,
                                                   const CalculatorState &after,
                                                   const std::vector<Dialog> &dialogs)
{
    const CalculatorState &due = expected.state;
    if (dialogs.size() > 1)
        return std::to_string(dialogs.size()) + " dialogs, the first " + Describe(dialogs[0]);
    if (OnlyDialog(dialogs) != expected.dialog)
        return Describe(OnlyDialog(dialogs)) + " where " + Describe(expected.dialog) + " was due";
    if (after.operation != due.operation)
        return "the operation is " + std::to_string(after.operation) + " where "
            + std::to_string(due.operation) + " was due";
    if (after.firstOperand != due.firstOperand)
        return "the first operand is " + Quoted(after.firstOperand) + " where "
            + Quoted(due.firstOperand) + " was due";
    return CheckDisplay(expected, after.display);
}

// Serves actions with no known expectation, so it tests only rules that hold whatever the action
// was.
std::optional<std::string> CalculatorOracle::checkInvariants(const CalculatorState &before,
                                                             const CalculatorState &after,
                                                             const std::vector<Dialog> &dialogs)
{
    if (after.operation < 0 || after.operation > kCleared)
        return "the operation is " + std::to_string(after.operation);
    if (dialogs.size() > 1)
        return std::to_string(dialogs.size()) + " dialogs, the first " + Describe(dialogs[0]);
    // With no dialog, any change of state is accepted, since what the action should have done is
    // unknown.
    if (dialogs.empty())
        return std::nullopt;
    // A dialog only reports: neither the warning nor a failed "=" may alter the operation, first
    // operand or display.
    if (!(after == before))
        return Describe(dialogs[0]) + " and a change of the state";
    // The states are equal by this point, so testing before also covers after.
    if (dialogs[0].kind == Dialog::Kind::warning && before.operation != kCleared)
        return Describe(dialogs[0]) + " outside the cleared state";
    return std::nullopt;
}

} // namespace calcoracle
