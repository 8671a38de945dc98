// SPDX-License-Identifier: MIT
#include "ReferenceCalculator.h"

#include <algorithm>
#include <vector>

#include "ExactFormat.h"
#include "Join.h"
#include "runtime/Failures.h"

namespace reference {

namespace {

// Evaluates a calculation on two operand texts and yields a count of ten-thousandths or a failure
// message. Each text is trimmed, split into digits and exponent, gathered into a Binary, scaled by
// a power of ten and rounded to a count; Combine then works on the two counts. Arithmetic goes
// through the Binary operations, which round at each step, so the order of those steps is part of
// the result. Failure messages quote the trimmed text, with isolates around it when it could turn
// the direction.
constexpr std::int64_t kExponentLimit = 500;

bool IsAsciiDigit(char c)
{
    return '0' <= c && c <= '9';
}

// The accepted form, split up: [spaces][sign]digits[separator digits][e[sign]digits][spaces].
struct Number
{
    bool negative = false;
    std::string digits; // integer and fraction digits, in order
    // The value is digits * 10^(exponent - fractionDigits), negated if negative is set.
    std::int64_t fractionDigits = 0;
    std::int64_t exponent = 0;
};

// Blanks are taken at the two ends but not after the sign. A separator with no digits around it is
// accepted and leaves digits empty, which gathers to 0.
std::optional<Number> Split(std::string_view text, std::string_view separator)
{
    Number number;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';
    bool sawDigitOrSeparator = false;
    while (i < n && IsAsciiDigit(text[i])) {
        number.digits.push_back(text[i++]);
        sawDigitOrSeparator = true;
    }
    if (text.substr(i).starts_with(separator)) {
        i += separator.size();
        sawDigitOrSeparator = true;
        while (i < n && IsAsciiDigit(text[i])) {
            number.digits.push_back(text[i++]);
            ++number.fractionDigits;
        }
    }
    if (!sawDigitOrSeparator)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        std::int64_t magnitude = 0;
        // The limit is tested before a digit is taken, so 499 still accepts one more and the
        // magnitude can reach 4999. 5000 stops at 500, and its last 0 makes the final check fail.
        // Leading zeros don't count towards the limit.
        while (i < n && IsAsciiDigit(text[i]) && magnitude < kExponentLimit)
            magnitude = magnitude * 10 + (text[i++] - '0');
        number.exponent = negativeExponent ? -magnitude : magnitude;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n) // also an exponent digit left over after the limit was reached
        return std::nullopt;
    return number;
}

// Rounds after every multiplication and addition, not once at the end. Up to 19 digits stay exact,
// as 10^19 < 2^64; a longer run may differ from its correctly rounded value.
Binary Gather(const std::string &digits)
{
    const Binary ten = FromInteger(10);
    Binary value;
    for (const char c : digits)
        value = Add(Multiply(value, ten), FromInteger(c - '0'));
    return value;
}

bool AllZero(const std::string &digits)
{
    return digits.find_first_not_of('0') == std::string::npos;
}

Evaluation Failure(Outcome outcome, std::string message)
{
    return {outcome, 0, std::move(message)};
}

// The code points of the well-formed UTF-8 in text; other bytes are left out, as they are no
// character that could set a direction.
std::vector<char32_t> CodePoints(std::string_view text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte: 0xD9 0xAB gives 0x19, then 0x19 << 6 | 0x2B =
        // 0x66B.
        char32_t c = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        bool wellFormed = lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4);
        for (std::size_t k = 1; k < length && wellFormed; ++k) {
            wellFormed =
                i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (wellFormed)
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no characters.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        wellFormed =
            wellFormed && c >= least[length] && (c < 0xD800 || c > 0xDFFF) && c <= 0x10FFFF;
        if (wellFormed) {
            points.push_back(c);
            i += length;
        } else {
            // Skips one byte only, so that a valid character right after a broken sequence is
            // still found.
            ++i;
        }
    }
    return points;
}

// The right-to-left scripts' blocks and the direction controls: a quoted text that holds one
// stands between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE.
bool TurnsDirection(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF)
        || (c >= 0xFE70 && c <= 0xFEFE) || (c >= 0x10800 && c <= 0x10FFF)
        || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x061C || c == 0x200F
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string Quoted(std::string_view text)
{
    const std::vector<char32_t> points = CodePoints(text);
    bool turns = false;
    std::int64_t depth = 0;
    // The lowest depth reached, at most 0; its magnitude is the number of closing controls in text
    // without an opener.
    std::int64_t lowest = 0;
    for (const char32_t c : points) {
        turns = turns || TurnsDirection(c);
        if (c >= 0x2066 && c <= 0x2068)
            ++depth;
        else if (c == 0x2069)
            lowest = std::min(lowest, --depth);
    }
    if (!turns)
        return std::string(text);
    std::string quoted;
    // Extra openers absorb the unmatched closers, so the outer isolate survives to the end. For a
    // text with one stray closer, depth and lowest are -1: two openers go before it and one closer
    // after it.
    for (std::int64_t k = 0; k < 1 - lowest; ++k)
        quoted += "\u2068";
    quoted += text;
    for (std::int64_t k = 0; k < 1 + depth - lowest; ++k)
        quoted += "\u2069";
    return quoted;
}

Evaluation ConvertFailure(std::string_view text)
{
    return Failure(Outcome::convertError,
                   Join("'", Quoted(text), "' is not a valid floating point value"));
}

Evaluation InvalidOp()
{
    return Failure(Outcome::invalidOp, std::string(runtime::kInvalidOpMessage));
}

} // namespace

std::optional<std::int64_t> TextToCount(std::string_view text, std::string_view separator)
{
    const std::optional<Number> number = Split(text, separator);
    if (!number)
        return std::nullopt;
    Binary value = Gather(number->digits);
    if (value.infinite)
        return std::nullopt;
    // The 4 turns units into ten-thousandths. "1.5" has digits 15 and power 0 - 1 + 4 = 3, giving
    // 15000; "12.34567" has power -1, giving 123456.7, which rounds to 123457.
    const std::int64_t power = number->exponent - number->fractionDigits + 4;
    if (power > 0) {
        const Binary scale = PowerOfTen(power);
        if (scale.infinite) {
            // Zero stays zero however large the exponent, so it must not meet the infinite scale.
            if (!AllZero(number->digits))
                return std::nullopt;
            value = Binary {};
        } else {
            value = Multiply(value, scale);
        }
    } else if (power < 0) {
        const Binary scale = PowerOfTen(-power);
        value = scale.infinite ? Binary {} : Divide(value, scale);
    }
    // The sign must be set before the range check: a magnitude of 2^63 fits a count only when
    // negative.
    if (number->negative)
        value = Negate(value);
    return RoundToInt64(value);
}

std::string CountToText(std::int64_t count, std::string_view separator)
{
    // The magnitude of the lowest count, 2^63, does not fit std::int64_t, hence the detour through
    // BigInt.
    const auto magnitude = static_cast<unsigned long long>(abs(BigInt(count)));
    // Adding 10000 keeps the leading zeros: 5 becomes "10005", then "0005".
    std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return Join(count < 0 ? "-" : "", std::to_string(magnitude / 10000),
                fraction.empty() ? std::string_view() : separator, fraction);
}

std::string_view Trim(std::string_view text)
{
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative where char
    // is signed.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

Evaluation Combine(int op, std::int64_t a, std::int64_t b)
{
    const Binary x = FromInteger(a);
    const Binary y = FromInteger(b);
    const Binary countsPerUnit = FromInteger(10000);
    Binary result;
    switch (op) {
    case 0:
        result = Subtract(x, y);
        break;
    case 1:
        result = Add(x, y);
        break;
    case 2:
        // Both operands carry a factor of 10000, so one is divided out: 15000 * 20000 / 10000 =
        // 30000, or 1.5 * 2 = 3.
        result = Divide(Multiply(x, y), countsPerUnit);
        break;
    default:
        // Must come before Divide, which requires a non-zero divisor.
        if (b == 0)
            return a == 0 ? InvalidOp()
                          : Failure(Outcome::zeroDivide, std::string(runtime::kZeroDivideMessage));
        // Dividing first rounds the quotient before it is scaled; multiplying first could round
        // differently.
        result = Multiply(Divide(x, y), countsPerUnit);
        break;
    }
    // Sums and differences of two counts are exact in 64 bits of significand, so a result out of
    // range shows up here, not as a wrapped value.
    const std::optional<std::int64_t> count = RoundToInt64(result);
    if (!count)
        return InvalidOp();
    return {Outcome::value, *count, {}};
}

// The first text is converted and reported before the second is looked at, so when both are bad
// the message names the first. A zero divisor matters only once both have converted.
Evaluation Evaluate(std::string_view first, int op, std::string_view second,
                    std::string_view separator)
{
    const std::string_view firstText = Trim(first);
    const std::optional<std::int64_t> a = TextToCount(firstText, separator);
    if (!a)
        return ConvertFailure(firstText);
    const std::string_view secondText = Trim(second);
    const std::optional<std::int64_t> b = TextToCount(secondText, separator);
    if (!b)
        return ConvertFailure(secondText);
    return Combine(op, *a, *b);
}

} // namespace reference
