// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

// Random operands and texts, reproducible from a seed, weighted towards the places where an
// implementation of the arithmetic goes wrong: range limits, ties, long digit runs, exponents
// at the limits of the format, and texts that are almost in the accepted form.
namespace reference {

class RandomCases
{
public:
    explicit RandomCases(std::uint64_t seed) : engine_(seed) { }

    // A count for an operand of the four operations.
    std::int64_t count();
    // Two counts for op (0 to 3), often chosen so that the result lies near a tie or a limit.
    std::pair<std::int64_t, std::int64_t> operands(int op);
    int op() { return static_cast<int>(below(4)); }

    // A text for TextToCurrency with the given separator.
    std::string text(std::string_view separator);
    // A text as the calculator's first operand or display may hold it: a text, or a count
    // written out, with blanks (codes 0 to 32) at the ends now and then.
    std::string operandText(std::string_view separator);

private:
    std::uint64_t below(std::uint64_t bound) { return engine_() % bound; }
    // A length or position below bound.
    std::size_t length(std::size_t bound) { return static_cast<std::size_t>(below(bound)); }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
    std::int64_t between(std::int64_t low, std::int64_t high); // inclusive

    std::string digits(std::size_t length);
    std::string integerPart();
    std::string fractionPart(std::string_view separator);
    std::string exponentPart(std::int64_t digitCount, std::int64_t fractionDigits);
    std::string nearRangeLimit(std::string_view separator);
    void corrupt(std::string &text, std::string_view separator);

    std::mt19937_64 engine_;
};

} // namespace reference
