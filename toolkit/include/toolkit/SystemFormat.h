// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/FormatSettings.h"

namespace toolkit {

// The user's number format: the decimal separator of QLocale::system() (which reads LC_ALL, then
// LC_NUMERIC, then LANG, whether or not that locale is generated), "." when it gives none.
runtime::FormatSettings SystemFormatSettings();

} // namespace toolkit
