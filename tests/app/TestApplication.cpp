// SPDX-License-Identifier: MIT
#include "TestApplication.h"

#include <QString>

toolkit::Application &TheApplication()
{
    static int argc = 1;
    static char name[] = "app_test";
    static char *argv[] = {name, nullptr};
    // Never destroyed: at exit, Qt's own statics (the input devices that QTest creates) would
    // already be gone when the QApplication inside tried to delete them.
    static toolkit::Application *application = [] {
        auto *made = new toolkit::Application(argc, argv);
        made->setTitle(QStringLiteral("Calculadora"));
        return made;
    }();
    return *application;
}
