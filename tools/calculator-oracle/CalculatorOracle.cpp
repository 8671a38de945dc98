// SPDX-License-Identifier: MIT
#include "calculator-oracle/CalculatorOracle.h"

#include <string_view>
#include <utility>

#include "runtime/Arithmetic.h"
#include "runtime/Currency.h"

namespace calcoracle {

namespace {

const QString kClearedWarning = QStringLiteral("Você Selecionou o botao de limpar Calculadora!");
const QString kOperators = QStringLiteral("-+*/"); // in the order of their codes

// The code of the operation that a caption or a typed character selects, or -1.
int OperationOf(QStringView text)
{
    return text.size() == 1 ? int(kOperators.indexOf(text.front())) : -1;
}

bool IsDigit(QStringView text)
{
    return text.size() == 1 && text.front() >= u'0' && text.front() <= u'9';
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Dialog ErrorBox(const QString &message, const char *type)
{
    return {Dialog::Kind::error, message, QString::fromLatin1(type)};
}

Dialog ConvertFailure(std::string_view trimmed)
{
    return ErrorBox(QLatin1Char('\'') + FromUtf8(trimmed)
                        + QStringLiteral("' is not a valid floating point value."),
                    "EConvertError");
}

Dialog ArithmeticFailure(runtime::ArithmeticError error)
{
    if (error == runtime::ArithmeticError::zeroDivide)
        return ErrorBox(QStringLiteral("Floating point division by zero."), "EZeroDivide");
    return ErrorBox(QStringLiteral("Invalid floating point operation."), "EInvalidOp");
}

// The display after text is typed at the caret, over the selection.
QString TypedAt(QString display, const Caret &caret, QStringView text)
{
    if (caret.selectionLength > 0)
        return display.replace(caret.selectionStart, caret.selectionLength, text.toString());
    return display.insert(caret.position, text);
}

} // namespace

CalculatorOracle::CalculatorOracle(runtime::FormatSettings format) : m_format(std::move(format)) { }

Expectation CalculatorOracle::click(const CalculatorState &before, QStringView caption) const
{
    if (IsDigit(caption)) {
        Expectation expected = nothing(before);
        expected.state.display += caption;
        return expected;
    }
    if (const int operation = OperationOf(caption); operation >= 0)
        return selectOperation(before, operation);
    if (caption == u"=")
        return equals(before);
    if (caption == u"C")
        return clear(before);
    return nothing(before);
}

Expectation CalculatorOracle::key(const CalculatorState &before, const Focus &focus,
                                  QStringView typed, std::optional<Caret> caret) const
{
    // The window's key-down handler sees Escape first, wherever the focus is.
    if (typed == u"\x1b")
        return clear(before);
    // A focused button takes Enter before the window sees it, and Space is its own click.
    if (focus.holder == Focus::Holder::button && (typed == u"\r" || typed == u" "))
        return click(before, focus.caption);
    // The window's character handler comes next: Enter is "=", an operator selects itself and
    // goes on to a control that discards it.
    if (typed == u"\r")
        return equals(before);
    if (const int operation = OperationOf(typed); operation >= 0)
        return selectOperation(before, operation);
    if (focus.holder != Focus::Holder::display)
        return nothing(before);
    // The display's filter lets digits, the comma and Backspace through to the edit box.
    if (IsDigit(typed) || typed == u",") {
        if (!caret)
            return displayEdit(before, std::nullopt);
        return displayEdit(before, TypedAt(before.display, *caret, typed));
    }
    if (typed == u"\b" || typed == u"\x7f") {
        Expectation expected = nothing(before);
        expected.display = Expectation::Display::notLonger;
        return expected;
    }
    return nothing(before);
}

Expectation CalculatorOracle::displayEdit(const CalculatorState &before,
                                          std::optional<QString> text) const
{
    Expectation expected = nothing(before);
    if (text)
        expected.state.display = std::move(*text);
    else
        expected.display = Expectation::Display::edited;
    return expected;
}

Expectation CalculatorOracle::nothing(const CalculatorState &before) const
{
    Expectation expected;
    expected.state = before;
    return expected;
}

Expectation CalculatorOracle::selectOperation(const CalculatorState &before, int operation) const
{
    return nothing({operation, before.display, QString()});
}

Expectation CalculatorOracle::clear(const CalculatorState &) const
{
    return nothing({kCleared, QString(), QString()});
}

// "=" converts the first operand before the display, so a bad first operand is the one named;
// a failure changes nothing and only reports.
Expectation CalculatorOracle::equals(const CalculatorState &before) const
{
    Expectation expected = nothing(before);
    if (before.operation == kCleared) {
        expected.dialog = Dialog {Dialog::Kind::warning, kClearedWarning, QString()};
        return expected;
    }
    const std::string first = before.firstOperand.toStdString();
    const std::string second = before.display.toStdString();
    const std::string_view a = runtime::TrimBlanks(first);
    const std::string_view b = runtime::TrimBlanks(second);
    const runtime::ConvertResult left = runtime::ParseCurrency(a, m_format);
    if (left.error != runtime::ConvertError::none) {
        expected.dialog = ConvertFailure(a);
        return expected;
    }
    const runtime::ConvertResult right = runtime::ParseCurrency(b, m_format);
    if (right.error != runtime::ConvertError::none) {
        expected.dialog = ConvertFailure(b);
        return expected;
    }
    const runtime::ArithmeticResult result =
        runtime::Combine(runtime::Operator(before.operation), left.value, right.value);
    if (result.error != runtime::ArithmeticError::none)
        expected.dialog = ArithmeticFailure(result.error);
    else
        expected.state.display = FromUtf8(runtime::CurrencyToText(result.value, m_format));
    return expected;
}

} // namespace calcoracle
