// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/FormatSettings.h"

namespace toolkit {

// The user's number format, by the rule calc-eval follows too (runtime::UserFormatSettings): the
// decimal separator of the locale that the first of LC_ALL, LC_NUMERIC and LANG names, as the C
// library's locale data has it; "." when that locale is not on the machine or gives none.
runtime::FormatSettings SystemFormatSettings();

} // namespace toolkit
