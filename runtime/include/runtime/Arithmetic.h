// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "runtime/Currency.h"
#include "runtime/Failures.h"

namespace runtime {

enum class Operator : std::uint8_t { subtract = 0, add = 1, multiply = 2, divide = 3 };

enum class ArithmeticError : std::uint8_t {
    none,
    zeroDivide, // a non-zero count divided by zero
    invalidOp,  // zero divided by zero, or a rounded result outside the signed 64-bit range
};

struct ArithmeticResult
{
    Currency value;
    ArithmeticError error = ArithmeticError::none;
};

// Combines two counts in the 64-bit-significand binary format, each step rounded to nearest,
// ties to even, then rounds to an integer count, ties to even:
//   subtract a - b, add a + b, multiply (a * b) / 10000, divide (a / b) * 10000.
// Does not throw and leaves the caller's floating-point environment as it found it.
ArithmeticResult Combine(Operator op, Currency a, Currency b) noexcept;

// Evaluates an operation on two texts: trims both, converts the first operand and then the
// second (so a bad first operand is the one named), and combines them.
using Evaluation = std::variant<Currency, EConvertError, EZeroDivide, EInvalidOp>;
Evaluation TryEvaluate(std::string_view firstOperand, Operator op, std::string_view secondOperand,
                       const FormatSettings &format);

// TryEvaluate, throwing the failure.
Currency Evaluate(std::string_view firstOperand, Operator op, std::string_view secondOperand,
                  const FormatSettings &format);

} // namespace runtime
