// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "runtime/FormatSettings.h"

namespace runtime {

// The environment variables that choose the locale of numbers, as POSIX reads them; nullptr or
// "" for one that is not set.
struct LocaleVariables
{
    const char *lcAll = nullptr;
    const char *lcNumeric = nullptr;
    const char *lang = nullptr;
};

// LC_ALL, LC_NUMERIC and LANG of this process.
LocaleVariables ProcessLocaleVariables();

// The locale that numbers follow: the first of LC_ALL, LC_NUMERIC and LANG that is set and not
// empty, "C" when none is. A variable naming a locale that is not there is still the one chosen,
// as the C library chooses it: LC_NUMERIC=de_DE.UTF-8 with LANG=pt_BR.UTF-8 -> "de_DE.UTF-8".
std::string_view NumericLocaleName(const LocaleVariables &variables);

// The number format of the locale called name, from the C library's locale data (on Debian the
// locales of the locales and locales-all packages): its decimal separator in UTF-8, "pt_BR.UTF-8"
// -> ",", "en_US.UTF-8" -> ".", "ps_AF" -> "\u066B". "." when no such locale is on the
// machine, when name cannot name one, when the locale gives no separator, or on a platform
// without per-thread locales. Changes neither the process's locale nor the calling thread's.
FormatSettings FormatSettingsOfLocale(std::string_view name);

// The user's number format: FormatSettingsOfLocale(NumericLocaleName(variables)). The window and
// calc-eval both read it so.
FormatSettings UserFormatSettings(const LocaleVariables &variables = ProcessLocaleVariables());

} // namespace runtime
