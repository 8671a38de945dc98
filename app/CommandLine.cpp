// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <string_view>

namespace {

// Walks the arguments in order, and the first --version or --help settles the call: its text goes
// to out and 0 comes back. Running out of arguments gives std::nullopt.
constexpr std::string_view usage =
    "Usage: calculadora [Qt options]\n"
    "A small fixed-point desktop calculator.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The options of every Qt program (such as -platform and -style)\n"
    "are accepted; other arguments are ignored.\n";

} // namespace

std::optional<int> AnswerInformationRequest(int argc, const char *const *argv, std::FILE *out)
{
    for (int i = 1; i < argc; ++i) {
        // As a string_view, == compares characters rather than pointers, and the whole argument
        // must match.
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "--version") {
            std::fputs("calculadora " CALC_VERSION "\n", out);
            return 0;
        }
        if (argument == "--help") {
            std::fwrite(usage.data(), 1, usage.size(), out);
            return 0;
        }
    }
    return std::nullopt;
}
