// SPDX-License-Identifier: MIT
#include <string>

#include <gtest/gtest.h>

#include "runtime/Arithmetic.h"
#include "runtime/Currency.h"

namespace {

using namespace std::string_literals;

// A pasted text may hold a NUL; the message names the whole text, not the part before it.
TEST(FailureMessage, KeepsTheTextPastANul)
{
    const runtime::FormatSettings format {","};
    const std::string text = "12\0"s
                             "34";
    const std::string expected = "'12\0"s
                                 "34' is not a valid floating point value";
    try {
        runtime::TextToCurrency(text, format);
        FAIL() << "the text converted";
    } catch (const runtime::EConvertError &failure) {
        EXPECT_EQ(failure.message(), expected);
    }

    const runtime::Evaluation outcome =
        runtime::TryEvaluate("1", runtime::Operator::add, text, format);
    ASSERT_TRUE(std::holds_alternative<runtime::EConvertError>(outcome));
    const auto copy = std::get<runtime::EConvertError>(outcome);
    EXPECT_EQ(copy.message(), expected);
}

// A text that could turn the direction of the words around it is quoted between U+2068 FIRST
// STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE; any other as it is.
TEST(FailureMessage, IsolatesATextThatCouldTurnTheWordsAroundIt)
{
    const std::string fsi = "\u2068";
    const std::string pdi = "\u2069";
    const struct
    {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"1x", "1x"},
        {"1,5é ção два 十二", "1,5é ção два 十二"},
        {"\u202E"
         "5,21",
         fsi
             + "\u202E"
               "5,21"
             + pdi},                        // RIGHT-TO-LEFT OVERRIDE
        {"1\u200F", fsi + "1\u200F" + pdi}, // RIGHT-TO-LEFT MARK
        {"\u061C"
         "1",
         fsi
             + "\u061C"
               "1"
             + pdi},                                  // ARABIC LETTER MARK
        {"\u05D0\u05D1", fsi + "\u05D0\u05D1" + pdi}, // Hebrew letters
        {"١٢", fsi + "١٢" + pdi},                     // Arabic-Indic digits
        {"\U00010900", fsi + "\U00010900" + pdi},     // a Phoenician letter
        {"\uFB1D", fsi + "\uFB1D" + pdi},             // a Hebrew presentation form
        {"\u2067"
         "1",
         fsi
             + "\u2067"
               "1"
             + pdi + pdi}, // an isolate left open is closed
        {"\u2069\u202E"
         "1",
         fsi + fsi
             + "\u2069\u202E"
               "1"
             + pdi}, // one closed unopened is met
        {"\u2068\u2069\u2069", fsi + fsi + "\u2068\u2069\u2069" + pdi},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(runtime::EConvertError::forText(c.text).message(),
                  "'" + c.quoted + "' is not a valid floating point value");
    }
}

} // namespace
