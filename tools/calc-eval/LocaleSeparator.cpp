// SPDX-License-Identifier: MIT
#include "LocaleSeparator.h"

#include <clocale>

namespace calceval {

std::string LocaleDecimalSeparator()
{
    // Only the numeric category is asked for, so that a missing locale for another category
    // does not hide it; when the locale is missing, setlocale leaves C's ".".
    std::setlocale(LC_NUMERIC, "");
    std::string separator = std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

} // namespace calceval
