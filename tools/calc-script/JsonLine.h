// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <QStringView>

#include "Outcome.h"

namespace calcscript {

// Appends text to out as a JSON string in UTF-8, quotes included: `"` and `\` are escaped, as
// are the control characters below U+0020 (\b \f \n \r \t, or \u00XX for the rest); everything
// else is written as UTF-8. An unpaired surrogate, which UTF-8 cannot hold, becomes U+FFFD.
void AppendJsonString(std::string &out, QStringView text);

// The outcome as one JSON object and a line feed, keys in this order:
//   {"display": "5", "operation": 0, "first": "", "focus": "EDisplay"}
// followed, only when they happened, by "warning": the message, and "error": the message with
// "failure": the type name. A missing focus is null.
std::string JsonLine(const Outcome &outcome);

} // namespace calcscript
