// SPDX-License-Identifier: MIT
#include "LineEvaluator.h"

#include <optional>

#include "SafeText.h"
#include "runtime/Arithmetic.h"

namespace calceval {

namespace {

// Splits a line at its first two tabs, turns the middle field into an operator and hands the two
// outer fields, still as text, to TryEvaluate. The answer is then written from whichever
// alternative comes back, a value or a failure. Nothing is added to out before the line's form has
// been accepted.
std::optional<runtime::Operator> ParseOperator(std::string_view op)
{
    if (op == "-")
        return runtime::Operator::subtract;
    if (op == "+")
        return runtime::Operator::add;
    if (op == "*")
        return runtime::Operator::multiply;
    if (op == "/")
        return runtime::Operator::divide;
    return std::nullopt;
}

void AppendOutcome(const runtime::Evaluation &outcome, const runtime::FormatSettings &format,
                   std::string &out)
{
    if (const auto *value = std::get_if<runtime::Currency>(&outcome)) {
        out.append(runtime::CurrencyToText(*value, format));
        return;
    }
    std::visit(
        [&out](const auto &failure) {
            // The visitor is compiled for every alternative, Currency included, so the body is
            // kept to the types derived from Exception.
            if constexpr (std::is_base_of_v<runtime::Exception, std::decay_t<decltype(failure)>>) {
                out.append(failure.typeName()).append(": ");
                AppendSafeText(failure.message(), out);
            }
        },
        outcome);
}

} // namespace

bool EvaluateLine(std::string_view line, const runtime::FormatSettings &format, std::string &out)
{
    const std::size_t firstTab = line.find('\t');
    if (firstTab == std::string_view::npos)
        return false;
    const std::size_t secondTab = line.find('\t', firstTab + 1);
    if (secondTab == std::string_view::npos)
        return false;
    // In "12\t+\t3" the tabs are at 2 and 4, so the operator is the one character at 3. A third
    // tab would stay in the second operand.
    const auto op = ParseOperator(line.substr(firstTab + 1, secondTab - firstTab - 1));
    if (!op)
        return false;
    AppendOutcome(
        runtime::TryEvaluate(line.substr(0, firstTab), *op, line.substr(secondTab + 1), format),
        format, out);
    out.push_back('\n');
    return true;
}

} // namespace calceval
