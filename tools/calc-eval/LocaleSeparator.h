// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace calceval {

// The decimal separator of the user's locale as the C library has it, chosen by the first of
// LC_ALL, LC_NUMERIC and LANG that is set: "," for pt_BR.UTF-8, "." for C. A locale that is not
// installed on the machine is the C locale. May be empty, which FormatSettings reads as ".".
// Leaves the process in the C locale.
std::string LocaleDecimalSeparator();

} // namespace calceval
