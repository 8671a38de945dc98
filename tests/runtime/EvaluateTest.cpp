// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "runtime/Arithmetic.h"

namespace {

using runtime::Operator;

// The failure of a division by zero, as the user reads it.
constexpr const char *byZero = "EZeroDivide: Floating point division by zero";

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
    {"ByZero", "5", Operator::divide, "0", byZero},
    {"ByRoundedZero", "5", Operator::divide, "0,00001", byZero},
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

// Rounding of products and quotients, with the exact value worked out by hand beside each row.
// Where an intermediate needs more than 64 significant bits, rounding it first can move the
// result by one ten-thousandth away from the exact value rounded once.
const Case kRoundingCases[] = {
    // exact -0,66666...: to nearest, not toward zero
    {"NegativeQuotientToNearest", "-2", Operator::divide, "3", "-0,6667"},
    {"NegativeDivisorToNearest", "2", Operator::divide, "-3", "-0,6667"},
    // exact -0,00005 and -0,00025: ties to the even count, not away from zero
    {"NegativeProductTieToEvenZero", "-0,0001", Operator::multiply, "0,5", "0"},
    {"NegativeProductTieToEvenTwo", "-0,0005", Operator::multiply, "0,5", "-0,0002"},
    {"NegativeQuotientTieToEvenTwo", "-0,0005", Operator::divide, "2", "-0,0002"},
    // exact 8,3810205: below the half
    {"ProductBelowTheHalf", "1,2345", Operator::multiply, "6,789", "8,381"},
    // exact 431 309 773 432 852,91965, a tie that rounded once goes to the even ...9196; but the
    // product of the counts, 43 130 977 343 285 291 965 000 (76 bits), rounds to 64 bits as
    // ...291 966 464, and divided by 10 000 that is past the tie: ...9197.
    {"ProductRoundedBeforeTheDivision", "752065864747,7819", Operator::multiply, "573,5",
     "431309773432852,9197"},
    // exact 288 832 642 207 003,3333...; the quotient of the counts rounds to 64 bits as
    // 288 832 642 207 003,333 343 5..., times 10 000 that rounds to the tie
    // 2 888 326 422 070 033 333,5, and the tie goes to the even count ...334.
    {"QuotientRoundedBeforeTheMultiplication", "86649792662,101", Operator::divide, "0,0003",
     "288832642207003,3334"},
};

INSTANTIATE_TEST_SUITE_P(Rounding, EvaluateWithComma, testing::ValuesIn(kRoundingCases),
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
