// SPDX-License-Identifier: MIT
#include "GeneratedLocales.h"

#include <locale.h>

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The name counts as installed only when the C library can load every category of it; the object
// is freed at once, as only the answer matters.
bool IsInstalled(const std::string &name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), locale_t {});
    if (locale == locale_t {})
        return false;
    freelocale(locale);
    return true;
}

fs::path MakeFolder()
{
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string and holds
    // the real folder's path afterwards.
    std::string pattern = (fs::temp_directory_path() / "calc-locales-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the locales");
    return pattern;
}

} // namespace

// Stops at the first locale that cannot be made, with the reason in m_missing; the names after it
// are not tried.
GeneratedLocales::GeneratedLocales(const std::vector<std::string> &names) : m_folder(MakeFolder())
{
    for (const std::string &name : names) {
        if (IsInstalled(name))
            continue;
        // "pt_BR.UTF-8" gives the source "pt_BR" and the charset "UTF-8".
        const auto dot = name.find('.');
        const std::string source = name.substr(0, dot);
        const std::string charset = name.substr(dot + 1);
        if (!fs::exists("/usr/share/i18n/locales/" + source)) {
            m_missing = "no locale source " + source + " (install the locales package)";
            return;
        }
        // localedef warns, and exits with 1, over characters a charset lacks; -c writes the
        // locale all the same, so that its folder tells whether it was made.
        try {
            ChildProcess::Options quiet;
            quiet.quiet = true;
            // Declared inside the try block, so a localedef still running after the wait is killed
            // as the block ends.
            ChildProcess localedef(
                {"localedef", "-c", "-i", source, "-f", charset, (m_folder / name).string()},
                quiet);
            localedef.waitForExit(std::chrono::seconds(120));
        } catch (const std::runtime_error &) {
            m_missing = "no localedef";
            return;
        }
        if (!fs::exists(m_folder / name / "LC_NUMERIC")) {
            m_missing = "localedef could not make " + name;
            return;
        }
    }
}

GeneratedLocales::~GeneratedLocales()
{
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

ChildProcess::EnvironmentChanges GeneratedLocales::environment() const
{
    return {{"LOCPATH", m_folder.string()}};
}
