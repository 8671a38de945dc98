// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/Application.h"

// The test executable's application object, made on first use and kept to the end of the process
// (Qt wants its application to outlive every widget, including those of static fixtures).
inline toolkit::Application &TestApplication()
{
    static int argc = 1;
    static char name[] = "calculadora-test";
    static char *argv[] = {name, nullptr};
    static auto *application = new toolkit::Application(argc, argv);
    return *application;
}
