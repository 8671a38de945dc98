// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include "toolkit/Application.h"

namespace test_application_detail {

inline toolkit::Application *&Living()
{
    static toolkit::Application *application = nullptr;
    return application;
}

// Ends the application after the last test, as the program's main does: Qt then frees its font
// caches and forgets the widgets left, so that LeakSanitizer finds a widget a test never freed,
// and not the caches of a Qt that drops its thread's data at exit without freeing them.
class EndAfterTheLastTest : public ::testing::Environment
{
public:
    void TearDown() override
    {
        delete Living();
        Living() = nullptr;
    }
};

} // namespace test_application_detail

// The test executable's application object, made on first use and kept to the end of the test
// run (Qt wants its application to outlive every widget of the tests).
inline toolkit::Application &TestApplication()
{
    static int argc = 1;
    static char name[] = "calculadora-test";
    static char *argv[] = {name, nullptr};
    toolkit::Application *&application = test_application_detail::Living();
    if (!application) {
        application = new toolkit::Application(argc, argv);
        ::testing::AddGlobalTestEnvironment(new test_application_detail::EndAfterTheLastTest);
    }
    return *application;
}
