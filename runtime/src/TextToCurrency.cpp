// SPDX-License-Identifier: MIT
#include "runtime/Currency.h"
#include "runtime/Failures.h"

#include "DecimalScan.h"
#include "Extended.h"

namespace runtime {

namespace {

using detail::Extended;

constexpr std::int64_t kFractionDigitsOfCount = 4;

// One digit at a time, v = v * 10 then v = v + digit, each step rounded: on more than 19
// significant digits this differs from a correctly rounded reading, and is what is meant.
Extended GatherDigits(Extended value, std::string_view digits) noexcept
{
    for (const char digit : digits) {
        value = value * 10;
        value = value + (digit - '0');
    }
    return value;
}

// value * 10^power, or nothing when that cannot be finite.
std::optional<Extended> Scale(Extended value, std::int64_t power) noexcept
{
    if (power == 0 || value == 0)
        return value;
    if (power > 0) {
        const auto factor = detail::PowerOfTen(power);
        if (!factor)
            return std::nullopt;
        return value * *factor;
    }
    const auto divisor = detail::PowerOfTen(-power);
    if (!divisor) // far below half a ten-thousandth
        return Extended {0};
    return value / *divisor;
}

ConvertResult Fail(ConvertError error) noexcept
{
    return {Currency {}, error};
}

} // namespace

ConvertResult ParseCurrency(std::string_view text, const FormatSettings &format) noexcept
{
    const std::string_view separator = format.decimalSeparator.empty()
        ? std::string_view(".")
        : std::string_view(format.decimalSeparator);
    const detail::ScannedDecimal scanned = detail::ScanDecimal(text, separator);
    if (scanned.error != ConvertError::none)
        return Fail(scanned.error);

    const detail::ExtendedModeGuard mode;
    Extended value = GatherDigits(0, scanned.integerDigits);
    value = GatherDigits(value, scanned.fractionDigits);
    if (detail::IsInfinite(value))
        return Fail(ConvertError::outOfRange);

    const std::int64_t power = scanned.exponent
        - static_cast<std::int64_t>(scanned.fractionDigits.size()) + kFractionDigitsOfCount;
    const std::optional<Extended> scaled = Scale(value, power);
    if (!scaled)
        return Fail(ConvertError::outOfRange);
    const std::optional<std::int64_t> count =
        detail::RoundToCount(scanned.negative ? -*scaled : *scaled);
    if (!count)
        return Fail(ConvertError::outOfRange);
    return {Currency {*count}, ConvertError::none};
}

Currency TextToCurrency(std::string_view text, const FormatSettings &format)
{
    const ConvertResult result = ParseCurrency(text, format);
    if (result.error != ConvertError::none)
        throw EConvertError::forText(text);
    return result.value;
}

} // namespace runtime
