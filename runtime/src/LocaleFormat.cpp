// SPDX-License-Identifier: MIT
#include "runtime/LocaleFormat.h"

#include <cstdlib>
#include <string>

#if __has_include(<langinfo.h>) && !defined(_WIN32)
#include <langinfo.h>
#include <locale.h>
#define CALC_HAVE_NEWLOCALE 1
#endif

namespace runtime {

namespace {

bool IsSet(const char *variable)
{
    return variable != nullptr && *variable != '\0';
}

#ifdef CALC_HAVE_NEWLOCALE
bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}
#endif

} // namespace

LocaleVariables ProcessLocaleVariables()
{
    return {std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG")};
}

std::string_view NumericLocaleName(const LocaleVariables &variables)
{
    for (const char *variable : {variables.lcAll, variables.lcNumeric, variables.lang}) {
        if (IsSet(variable))
            return variable;
    }
    return "C";
}

FormatSettings FormatSettingsOfLocale(std::string_view name)
{
    FormatSettings format;
#ifdef CALC_HAVE_NEWLOCALE
    // The character set comes with the separator, so that its bytes can be read as UTF-8.
    const std::string localeName(name);
    locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, localeName.c_str(), locale_t {});
    if (locale == locale_t {})
        return format;
    const std::string_view separator = nl_langinfo_l(RADIXCHAR, locale);
    const std::string_view codeset = nl_langinfo_l(CODESET, locale);
    // Debian's locales write their separators in ASCII or in UTF-8; bytes of another character
    // set are not taken for UTF-8.
    if (!separator.empty() && (IsAscii(separator) || codeset == "UTF-8"))
        format.decimalSeparator = separator;
    freelocale(locale);
#else
    static_cast<void>(name);
#endif
    return format;
}

FormatSettings UserFormatSettings(const LocaleVariables &variables)
{
    return FormatSettingsOfLocale(NumericLocaleName(variables));
}

} // namespace runtime
