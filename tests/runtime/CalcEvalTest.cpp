// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "LineEvaluator.h"
#include "runtime/Failures.h"

namespace {

// Runs one tab-separated line through EvaluateLine and returns its answer, or "<rejected>" when
// the line lacks the expected form, so that each test can compare plain strings.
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
    EXPECT_EQ(Answer("1\t+\t2\t3"),
              "EConvertError: '2\\x093' is not a valid floating point value\n");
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

// What is echoed of an operand reaches a terminal as text it shows, never as a command: control
// characters, stray bytes and the backslash are written as escapes, all else as it is.
TEST(CalcEval, EchoesControlCharactersAsEscapes)
{
    const auto echo = [](std::string_view operand) {
        const std::string answer = Answer(std::string(operand) + "\t+\t1");
        const std::string before = "EConvertError: '";
        const std::string after = "' is not a valid floating point value\n";
        EXPECT_TRUE(answer.starts_with(before) && answer.ends_with(after)) << answer;
        return answer.substr(before.size(), answer.size() - before.size() - after.size());
    };
    using namespace std::string_literals;
    EXPECT_EQ(echo("1\x1B[2J"), "1\\x1B[2J"); // a terminal's escape sequence
    EXPECT_EQ(echo("1\x1B]0;title\x07"
                   "2"),
              "1\\x1B]0;title\\x072"); // a window title
    EXPECT_EQ(echo("1\0"
                   "2"s),
              "1\\x002");
    EXPECT_EQ(echo("1\r2\n3"), "1\\x0D2\\x0A3");
    EXPECT_EQ(echo("1\x7F"), "1\\x7F");
    EXPECT_EQ(echo("1\xC2\x9B"
                   "2J"),
              "1\\xC2\\x9B2J"); // U+009B, the one-character CSI
    EXPECT_EQ(echo("1\x9B"
                   "2J"),
              "1\\x9B2J");                                         // the same byte alone
    EXPECT_EQ(echo("1\xE2\x82"), "1\\xE2\\x82");                   // a character cut short
    EXPECT_EQ(echo("1\xC0\xAE"), "1\\xC0\\xAE");                   // an overlong full stop
    EXPECT_EQ(echo("1\xED\xA0\x80"), "1\\xED\\xA0\\x80");          // a surrogate
    EXPECT_EQ(echo("1\xF4\x90\x80\x80"), "1\\xF4\\x90\\x80\\x80"); // past U+10FFFF
    EXPECT_EQ(echo("1\xF0\x9F\x98\x80"), "1\xF0\x9F\x98\x80");     // an emoji stays
    EXPECT_EQ(echo("1\\x41"), "1\\\\x41");                         // a backslash stays one
    EXPECT_EQ(echo("1€ ção"), "1€ ção");
    EXPECT_EQ(echo("\u202E"
                   "5,21"),
              "\u2068\u202E"
              "5,21\u2069");
}

} // namespace
