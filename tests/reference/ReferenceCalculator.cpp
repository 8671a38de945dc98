// SPDX-License-Identifier: MIT
#include "ReferenceCalculator.h"

#include "ExactFormat.h"
#include "Join.h"
#include "runtime/Failures.h"

namespace reference {

namespace {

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
    std::int64_t fractionDigits = 0;
    std::int64_t exponent = 0;
};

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

Evaluation ConvertFailure(std::string_view text)
{
    return Failure(Outcome::convertError, Join("'", text, "' is not a valid floating point value"));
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
    const std::int64_t power = number->exponent - number->fractionDigits + 4;
    if (power > 0) {
        const Binary scale = PowerOfTen(power);
        if (scale.infinite) {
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
    if (number->negative)
        value = Negate(value);
    return RoundToInt64(value);
}

std::string CountToText(std::int64_t count, std::string_view separator)
{
    const auto magnitude = static_cast<unsigned long long>(abs(BigInt(count)));
    std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return Join(count < 0 ? "-" : "", std::to_string(magnitude / 10000),
                fraction.empty() ? std::string_view() : separator, fraction);
}

std::string_view Trim(std::string_view text)
{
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
        result = Divide(Multiply(x, y), countsPerUnit);
        break;
    default:
        if (b == 0)
            return a == 0 ? InvalidOp()
                          : Failure(Outcome::zeroDivide, std::string(runtime::kZeroDivideMessage));
        result = Multiply(Divide(x, y), countsPerUnit);
        break;
    }
    const std::optional<std::int64_t> count = RoundToInt64(result);
    if (!count)
        return InvalidOp();
    return {Outcome::value, *count, {}};
}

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
