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
// While v * 10 + digit stays below 2^64 neither step rounds, so that stretch is gathered as an
// integer, the same value several times faster; from the first digit that would leave it on,
// every step is rounded in the format.
class DigitGatherer
{
public:
    void add(std::string_view digits) noexcept
    {
        std::size_t i = 0;
        if (exact_) {
            for (; i < digits.size() && whole_ <= kLastExactWhole; ++i)
                whole_ = whole_ * 10 + static_cast<std::uint64_t>(digits[i] - '0');
            if (i == digits.size())
                return;
            exact_ = false;
            value_ = Exact(whole_);
        }
        for (; i < digits.size(); ++i) {
            value_ = value_ * 10;
            value_ = value_ + (digits[i] - '0');
        }
    }

    Extended value() const noexcept { return exact_ ? Exact(whole_) : value_; }

private:
    // whole, exactly: both formats hold every integer below 2^64, but the software one is made
    // from signed 64-bit integers only. Each step here is exact.
    static Extended Exact(std::uint64_t whole) noexcept
    {
        const Extended half = static_cast<std::int64_t>(whole >> 1);
        return half * 2 + static_cast<std::int64_t>(whole & 1);
    }

    // The largest whole for which whole * 10 + 9 is still below 2^64.
    static constexpr std::uint64_t kLastExactWhole = (UINT64_MAX - 9) / 10;

    std::uint64_t whole_ = 0;
    Extended value_ = 0;
    bool exact_ = true;
};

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
    const std::string_view separator = format.separator();
    const detail::ScannedDecimal scanned = detail::ScanDecimal(text, separator);
    if (scanned.error != ConvertError::none)
        return Fail(scanned.error);

    const detail::ExtendedModeGuard mode;
    DigitGatherer digits;
    digits.add(scanned.integerDigits);
    digits.add(scanned.fractionDigits);
    const Extended value = digits.value();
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
