// SPDX-License-Identifier: MIT
// The reference checked on its own against values worked out from the rules, so that a wrong
// reading of a rule cannot hide behind the runtime making the same mistake.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ExactFormat.h"
#include "ReferenceCalculator.h"

namespace {

using reference::BigInt;
using reference::Binary;
using reference::Round;

TEST(ExactFormat, RoundsTo64BitsTiesToEvenAndOverflowsAt2To16384)
{
    const BigInt two64 = BigInt(1) << 64;
    EXPECT_TRUE(Round(two64 + 1, 1, 0) == Round(two64, 1, 0)); // a tie, to the even neighbour
    EXPECT_TRUE(Round(two64 + 3, 1, 0) == Round(two64 + 4, 1, 0));
    EXPECT_TRUE(Round(1, 3, 0) == Round(BigInt(12297829382473034411ULL), 1, -65));

    // The largest finite value is (2^64 - 1) * 2^16320; half its spacing above it is a tie that
    // goes to the even significand, 2^64, which is past the range.
    const BigInt largest = (two64 - 1) << 16320;
    const BigInt halfSpacing = BigInt(1) << 16319;
    EXPECT_FALSE(Round(largest, 1, 0).infinite);
    EXPECT_FALSE(Round(largest + halfSpacing - 1, 1, 0).infinite);
    EXPECT_TRUE(Round(largest + halfSpacing, 1, 0).infinite);
    EXPECT_FALSE(reference::PowerOfTen(4932).infinite);
    EXPECT_TRUE(reference::PowerOfTen(4933).infinite);
}

TEST(ReferenceTextToCount, ReadsTheRules)
{
    const std::string zeros4932(4932, '0');
    const struct
    {
        std::string text;
        std::optional<std::int64_t> count;
    } cases[] = {
        {"1,23455", 12346},
        {"1,23445", 12344},
        {"0,00005", 0},
        {",", 0},
        {"12,", 120000},
        {"+7", 70000},
        {",e5", 0},
        {"1e", 10000},
        {"1e+", 10000},
        {"  -2,5e-1  ", -2500},
        {"1e0000000000000000001", 100000},
        {"922337203685477,5807", INT64_MAX},
        {"-922337203685477,5808", INT64_MIN},
        {"922337203685477,5808", std::nullopt},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"e5", std::nullopt},
        {"+ 7", std::nullopt},
        {"1 2", std::nullopt},
        {"1e4999", std::nullopt},
        {"1e5000", std::nullopt}, // a digit left over after 500
        {"1e-4999", 0},
        {"0e4999", 0}, // 10^5003 overflows, but every digit is zero
        {"1" + zeros4932 + "e-4936", 1},
        {"1" + zeros4932 + "0e-4937", std::nullopt}, // the gathered digits overflow
        // Gathered digit by digit this rounds at its 20th digit; read correctly rounded it
        // would be 961128975448919143.
        {"96112897544891,914263146", 961128975448919142},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.size() > 40 ? c.text.substr(0, 40) + "..." : c.text);
        EXPECT_EQ(reference::TextToCount(c.text, ","), c.count);
    }
}

TEST(ReferenceCombine, FollowsTheFormulas)
{
    using reference::Outcome;
    const struct
    {
        int op;
        std::int64_t a, b;
        Outcome outcome;
        std::int64_t count;
    } cases[] = {
        {3, 100000, 30000, Outcome::value, 33333},
        {3, 20000, 30000, Outcome::value, 6667},
        {3, -70000, 20000, Outcome::value, -35000},
        {2, 15000, 15000, Outcome::value, 22500},
        {2, 1, 5000, Outcome::value, 0},
        {2, 3, 5000, Outcome::value, 2},
        {3, 1, 20000, Outcome::value, 0},
        {3, 3, 20000, Outcome::value, 2},
        {0, 70000, 100000, Outcome::value, -30000},
        {1, 9223372036854770000, 10000, Outcome::invalidOp, 0},
        {3, 0, 0, Outcome::invalidOp, 0},
        {3, 50000, 0, Outcome::zeroDivide, 0},
        {1, INT64_MAX, 0, Outcome::value, INT64_MAX}, // every count is exact in the format
        {0, INT64_MIN, 1, Outcome::invalidOp, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        const reference::Evaluation e = reference::Combine(c.op, c.a, c.b);
        EXPECT_EQ(e.outcome, c.outcome);
        EXPECT_EQ(e.count, c.count);
    }
}

} // namespace
