// SPDX-License-Identifier: MIT
#include "calculator-oracle/CalculatorOracle.h"

#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <QList>

#include "runtime/Arithmetic.h"
#include "runtime/Currency.h"
#include "runtime/Failures.h"
#include "toolkit/Application.h"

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

// The error box of a failure, as the application's report shows it.
Dialog ErrorBox(const runtime::Exception &failure)
{
    return {Dialog::Kind::error, toolkit::Application::withFullStop(FromUtf8(failure.message())),
            FromUtf8(failure.typeName())};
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

// "=" evaluates as the runtime does (its conversions, arithmetic and failures are the runtime's
// rules, pinned by its own tests); a failure changes nothing and only reports.
Expectation CalculatorOracle::equals(const CalculatorState &before) const
{
    Expectation expected = nothing(before);
    if (before.operation == kCleared) {
        expected.dialog = Dialog {Dialog::Kind::warning, kClearedWarning, QString()};
        return expected;
    }
    const runtime::Evaluation evaluation =
        runtime::TryEvaluate(before.firstOperand.toStdString(), runtime::Operator(before.operation),
                             before.display.toStdString(), m_format);
    if (const auto *result = std::get_if<runtime::Currency>(&evaluation)) {
        expected.state.display = FromUtf8(runtime::CurrencyToText(*result, m_format));
        return expected;
    }
    std::visit(
        [&](const auto &outcome) {
            if constexpr (std::is_base_of_v<runtime::Exception, std::decay_t<decltype(outcome)>>)
                expected.dialog = ErrorBox(outcome);
        },
        evaluation);
    return expected;
}

} // namespace calcoracle
