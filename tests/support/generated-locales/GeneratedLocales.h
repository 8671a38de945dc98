// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

// Locales compiled by the test from the C library's locale sources (Debian's locales package)
// into a folder of its own, so that a test does not depend on the locales the machine has
// generated; one that the machine has already (locales-all) is taken as it is. A program finds them
// through LOCPATH (environment()); the folder goes with the object.
class GeneratedLocales
{
public:
    // Each name is SOURCE.CHARSET, as "pt_BR.UTF-8": compiled from the source SOURCE in CHARSET.
    explicit GeneratedLocales(const std::vector<std::string> &names);
    ~GeneratedLocales();
    GeneratedLocales(const GeneratedLocales &) = delete;
    GeneratedLocales &operator=(const GeneratedLocales &) = delete;

    // Empty when every locale was compiled; otherwise why not (no localedef, no sources).
    const std::string &missing() const { return m_missing; }

    // LOCPATH for a program that is to find them.
    ChildProcess::EnvironmentChanges environment() const;

    // A locale name that no machine can have: the C library takes no name with a "/" inside
    // it for a locale, so this is not there whatever is installed.
    static constexpr const char *absent = "pt_BR.UTF-8/not-installed";

private:
    std::filesystem::path m_folder;
    std::string m_missing;
};
