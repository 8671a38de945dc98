// SPDX-License-Identifier: MIT
#include "DecimalScan.h"

#include <cassert>

namespace runtime::detail {

namespace {

// Splits a decimal text into sign, digit runs and exponent in one pass from left to right.
// ScanDecimal tries each optional part in order on a Cursor, which moves forward on a match and
// otherwise stays put. The digit runs are views into the caller's text, so that text must outlive
// the result. The exponent is converted to a number here; the other digits are left to the caller.
constexpr int kExponentStop = 500;

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

class Cursor
{
public:
    explicit Cursor(std::string_view text) noexcept : text_(text) { }

    bool atEnd() const noexcept { return pos_ == text_.size(); }
    // The NUL at the end is no digit, so digit loops stop there. A NUL inside the text looks the
    // same, so the end itself is tested with atEnd().
    char peek() const noexcept { return atEnd() ? '\0' : text_[pos_]; }

    bool take(char c) noexcept
    {
        if (atEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    bool take(std::string_view s) noexcept
    {
        // substr shortens the piece near the end, so a separator cut off by the end of the text
        // does not match.
        if (text_.substr(pos_, s.size()) != s)
            return false;
        pos_ += s.size();
        return true;
    }

    void skipSpaces() noexcept
    {
        while (take(' ')) { }
    }

    std::string_view takeDigits() noexcept
    {
        const std::size_t start = pos_;
        while (!atEnd() && IsDigit(text_[pos_]))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // "-" gives true, "+" or nothing false.
    bool takeSign() noexcept
    {
        if (take('-'))
            return true;
        take('+');
        return false;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Reads exponent digits until the magnitude reaches the stop; returns false when a digit is
// left over after that.
bool TakeExponentDigits(Cursor &cursor, std::int64_t &magnitude) noexcept
{
    magnitude = 0;
    while (IsDigit(cursor.peek())) {
        // Tested before the next digit is taken: 499 may still grow to 4999, while 500 passes only
        // as the last digits. Leading zeros keep the magnitude at 0 and never reach the stop. No
        // digits at all give 0 and true, so "1e" reads as "1e0".
        if (magnitude >= kExponentStop)
            return false;
        magnitude = magnitude * 10 + (cursor.peek() - '0');
        cursor.take(cursor.peek());
    }
    return true;
}

} // namespace

ScannedDecimal ScanDecimal(std::string_view text, std::string_view separator) noexcept
{
    assert(!separator.empty());
    ScannedDecimal scanned;
    Cursor cursor(text);
    cursor.skipSpaces();
    scanned.negative = cursor.takeSign();
    scanned.integerDigits = cursor.takeDigits();
    // An empty separator would match everywhere without consuming anything, and so count as
    // present.
    const bool hasSeparator = !separator.empty() && cursor.take(separator);
    if (hasSeparator)
        scanned.fractionDigits = cursor.takeDigits();
    // A separator is enough without digits on either side: ".5", "5." and "." all pass, the last
    // with two empty runs.
    if (scanned.integerDigits.empty() && !hasSeparator) {
        scanned.error = ConvertError::malformed;
        return scanned;
    }
    if (cursor.take('e') || cursor.take('E')) {
        const bool negativeExponent = cursor.takeSign();
        std::int64_t magnitude = 0;
        if (!TakeExponentDigits(cursor, magnitude)) {
            scanned.error = ConvertError::exponentTooLong;
            return scanned;
        }
        scanned.exponent = negativeExponent ? -magnitude : magnitude;
    }
    cursor.skipSpaces();
    if (!cursor.atEnd())
        scanned.error = ConvertError::malformed;
    return scanned;
}

} // namespace runtime::detail
