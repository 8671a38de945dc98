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

} // namespace
