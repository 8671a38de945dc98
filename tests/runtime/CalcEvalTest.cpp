// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "LineEvaluator.h"
#include "runtime/Failures.h"

namespace {

std::string Answer(std::string_view line, const char *separator = ".")
{
    std::string out;
    if (!calceval::EvaluateLine(line, runtime::FormatSettings {separator}, out))
        return "<rejected>";
    return out;
}

TEST(CalcEval, AnswersEachLine)
{
    EXPECT_EQ(Answer("12\t+\t3"), "15\n");
    EXPECT_EQ(Answer("1\t/\t4"), "0.25\n");
    EXPECT_EQ(Answer("10\t/\t3", ","), "3,3333\n");
    using runtime::kInvalidOpMessage;
    using runtime::kZeroDivideMessage;
    EXPECT_EQ(Answer("5\t/\t0"), "EZeroDivide: " + std::string(kZeroDivideMessage) + "\n");
    EXPECT_EQ(Answer("0\t/\t0"), "EInvalidOp: " + std::string(kInvalidOpMessage) + "\n");
    EXPECT_EQ(Answer("\t-\t5"), "EConvertError: '' is not a valid floating point value\n");
}

TEST(CalcEval, SecondOperandIsTheRestOfTheLine)
{
    EXPECT_EQ(Answer("1\t+\t2\t3"), "EConvertError: '2\t3' is not a valid floating point value\n");
    EXPECT_EQ(Answer(" 1 \t*\t 2 \r"), "2\n");
}

TEST(CalcEval, RejectsLinesOfAnotherForm)
{
    EXPECT_EQ(Answer("1 + 2"), "<rejected>");
    EXPECT_EQ(Answer("1\t+2"), "<rejected>");
    EXPECT_EQ(Answer("1\tx\t2"), "<rejected>");
    EXPECT_EQ(Answer("1\t++\t2"), "<rejected>");
    EXPECT_EQ(Answer(""), "<rejected>");
}

} // namespace
