// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The conversions and the combination of the calculator, written again from their rules on the
// exact model of the 64-bit-significand format, to be compared with the runtime.
namespace reference {

// The count of ten-thousandths that text reads as, or nothing when it does not convert.
std::optional<std::int64_t> TextToCount(std::string_view text, std::string_view separator);

std::string CountToText(std::int64_t count, std::string_view separator);

// Removes the characters with codes 0 to 32 from both ends.
std::string_view Trim(std::string_view text);

enum class Outcome : std::uint8_t { value, convertError, zeroDivide, invalidOp };

struct Evaluation
{
    Outcome outcome = Outcome::value;
    std::int64_t count = 0; // when outcome is value
    std::string message;    // when it is a failure
};

// op: 0 subtract, 1 add, 2 multiply, 3 divide. Without texts: a and b are counts.
Evaluation Combine(int op, std::int64_t a, std::int64_t b);
Evaluation Evaluate(std::string_view first, int op, std::string_view second,
                    std::string_view separator);

} // namespace reference
