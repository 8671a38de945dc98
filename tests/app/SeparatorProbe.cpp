// SPDX-License-Identifier: MIT
// Starts the application object as the program does and prints the decimal separator it read
// from the locale.
#include <iostream>

#include "toolkit/Application.h"

int main(int argc, char **argv)
{
    const toolkit::Application application(argc, argv);
    std::cout << application.formatSettings().decimalSeparator << '\n';
    return 0;
}
