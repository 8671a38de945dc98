// SPDX-License-Identifier: MIT
// Feeds any bytes to TextToCurrency. The first byte picks the separator ("," and "." stand for
// themselves, another byte for one of them or the two bytes of U+066B), the rest is the text.
// Beyond running clean under the sanitizers: a text that converts reads back to the same count from
// CurrencyToText, and the count agrees with the exact reference; so does the whole evaluation of a
// text that holds two operands.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/Arithmetic.h"
#include "runtime/Currency.h"

#include "ReferenceCalculator.h"

namespace {

// In the order of runtime::Operator.
constexpr std::string_view kOperators = "-+*/";

[[noreturn]] void Fail(const char *what, std::string_view text)
{
    std::fprintf(stderr, "%s: %zu bytes: %.*s\n", what, text.size(), static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

void CheckConversion(std::string_view text, const runtime::FormatSettings &format)
{
    const runtime::ConvertResult result = runtime::ParseCurrency(text, format);
    const std::optional<std::int64_t> expected =
        reference::TextToCount(text, format.decimalSeparator);
    const bool converted = result.error == runtime::ConvertError::none;
    if (converted != expected.has_value() || (converted && result.value.count != *expected))
        Fail("the runtime and the reference disagree", text);
    if (!converted)
        return;
    const std::string written = runtime::CurrencyToText(result.value, format);
    const runtime::ConvertResult readBack = runtime::ParseCurrency(written, format);
    if (readBack.error != runtime::ConvertError::none || readBack.value != result.value)
        Fail("CurrencyToText does not read back", text);
}

// A text "OP FIRST<tab>SECOND", OP one of "-+*/", is also evaluated as Calculate would.
void CheckEvaluation(std::string_view text, const runtime::FormatSettings &format)
{
    const std::size_t tab = text.find('\t');
    const std::size_t op = text.empty() ? std::string_view::npos : kOperators.find(text[0]);
    if (tab == std::string_view::npos || op == std::string_view::npos)
        return;
    const std::string_view first = text.substr(1, tab - 1);
    const std::string_view second = text.substr(tab + 1);
    const reference::Evaluation expected =
        reference::Evaluate(first, static_cast<int>(op), second, format.decimalSeparator);
    const runtime::Evaluation actual =
        runtime::TryEvaluate(first, static_cast<runtime::Operator>(op), second, format);
    if (static_cast<std::size_t>(expected.outcome) != actual.index())
        Fail("the evaluation's outcome differs from the reference", text);
    const auto *value = std::get_if<runtime::Currency>(&actual);
    if (value != nullptr && value->count != expected.count)
        Fail("the evaluation's value differs from the reference", text);
}

} // namespace

// Nothing of this target outlives an input.
extern "C" void FuzzTargetEnd() { }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char *const separators[] = {",", ".", "\xD9\xAB"};
    const char first = static_cast<char>(data[0]);
    const runtime::FormatSettings format {first == ','       ? ","
                                              : first == '.' ? "."
                                                             : separators[data[0] % 3]};
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    CheckConversion(text, format);
    CheckEvaluation(text, format);
    return 0;
}
