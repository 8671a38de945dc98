// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "runtime/Currency.h"
#include "runtime/Failures.h"

namespace {

using runtime::ConvertError;
using runtime::FormatSettings;

// Checks how text becomes a currency count, a signed 64-bit number of ten-thousandths. Most tests
// pass a text and its expected outcome through Verify, which calls the non-throwing ParseCurrency;
// one test covers the throwing TextToCurrency and its message, and the last covers the trimming of
// blanks. The decimal separator comes from the settings given with each call, so the same text can
// be valid under one and malformed under another.
const FormatSettings kComma {","};
const FormatSettings kFullStop {"."};

// One text with the outcome expected of it. Rows that expect an error put 0 in the count, which is
// then not compared.
struct Case
{
    std::string text;
    ConvertError error;
    std::int64_t count; // when error is none
};

// As amounts, the limits are 922337203685477,5807 and -922337203685477,5808.
constexpr std::int64_t kMax = INT64_MAX;
constexpr std::int64_t kMin = INT64_MIN;

void Verify(const FormatSettings &format, const Case &c)
{
    // Many rows share one test body, so the trace is what names the failing text.
    SCOPED_TRACE("text: \"" + c.text + "\"");
    const runtime::ConvertResult result = runtime::ParseCurrency(c.text, format);
    EXPECT_EQ(result.error, c.error);
    if (c.error == ConvertError::none) {
        EXPECT_EQ(result.value.count, c.count);
    }
}

// Digits may be missing on either side of the separator, and a lone separator reads as zero, which
// is why ",e5" passes while "e5" is rejected. An exponent mark with no digits after it means
// exponent zero, so "1e+" gives 10000.
TEST(TextToCurrency, AcceptedForms)
{
    // text                     error               count
    for (const Case &c : std::initializer_list<Case> {
             {"0", ConvertError::none, 0},
             {"7", ConvertError::none, 70000},
             {"+7", ConvertError::none, 70000},
             {"-3,5", ConvertError::none, -35000},
             {"12,", ConvertError::none, 120000},
             {",", ConvertError::none, 0},
             {",5", ConvertError::none, 5000},
             {"-,5", ConvertError::none, -5000},
             {",e5", ConvertError::none, 0},
             {"1e", ConvertError::none, 10000},
             {"1e+", ConvertError::none, 10000},
             {"1E2", ConvertError::none, 1000000},
             {"1,5e1", ConvertError::none, 150000},
             {"25e-1", ConvertError::none, 25000},
             {"1e0000000000000000001", ConvertError::none, 100000},
             {"  12  ", ConvertError::none, 120000},
             {"-0", ConvertError::none, 0},
             {"00000000000000000000000000000012,5", ConvertError::none, 125000},
         })
        Verify(kComma, c);
}

TEST(TextToCurrency, RejectedForms)
{
    // Spaces are accepted around a number but not inside it, and tabs are accepted nowhere. Digits
    // of other scripts are malformed too.
    for (const char *text :
         {"",      " ",    "+",    "-",  "e5", "+e5", "+ 7", "- 7", "1 2",  "1,2,3", "1..5",
          "1e5e5", "1e 5", "0x10", "1f", "٣",  "１",  "1\t", "\t1", "1,5€", "inf",   "nan"})
        Verify(kComma, {text, ConvertError::malformed, 0});
    // The explicit length keeps the NUL in the text; without it the string would end at "1" and be
    // valid.
    Verify(kComma, {std::string("1\0", 2), ConvertError::malformed, 0});
    Verify(kFullStop, {"1,5", ConvertError::malformed, 0});
    Verify(kComma, {"1.5", ConvertError::malformed, 0});
}

TEST(TextToCurrency, ExponentReadingStopsAtFiveHundred)
{
    // An exponent is refused only if a digit is left once the value read has reached 500. "500"
    // ends exactly there and passes, while "5000" stops at 500 with a 0 still to come.
    Verify(kComma, {"0e499", ConvertError::none, 0});
    Verify(kComma, {"0e500", ConvertError::none, 0});
    Verify(kComma, {"0e4999", ConvertError::none, 0}); // 499 is below the stop, so 4999 is read
    Verify(kComma, {"0e5000", ConvertError::exponentTooLong, 0});
    // The value grows 4, 49, 499, 4999 and then stops with one 9 unread.
    Verify(kComma, {"0e49999", ConvertError::exponentTooLong, 0});
    // A result too small for one count is zero, not an error.
    Verify(kComma, {"1e-4999", ConvertError::none, 0});
    Verify(kComma, {"1e4999", ConvertError::outOfRange, 0});
    // Leading zeros keep the value at 0, so their number does not matter.
    Verify(kComma, {"1e" + std::string(1000, '0') + "1", ConvertError::none, 100000});
    Verify(kComma, {"1e" + std::string(1000, '9'), ConvertError::exponentTooLong, 0});
}

TEST(TextToCurrency, RoundsToNearestTenThousandthTiesToEven)
{
    // This is 12345,5 counts and goes up to the even 12346; the next text is 12344,5 counts and
    // goes down to the even 12344.
    Verify(kComma, {"1,23455", ConvertError::none, 12346});
    Verify(kComma, {"1,23445", ConvertError::none, 12344});
    Verify(kComma, {"0,00005", ConvertError::none, 0});
    Verify(kComma, {"0,00015", ConvertError::none, 2});
    Verify(kComma, {"0,000149999", ConvertError::none, 1});
    Verify(kComma, {"-0,00015", ConvertError::none, -2});
    // The same tie of half a count, reached through the exponent instead of the decimals.
    Verify(kComma, {"5e-5", ConvertError::none, 0});
    Verify(kComma, {"15e-5", ConvertError::none, 2});
}

TEST(TextToCurrency, RangeLimits)
{
    Verify(kComma, {"922337203685477,5807", ConvertError::none, kMax});
    // One count above the maximum is 2^63. The negative side reaches that magnitude, so its limit
    // lies one count further out.
    Verify(kComma, {"922337203685477,5808", ConvertError::outOfRange, 0});
    Verify(kComma, {"-922337203685477,5808", ConvertError::none, kMin});
    Verify(kComma, {"-922337203685477,5809", ConvertError::outOfRange, 0});
    Verify(kComma, {"1e14", ConvertError::none, 1000000000000000000});
    // 10^15 is 10^19 counts, above the maximum of about 9,22 x 10^18.
    Verify(kComma, {"1e15", ConvertError::outOfRange, 0});
    // Exactly below the limit, but the quotient rounds to ...807,5 in the format and then to
    // the even count 2^63, which is out of range.
    Verify(kComma, {"922337203685477,58074999", ConvertError::outOfRange, 0});
}

TEST(TextToCurrency, GathersDigitsOneAtATime)
{
    // More than 19 significant digits: each step is rounded, so these differ from a correctly
    // rounded reading of the same text (which gives ...859, ...423 and ...841).
    Verify(kComma, {"441019084218594,685850177548659716", ConvertError::none, 4410190842185946858});
    Verify(
        kComma,
        {"99094722192375,54226761924490802681706964566", ConvertError::none, 990947221923755422});
    Verify(kComma, {"149895292647376,0841440915823412", ConvertError::none, 1498952926473760842});
    // 20 digits: the largest run that fits 64 bits, then the digits of 2^64, which do not.
    Verify(kComma, {"0,18446744073709551615", ConvertError::none, 1845});
    // Both texts come to 1844,67 counts, so passing the 64-bit limit must not disturb the rounding
    // to 1845.
    Verify(kComma, {"0,18446744073709551616", ConvertError::none, 1845});
}

TEST(TextToCurrency, LongTextsStayLinearAndNeverTrap)
{
    Verify(kComma, {std::string(1000000, '0'), ConvertError::none, 0});
    // The value overflows even the extended format, whose largest number is about 1,19 x 10^4932,
    // and must come back as an ordinary error.
    Verify(kComma, {std::string(1000000, '1'), ConvertError::outOfRange, 0});
    Verify(kComma, {std::string(4931, '1'), ConvertError::outOfRange, 0}); // finite, then x10^4
    Verify(kComma, {"0," + std::string(10000, '0') + "1", ConvertError::none, 0});
    Verify(kComma, {"," + std::string(4935, '0') + "1", ConvertError::none, 0});
    // Mathematically this is 1, but the digits alone exceed the format before the exponent can
    // bring them down.
    Verify(kComma, {"1" + std::string(4940, '0') + "e-4940", ConvertError::outOfRange, 0});
    // The power 10^4999 is beyond the format, yet a zero must stay zero whatever its exponent.
    Verify(kComma, {"0" + std::string(5000, '0') + "e4999", ConvertError::none, 0});
}

TEST(TextToCurrency, SeparatorOfMoreThanOneByte)
{
    // U+066B takes two bytes in UTF-8, D9 AB, so the separator has to be matched as a string and
    // not as one character.
    const FormatSettings arabic {"\u066B"};
    Verify(arabic, {"1\u066B5", ConvertError::none, 15000});
    Verify(arabic, {"\u066B", ConvertError::none, 0});
    Verify(arabic, {"1,5", ConvertError::malformed, 0});
    Verify(arabic, {"1\xD9", ConvertError::malformed, 0}); // the separator cut short
}

TEST(TextToCurrency, ThrowsConvertErrorNamingTheText)
{
    try {
        runtime::TextToCurrency("1,2,3", kComma);
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL() << "no failure";
    } catch (const runtime::EConvertError &e) {
        EXPECT_EQ(e.message(), "'1,2,3' is not a valid floating point value");
        EXPECT_EQ(e.typeName(), "EConvertError");
    }
    // The text is joined into the message, never read as a format.
    try {
        runtime::TextToCurrency("%s%n%d", kComma);
        FAIL() << "no failure";
    } catch (const runtime::EConvertError &e) {
        EXPECT_EQ(e.message(), "'%s%n%d' is not a valid floating point value");
    }
    EXPECT_EQ(runtime::TextToCurrency("2,5", kComma).count, 25000);
}

TEST(TrimBlanks, RemovesCodesZeroToThirtyTwoFromBothEndsOnly)
{
    // The length is given because the text begins with a NUL, which would otherwise make it empty.
    // The space between 12 and 3 must survive.
    EXPECT_EQ(runtime::TrimBlanks(std::string("\0\t\n\r\x1f 12 3 \x01", 11)), "12 3");
    EXPECT_EQ(runtime::TrimBlanks(" \x7f "), "\x7f"); // DEL is not a blank
    // Its UTF-8 bytes, C2 and A0, are negative as signed chars, so a signed comparison with 32
    // would take them for blanks.
    EXPECT_EQ(runtime::TrimBlanks("\u00a0"
                                  "1"),
              "\u00a0"
              "1"); // nor is a no-break space
    // With nothing but blanks, trimming from both ends must stop where they meet.
    EXPECT_EQ(runtime::TrimBlanks("   "), "");
    EXPECT_EQ(runtime::TrimBlanks(""), "");
}

} // namespace
