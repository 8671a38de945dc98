// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "runtime/Currency.h"

namespace {

using runtime::Currency;
using runtime::CurrencyToText;

// Checks how a count of ten-thousandths is written as text, and that reading the text gives the
// count back: 123456789 becomes "12345,6789", and 25000 loses its trailing zeros to become "2,5".
TEST(CurrencyToText, WritesWithoutGroupingExponentOrTrailingZeros)
{
    const runtime::FormatSettings comma {","};
    // count                      text
    const std::pair<std::int64_t, const char *> cases[] = {
        {0, "0"},
        {25000, "2,5"},
        {1, "0,0001"},
        {-1, "-0,0001"},
        {-35000, "-3,5"},
        {123456789, "12345,6789"},
        {10000, "1"},
        {-10000, "-1"},
        {100001000, "10000,1"},
        {10000000000000000, "1000000000000"},
        {INT64_MAX, "922337203685477,5807"},
        {INT64_MIN, "-922337203685477,5808"},
    };
    for (const auto &[count, text] : cases)
        EXPECT_EQ(CurrencyToText(Currency {count}, comma), text) << "count " << count;
}

TEST(CurrencyToText, UsesTheGivenSeparator)
{
    EXPECT_EQ(CurrencyToText(Currency {2500}, runtime::FormatSettings {"."}), "0.25");
    // The separator is a string, not a single character: U+066B takes two bytes in UTF-8.
    EXPECT_EQ(CurrencyToText(Currency {2500}, runtime::FormatSettings {"\u066B"}), "0\u066B25");
    EXPECT_EQ(CurrencyToText(Currency {20000}, runtime::FormatSettings {"\u066B"}), "2");
}

TEST(CurrencyToText, ReadsBackAsTheSameCount)
{
    const runtime::FormatSettings comma {","};
    // INT64_MIN is the hard case, since its magnitude does not fit in a positive int64_t. 9999 and
    // 10001 lie on either side of 1, whose count is 10000.
    const std::int64_t counts[] = {INT64_MIN, INT64_MIN + 1, -123456789,    -1,       0, 1, 9999,
                                   10001,     123456789,     INT64_MAX - 1, INT64_MAX};
    for (const std::int64_t count : counts) {
        const std::string text = CurrencyToText(Currency {count}, comma);
        EXPECT_EQ(runtime::TextToCurrency(text, comma).count, count) << text;
    }
}

} // namespace
