// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "runtime/FormatSettings.h"

namespace calceval {

// Evaluates one line "FIRST<TAB>OP<TAB>SECOND" (no line break) and appends the answer and a
// line break to out: the result as CurrencyToText writes it, or "FailureType: message" with the
// message's control characters written as AppendSafeText writes them.
// Returns false, appending nothing, when the line is not of that form.
bool EvaluateLine(std::string_view line, const runtime::FormatSettings &format, std::string &out);

} // namespace calceval
