// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "runtime/Arithmetic.h"

namespace {

using runtime::Operator;

struct Case
{
    const char *name;
    const char *first;
    Operator op;
    const char *second;
    const char *expected; // the result text, or the failure as "Type: message"
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << '"' << c.first << "\" " << static_cast<int>(c.op) << " \"" << c.second << '"';
}

std::string Outcome(const Case &c, const runtime::FormatSettings &format)
{
    return std::visit(
        [&format](const auto &outcome) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(outcome)>, runtime::Currency>)
                return runtime::CurrencyToText(outcome, format);
            else
                return std::string(outcome.typeName()) + ": " + std::string(outcome.message());
        },
        runtime::TryEvaluate(c.first, c.op, c.second, format));
}

class EvaluateWithComma : public testing::TestWithParam<Case>
{
};

TEST_P(EvaluateWithComma, GivesTheResultOrFailure)
{
    EXPECT_EQ(Outcome(GetParam(), runtime::FormatSettings {","}), GetParam().expected);
}

const Case kCommaCases[] = {
    {"TenThirds", "10", Operator::divide, "3", "3,3333"},
    {"TwoThirds", "2", Operator::divide, "3", "0,6667"},
    {"OneEighth", "1", Operator::divide, "8", "0,125"},
    {"NegativeHalf", "-7", Operator::divide, "2", "-3,5"},
    {"Square", "1,5", Operator::multiply, "1,5", "2,25"},
    {"TenthsAddExactly", "0,1", Operator::add, "0,2", "0,3"},
    {"NegativeDifference", "7", Operator::subtract, "10", "-3"},
    {"ProductTieToEvenZero", "0,0001", Operator::multiply, "0,5", "0"},
    {"ProductTieToEvenTwo", "0,0003", Operator::multiply, "0,5", "0,0002"},
    {"QuotientTieToEvenZero", "0,0001", Operator::divide, "2", "0"},
    {"QuotientTieToEvenTwo", "0,0003", Operator::divide, "2", "0,0002"},
    {"SumOutOfRange", "922337203685477", Operator::add, "1",
     "EInvalidOp: Invalid floating point operation"},
    {"ProductOutOfRange", "1000000000", Operator::multiply, "1000000000",
     "EInvalidOp: Invalid floating point operation"},
    {"LargestTimesOne", "922337203685477,5807", Operator::multiply, "1", "922337203685477,5807"},
    {"SmallestMinusNothing", "-922337203685477,5808", Operator::subtract, "0",
     "-922337203685477,5808"},
    {"SmallestNegated", "0", Operator::subtract, "-922337203685477,5808",
     "EInvalidOp: Invalid floating point operation"},
    {"ZeroByZero", "0", Operator::divide, "0", "EInvalidOp: Invalid floating point operation"},
    {"ByZero", "5", Operator::divide, "0", "EZeroDivide: Floating point division by zero"},
    {"ByRoundedZero", "5", Operator::divide, "0,00001",
     "EZeroDivide: Floating point division by zero"},
    {"QuotientFirst", "1", Operator::divide, "0,0003", "3333,3333"},
    {"EmptyFirst", "", Operator::subtract, "5",
     "EConvertError: '' is not a valid floating point value"},
    {"FirstNamedWhenBothBad", "x", Operator::add, "y",
     "EConvertError: 'x' is not a valid floating point value"},
    {"SecondBad", "1", Operator::add, "1,2,3",
     "EConvertError: '1,2,3' is not a valid floating point value"},
    {"BothTrimmed", "\t 12 \n", Operator::add,
     "\x01"
     "3\r",
     "15"},
    {"MessageNamesTrimmedText", " 1 2 ", Operator::add, "3",
     "EConvertError: '1 2' is not a valid floating point value"},
    {"FullStopIsNotTheSeparator", "1.5", Operator::add, "1",
     "EConvertError: '1.5' is not a valid floating point value"},
};

INSTANTIATE_TEST_SUITE_P(Calculate, EvaluateWithComma, testing::ValuesIn(kCommaCases),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(Evaluate, WithTheFullStopAsSeparator)
{
    const runtime::FormatSettings fullStop {"."};
    EXPECT_EQ(Outcome({"", "1,5", Operator::add, "1", ""}, fullStop),
              "EConvertError: '1,5' is not a valid floating point value");
    EXPECT_EQ(Outcome({"", "1", Operator::divide, "4", ""}, fullStop), "0.25");
    EXPECT_EQ(Outcome({"", "0.25", Operator::multiply, "2", ""}, fullStop), "0.5");
}

TEST(Evaluate, ThrowsTheTypedFailure)
{
    const runtime::FormatSettings comma {","};
    EXPECT_THROW(runtime::Evaluate("", Operator::add, "1", comma), runtime::EConvertError);
    EXPECT_THROW(runtime::Evaluate("5", Operator::divide, "0", comma), runtime::EZeroDivide);
    EXPECT_THROW(runtime::Evaluate("0", Operator::divide, "0", comma), runtime::EInvalidOp);
    EXPECT_EQ(runtime::Evaluate("12", Operator::add, "3", comma).count, 150000);
}

} // namespace
