// SPDX-License-Identifier: MIT
#include "calculator-oracle/CalculatorOracle.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <QList>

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

// Whether c may turn the direction of the words around it: a letter of a script written from
// right to left, or a direction control.
bool TurnsDirection(char32_t c)
{
    const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    return in(0x0590, 0x08FF) || in(0xFB1D, 0xFDFF) || in(0xFE70, 0xFEFE) || in(0x10800, 0x10FFF)
        || in(0x1E800, 0x1EFFF) || c == 0x061C || c == 0x200F || in(0x202A, 0x202E)
        || in(0x2066, 0x2069);
}

// An operand as a message quotes it: between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE
// when it could turn the words around it, with as many more of each as it closes unopened or
// leaves open.
QString Quoted(const QString &text)
{
    const QList<uint> characters = text.toUcs4();
    if (std::none_of(characters.begin(), characters.end(),
                     [](uint c) { return TurnsDirection(char32_t(c)); }))
        return text;
    int depth = 0;
    int lowest = 0;
    for (const uint c : characters) {
        if (c >= 0x2066 && c <= 0x2068)
            ++depth;
        else if (c == 0x2069)
            lowest = std::min(lowest, --depth);
    }
    const int unopened = -lowest;
    const int open = depth + unopened;
    return QString(1 + unopened, QChar(0x2068)) + text + QString(1 + open, QChar(0x2069));
}

Dialog ConvertFailure(std::string_view trimmed)
{
    return ErrorBox(QLatin1Char('\'') + Quoted(FromUtf8(trimmed))
                        + QStringLiteral("' is not a valid floating point value."),
                    "EConvertError");
}

// A typed character as the handlers see it: full-width forms and the decimal digits of every
// script as the ASCII they stand for.
QString AsAscii(QStringView typed)
{
    QList<uint> characters = typed.toUcs4();
    for (uint &c : characters) {
        if (c >= 0xFF01 && c <= 0xFF5E)
            c -= 0xFEE0;
        else if (c == 0x3000)
            c = ' ';
        else if (c >= 0x80 && QChar::category(c) == QChar::Number_DecimalDigit)
            c = uint('0' + QChar::digitValue(c));
    }
    QString result;
    for (const uint c : characters) {
        const auto character = char32_t(c);
        result += QString::fromUcs4(&character, 1);
    }
    return result;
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
                                  QStringView key, std::optional<Caret> caret) const
{
    const QString ascii = AsAscii(key);
    const QStringView typed = ascii;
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
    // The display's filter lets digits, the comma, the locale's separator and Backspace through
    // to the edit box.
    if (IsDigit(typed) || typed == u"," || typed == FromUtf8(m_format.separator())) {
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
