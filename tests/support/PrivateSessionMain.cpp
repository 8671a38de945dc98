// SPDX-License-Identifier: MIT
// The GoogleTest main of every test program that starts the calculator or a server: the program
// runs itself again inside private-session.sh, so that whatever its tests start finds a private
// D-Bus session bus, HOME and XDG_RUNTIME_DIR and leaves nothing behind on the machine. Listing
// the tests (CTest's discovery at build time) starts nothing and needs no session.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool OnlyListsTests(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--gtest_list_tests")
            return true;
    }
    return false;
}

// Replaces this process with private-session.sh running argv; returns only when that fails.
void RunAgainInPrivateSession(char **argv)
{
    std::vector<char *> command {const_cast<char *>(CALC_PRIVATE_SESSION_SH)};
    for (char **argument = argv; *argument; ++argument)
        command.push_back(*argument);
    command.push_back(nullptr);
    execv(command.front(), command.data());
    std::perror(CALC_PRIVATE_SESSION_SH);
}

} // namespace

int main(int argc, char **argv)
{
    // private-session.sh sets CALC_PRIVATE_SESSION for the command it runs.
    if (!std::getenv("CALC_PRIVATE_SESSION") && !OnlyListsTests(argc, argv)) {
        RunAgainInPrivateSession(argv);
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
