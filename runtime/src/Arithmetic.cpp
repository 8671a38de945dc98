// SPDX-License-Identifier: MIT
#include "runtime/Arithmetic.h"
#include "runtime/Failures.h"

#include <type_traits>

#include "Extended.h"

namespace runtime {

namespace {

using detail::Extended;

// Evaluates one arithmetic operation on two operand texts, giving a Currency or a typed failure.
// TryEvaluate trims and parses the operands in order, then passes their counts of ten-thousandths
// to Combine, which computes in Extended and rounds back to a count. Evaluate takes the same path
// but throws the failure it finds in the result.
constexpr Extended kCountsPerUnit = 10000;

// Both operands are scaled by 10000, so a product carries the scale twice and a quotient not at
// all. 1.5 * 2 is 15000 * 20000 / 10000 = 30000; 1 / 4 is 10000 / 40000 * 10000 = 2500. Each step
// rounds, so reordering them can change the last digit.
Extended Apply(Operator op, Extended a, Extended b) noexcept
{
    switch (op) {
    case Operator::subtract:
        return a - b;
    case Operator::add:
        return a + b;
    case Operator::multiply:
        return (a * b) / kCountsPerUnit;
    case Operator::divide:
        return (a / b) * kCountsPerUnit;
    }
    return a - b; // unreachable: every operator is handled above
}

} // namespace

ArithmeticResult Combine(Operator op, Currency a, Currency b) noexcept
{
    // Tested on the counts first: an infinity or NaN from the division would fail RoundToCount and
    // be reported as invalidOp in both cases.
    if (op == Operator::divide && b.count == 0)
        return {Currency {},
                a.count == 0 ? ArithmeticError::invalidOp : ArithmeticError::zeroDivide};
    // Must live until RoundToCount has returned, since both the steps and the final store depend
    // on the mode.
    const detail::ExtendedModeGuard mode;
    const auto count = detail::RoundToCount(
        Apply(op, static_cast<Extended>(a.count), static_cast<Extended>(b.count)));
    if (!count)
        return {Currency {}, ArithmeticError::invalidOp};
    return {Currency {*count}, ArithmeticError::none};
}

Evaluation TryEvaluate(std::string_view firstOperand, Operator op, std::string_view secondOperand,
                       const FormatSettings &format)
{
    const std::string_view firstText = TrimBlanks(firstOperand);
    const ConvertResult a = ParseCurrency(firstText, format);
    // The second operand is not parsed after this, so when both are bad the first is reported,
    // quoted without its blanks.
    if (a.error != ConvertError::none)
        return EConvertError::forText(firstText);
    const std::string_view secondText = TrimBlanks(secondOperand);
    const ConvertResult b = ParseCurrency(secondText, format);
    if (b.error != ConvertError::none)
        return EConvertError::forText(secondText);
    const ArithmeticResult result = Combine(op, a.value, b.value);
    switch (result.error) {
    case ArithmeticError::none:
        return result.value;
    case ArithmeticError::zeroDivide:
        return EZeroDivide();
    case ArithmeticError::invalidOp:
        break;
    }
    return EInvalidOp();
}

Currency Evaluate(std::string_view firstOperand, Operator op, std::string_view secondOperand,
                  const FormatSettings &format)
{
    return std::visit(
        [](const auto &outcome) -> Currency {
            // Thrown by its concrete type, so a handler can catch one kind of failure.
            if constexpr (std::is_same_v<std::decay_t<decltype(outcome)>, Currency>)
                return outcome;
            else
                throw outcome;
        },
        TryEvaluate(firstOperand, op, secondOperand, format));
}

} // namespace runtime
