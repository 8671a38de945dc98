// SPDX-License-Identifier: MIT
// Compares the runtime's conversions and combination with the exact reference on random cases
// from fixed seeds. CALC_REFERENCE_CASES sets how many cases the whole comparison runs (spread
// over its shards) and CALC_REFERENCE_SEED changes the seeds, for longer runs on demand.
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Arithmetic.h"
#include "runtime/Currency.h"

#include "Join.h"
#include "RandomCases.h"
#include "ReferenceCalculator.h"

namespace {

// Feeds the same random cases to the runtime and to the reference calculator and fails where their
// answers differ. A test is one pair of kind and shard: it seeds its own generator, works out its
// number of cases and runs the Compare function of its kind for each. The Compare functions bring
// both answers to a common form, a reference::Evaluation, an optional count or a string, and hand
// the verdict to a Tally, whose mismatch total decides the test. The case index picks the decimal
// separator, while the operators, operands and texts come from the generator.
enum class Kind { combine, text, evaluate };

// Set by the build. It must be above zero, since CasesFor divides by it.
constexpr int kShards = CALC_REFERENCE_SHARDS;

// Of every 10 cases, how many each kind runs.
int ShareOf(Kind kind)
{
    switch (kind) {
    case Kind::combine:
        return 3;
    case Kind::text:
        return 5;
    // Leaves the switch for the return below. The shares 3, 5 and 2 must add up to 10, or the
    // shards together run more or fewer cases than were asked for.
    case Kind::evaluate:
        break;
    }
    return 2;
}

// An unset or empty variable gives the fallback. A value that does not start with a number reads
// as 0.
std::uint64_t EnvironmentNumber(const char *name, std::uint64_t fallback)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

std::uint64_t CasesFor(Kind kind)
{
    const std::uint64_t total =
        EnvironmentNumber("CALC_REFERENCE_CASES", CALC_REFERENCE_DEFAULT_CASES);
    // Dividing by 10 first keeps the product from overflowing, and each division drops its
    // remainder: a total of 1005 over 4 shards gives 100 * 3 / 4 = 75 combine cases per shard, and
    // a total below 10 gives none.
    return total / 10 * static_cast<std::uint64_t>(ShareOf(kind)) / kShards;
}

// Kinds lie 1009 apart and shards 1 apart, so no two tests share a seed while there are at most
// 1009 shards. With base 1, evaluate (2) and shard 3 the seed is 1000003 + 2018 + 3 = 1002024. The
// numeric value of Kind goes in, so reordering the enumerators changes which cases run.
std::uint64_t SeedFor(Kind kind, int shard)
{
    const std::uint64_t base = EnvironmentNumber("CALC_REFERENCE_SEED", 20260401);
    return base * 1000003 + static_cast<std::uint64_t>(kind) * 1009
        + static_cast<std::uint64_t>(shard);
}

// The separators under test: both ASCII ones and one of two bytes (U+066B).
std::string_view SeparatorFor(std::uint64_t index)
{
    static const std::string_view separators[] = {",", ".", "\xD9\xAB"};
    // Cases 0, 1 and 2 take the comma, the point and the two-byte separator, then case 3 starts
    // over. The views point at literals and stay valid.
    return separators[index % std::size(separators)];
}

std::string Printable(std::string_view text)
{
    std::ostringstream out;
    out << '"';
    for (const char c : text) {
        // Where char is signed, a byte such as 0xD9 would be negative: it would count as below 32
        // and print as ffffffd9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 127 || c == '"' || c == '\\')
            out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
        else
            out << c;
    }
    out << '"';
    // The text is printed whole even when long; the size is only added after it.
    if (text.size() > 200)
        out << " (" << text.size() << " bytes)";
    return out.str();
}

std::string Describe(const std::optional<std::int64_t> &count)
{
    return count ? std::to_string(*count) : std::string("fails");
}

std::string Describe(const reference::Evaluation &e)
{
    if (e.outcome == reference::Outcome::value)
        return std::to_string(e.count);
    return reference::Join("failure ", std::to_string(static_cast<int>(e.outcome)), " ",
                           Printable(e.message));
}

// Failures carry a count of 0 and the runtime's own message, so the comparison covers the wording
// of the message as well as the outcome.
reference::Evaluation FromRuntime(const runtime::ArithmeticResult &result)
{
    switch (result.error) {
    case runtime::ArithmeticError::none:
        return {reference::Outcome::value, result.value.count, {}};
    case runtime::ArithmeticError::zeroDivide:
        return {reference::Outcome::zeroDivide, 0, std::string(runtime::kZeroDivideMessage)};
    case runtime::ArithmeticError::invalidOp:
        break;
    }
    return {reference::Outcome::invalidOp, 0, std::string(runtime::kInvalidOpMessage)};
}

// Turns the variant into the same form as the overload above. An alternative that none of the
// visitor's overloads accepts stops the build, so a new kind of error cannot slip through
// uncompared.
reference::Evaluation FromRuntime(const runtime::Evaluation &evaluation)
{
    struct Visitor
    {
        reference::Evaluation operator()(runtime::Currency c) const
        {
            return {reference::Outcome::value, c.count, {}};
        }
        reference::Evaluation operator()(const runtime::EConvertError &e) const
        {
            return {reference::Outcome::convertError, 0, std::string(e.message())};
        }
        reference::Evaluation operator()(const runtime::EZeroDivide &e) const
        {
            return {reference::Outcome::zeroDivide, 0, std::string(e.message())};
        }
        reference::Evaluation operator()(const runtime::EInvalidOp &e) const
        {
            return {reference::Outcome::invalidOp, 0, std::string(e.message())};
        }
    };
    return std::visit(Visitor {}, evaluation);
}

// Two failures are equal only if their messages match too.
bool operator==(const reference::Evaluation &a, const reference::Evaluation &b)
{
    return a.outcome == b.outcome && a.count == b.count && a.message == b.message;
}

// Reduces every parse error to nullopt, so the comparisons see that a text was refused but not for
// which reason.
std::optional<std::int64_t> RuntimeCount(std::string_view text,
                                         const runtime::FormatSettings &format)
{
    const runtime::ConvertResult result = runtime::ParseCurrency(text, format);
    if (result.error != runtime::ConvertError::none)
        return std::nullopt;
    return result.value.count;
}

// Counts the cases compared and reports the first few mismatches; describe() is only called
// for a mismatch.
class Tally
{
public:
    template<class Describe> void compare(bool same, Describe describe)
    {
        ++compared_;
        // The count goes up only on a mismatch and goes on past 10, while the messages stop there,
        // so a broad failure does not flood the log.
        if (!same && ++mismatches_ <= 10)
            ADD_FAILURE() << describe();
    }
    std::uint64_t compared() const { return compared_; }
    std::uint64_t mismatches() const { return mismatches_; }

private:
    std::uint64_t compared_ = 0;
    std::uint64_t mismatches_ = 0;
};

using reference::Join;

// Makes three comparisons per case: the combined result, the text of the first operand, and that
// text read back. The tally therefore ends at three times the number of cases for this kind.
void CompareCombine(reference::RandomCases &random, Tally &tally, std::uint64_t index)
{
    const int op = random.op();
    // Plain variables, which the lambdas below capture: clang 14 cannot capture a structured
    // binding, and clang 19 warns of one shadowed by an init-capture.
    const std::pair<std::int64_t, std::int64_t> operands = random.operands(op);
    const std::int64_t a = operands.first, b = operands.second;
    const reference::Evaluation expected = reference::Combine(op, a, b);
    // The same number goes to the reference as it is and to the runtime as a cast, so both must
    // number the operators alike.
    const reference::Evaluation actual =
        FromRuntime(runtime::Combine(static_cast<runtime::Operator>(op), {a}, {b}));
    tally.compare(actual == expected, [&] {
        return Join("Combine(", std::to_string(op), ", ", std::to_string(a), ", ",
                    std::to_string(b), "): runtime ", Describe(actual), ", reference ",
                    Describe(expected));
    });

    const runtime::FormatSettings format {std::string(SeparatorFor(index))};
    const std::string text = runtime::CurrencyToText({a}, format);
    const std::string expectedText = reference::CountToText(a, format.decimalSeparator);
    tally.compare(text == expectedText, [&] {
        return Join("CurrencyToText(", std::to_string(a), "): runtime ", Printable(text),
                    ", reference ", Printable(expectedText));
    });
    const std::optional<std::int64_t> readBack = RuntimeCount(text, format);
    // A text that fails to parse gives nullopt, which never equals a, so it counts as a mismatch.
    tally.compare(readBack == a, [&] {
        return Join("TextToCurrency(CurrencyToText(", std::to_string(a), ")) gives ",
                    Describe(readBack));
    });
}

// Both sides refusing the text counts as agreement, as nullopt equals nullopt.
void CompareText(reference::RandomCases &random, Tally &tally, std::uint64_t index)
{
    const runtime::FormatSettings format {std::string(SeparatorFor(index))};
    const std::string text = random.text(format.decimalSeparator);
    const std::optional<std::int64_t> expected =
        reference::TextToCount(text, format.decimalSeparator);
    const std::optional<std::int64_t> actual = RuntimeCount(text, format);
    tally.compare(actual == expected, [&] {
        return Join("TextToCurrency(", Printable(text), ", separator ",
                    Printable(format.decimalSeparator), "): runtime ", Describe(actual),
                    ", reference ", Describe(expected));
    });
}

void CompareEvaluate(reference::RandomCases &random, Tally &tally, std::uint64_t index)
{
    const runtime::FormatSettings format {std::string(SeparatorFor(index))};
    // The three draws are separate statements because the order in which function arguments are
    // evaluated is unspecified; drawn inside the calls, one seed could give different cases with
    // different compilers.
    const std::string first = random.operandText(format.decimalSeparator);
    const int op = random.op();
    const std::string second = random.operandText(format.decimalSeparator);
    const reference::Evaluation expected =
        reference::Evaluate(first, op, second, format.decimalSeparator);
    const reference::Evaluation actual = FromRuntime(
        runtime::TryEvaluate(first, static_cast<runtime::Operator>(op), second, format));
    tally.compare(actual == expected, [&] {
        return Join("Evaluate(", Printable(first), ", ", std::to_string(op), ", ",
                    Printable(second), ", separator ", Printable(format.decimalSeparator),
                    "): runtime ", Describe(actual), ", reference ", Describe(expected));
    });
}

class Differential : public testing::TestWithParam<std::tuple<Kind, int>>
{
};

TEST_P(Differential, RuntimeAgreesWithExactReference)
{
    const auto [kind, shard] = GetParam();
    // Each test has its own generator, so a shard run alone repeats the cases it had in the full
    // run.
    reference::RandomCases random(SeedFor(kind, shard));
    Tally tally;
    const std::uint64_t cases = CasesFor(kind);
    for (std::uint64_t i = 0; i < cases; ++i) {
        switch (kind) {
        case Kind::combine:
            CompareCombine(random, tally, i);
            break;
        case Kind::text:
            CompareText(random, tally, i);
            break;
        case Kind::evaluate:
            CompareEvaluate(random, tally, i);
            break;
        }
    }
    std::cout << "compared " << tally.compared() << " cases, " << tally.mismatches()
              << " mismatches\n";
    // Also puts the counts into GoogleTest's XML or JSON report.
    RecordProperty("compared", std::to_string(tally.compared()));
    RecordProperty("mismatches", std::to_string(tally.mismatches()));
    EXPECT_EQ(tally.mismatches(), 0U);
}

std::string KindName(Kind kind)
{
    switch (kind) {
    case Kind::combine:
        return "Combine";
    case Kind::text:
        return "Text";
    case Kind::evaluate:
        break;
    }
    return "Evaluate";
}

// CALC_REFERENCE_VARIANT names the arithmetic under test: X87 or Soft.
INSTANTIATE_TEST_SUITE_P(CALC_REFERENCE_VARIANT, Differential,
                         testing::Combine(testing::Values(Kind::combine, Kind::text,
                                                          Kind::evaluate),
                                          testing::Range(0, kShards)),
                         [](const auto &testInfo) {
                             // Gives names such as Text_3, unique for each pair and made of the
                             // letters, digits and underscores that GoogleTest accepts.
                             return Join(KindName(std::get<0>(testInfo.param)), "_",
                                         std::to_string(std::get<1>(testInfo.param)));
                         });

} // namespace
