// SPDX-License-Identifier: MIT
// What a user can paste into the display besides numbers, each with its exact outcome: the
// conversion failure or the right count, never a crash.
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "runtime/Arithmetic.h"
#include "runtime/Currency.h"

namespace {

using namespace std::string_literals;

constexpr auto kFails = std::nullopt;

std::optional<std::int64_t> Read(const std::string &text, const char *separator)
{
    const runtime::ConvertResult result = runtime::ParseCurrency(text, {separator});
    if (result.error != runtime::ConvertError::none)
        return std::nullopt;
    return result.value.count;
}

std::string Shown(const std::string &text)
{
    return text.size() > 40 ? text.substr(0, 20) + "... (" + std::to_string(text.size()) + " bytes)"
                            : text;
}

struct Case
{
    std::string text;
    const char *separator;
    std::optional<std::int64_t> count;
};

void Check(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE("text " + Shown(c.text) + ", separator " + c.separator);
        EXPECT_EQ(Read(c.text, c.separator), c.count);
    }
}

TEST(BadInput, EmptyAndBlankTexts)
{
    Check({
        {"", ",", kFails},
        {"   ", ",", kFails},
        {" \t5", ",", kFails}, // only spaces may stand around the number here
        {"5\r", ",", kFails},
        {"\xC2\xA0"
         "5",
         ",", kFails}, // a no-break space is not a blank
        {"-", ",", kFails},
        {"+", ".", kFails},
        {"-,", ",", 0},
        {"-e5", ",", kFails},
    });
}

TEST(BadInput, HugeTexts)
{
    const std::string zeros(10000, '0');
    const std::string manyZeros(1000000, '0');
    Check({
        {"1" + manyZeros, ",", kFails}, // a million digits overflow the format
        {manyZeros, ",", 0},            // but zeros stay zero
        {std::string(1000000, '9'), ".", kFails},
        {"0," + zeros + "1", ",", 0}, // ten thousand fraction zeros, then a digit
        // After a non-zero digit the zeros are gathered too: 10^10000 overflows the format.
        {"1," + zeros, ",", kFails},
        {"," + zeros + "5e4999", ",", 0},
        {"1e" + std::string(999, '0') + "1", ",", 100000}, // a thousand exponent digits
        {"1e-" + std::string(1000, '0'), ",", 10000},
        {"1e" + std::string(1000, '1'), ",", kFails}, // digits left over after 500
        {"0e" + std::string(3, '9'), ",", 0},
    });
}

TEST(BadInput, NulAndControlCharacters)
{
    std::vector<Case> cases = {
        {"\0"s, ",", kFails},
        {"1\0"s, ",", kFails},
        {"\0"
         "1"s,
         ",", kFails},
        {"1\x7F", ",", kFails},
    };
    for (int code = 1; code < 32; ++code) {
        const std::string control(1, static_cast<char>(code));
        cases.push_back({"1" + control + "2", ",", kFails});
        cases.push_back({control + "7", ",", kFails});
    }
    Check(cases);
}

TEST(BadInput, LettersAndOtherScriptsDigits)
{
    Check({
        {"é", ",", kFails},
        {"1é", ",", kFails},
        {"Ω5", ",", kFails},
        {"١٢", ",", kFails}, // Arabic-Indic digits
        {"५", ",", kFails},  // Devanagari
        {"５", ",", kFails}, // fullwidth
        {"1e٣", ",", kFails},
        {"<b>1</b>", ",", kFails},
        {"0x10", ",", kFails},
        {"inf", ",", kFails},
        {"nan", ".", kFails},
    });
}

TEST(BadInput, SeparatorOfTwoBytes)
{
    const char *arabic = "٫"; // U+066B, D9 AB
    Check({
        {"2٫5", arabic, 25000},
        {"٫", arabic, 0},
        {"2٫", arabic, 20000},
        {"٫٫", arabic, kFails},
        {"2\xD9"
         "5",
         arabic, kFails}, // half of the separator
        {"2\xAB"
         "5",
         arabic, kFails},
        {"2,5", arabic, kFails},
        {"2٫5", ",", kFails},
    });
    EXPECT_EQ(runtime::CurrencyToText({-25000}, {arabic}), "-2٫5");
    EXPECT_EQ(runtime::CurrencyToText({INT64_MIN}, {arabic}), "-922337203685477٫5808");
}

// Calculate trims the characters with codes 0 to 32 first, and names the trimmed text.
TEST(BadInput, BlanksAroundOperandsAreTrimmedFirst)
{
    const runtime::FormatSettings format {","};
    const auto evaluate = [&](const std::string &first) {
        return runtime::TryEvaluate(first, runtime::Operator::add, "0", format);
    };
    for (int code = 0; code <= 32; ++code) {
        const std::string blank(1, static_cast<char>(code));
        SCOPED_TRACE(code);
        const runtime::Evaluation outcome = evaluate(blank + "7" + blank);
        ASSERT_TRUE(std::holds_alternative<runtime::Currency>(outcome));
        EXPECT_EQ(std::get<runtime::Currency>(outcome).count, 70000);
    }
    const struct
    {
        std::string first;
        const char *message;
    } failures[] = {
        {"", "'' is not a valid floating point value"},
        {" \t\r\n ", "'' is not a valid floating point value"},
        {"\0\0"s, "'' is not a valid floating point value"},
        {"\x7F"
         "7",
         "'\x7F"
         "7' is not a valid floating point value"},
        {" 1 2 ", "'1 2' is not a valid floating point value"},
        {"\xC2\xA0"
         "7",
         "'\xC2\xA0"
         "7' is not a valid floating point value"},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.first);
        const runtime::Evaluation outcome = evaluate(f.first);
        ASSERT_TRUE(std::holds_alternative<runtime::EConvertError>(outcome));
        EXPECT_EQ(std::get<runtime::EConvertError>(outcome).message(), f.message);
    }
}

} // namespace
