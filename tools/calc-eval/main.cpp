// SPDX-License-Identifier: MIT
// calc-eval: evaluates lines "FIRST<TAB>OP<TAB>SECOND" from standard input as the calculator's
// "=" would, one answer a line on standard output.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "BinaryStdio.h"
#include "LineEvaluator.h"
#include "LineReader.h"
#include "runtime/LocaleFormat.h"

namespace {

constexpr std::size_t kFlushSize = 1 << 16;

void PrintUsage(std::FILE *out)
{
    std::fputs("usage: calc-eval [--separator S]\n"
               "Reads lines FIRST<TAB>OP<TAB>SECOND (OP one of - + * /) from standard input and\n"
               "writes each result, or FailureType: message, on a line of standard output.\n"
               "  --separator S  the decimal separator (default: the locale's, from LC_ALL,\n"
               "                 LC_NUMERIC or LANG; \".\" when it gives none)\n",
               out);
}

bool Flush(std::string &out)
{
    const bool ok = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    out.clear();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    runtime::FormatSettings format = runtime::UserFormatSettings();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--separator" && i + 1 < argc && argv[i + 1][0] != '\0') {
            format.decimalSeparator = argv[++i];
        } else if (arg == "--help") {
            PrintUsage(stdout);
            return 0;
        } else {
            PrintUsage(stderr);
            return 2;
        }
    }

    std::string out;
    out.reserve(kFlushSize * 2);
    calceval::UseBinaryStdio();
    calceval::LineReader lines(stdin);
    long lineNumber = 0;
    int status = 0;
    while (const std::optional<std::string_view> text = lines.next()) {
        ++lineNumber;
        if (!calceval::EvaluateLine(*text, format, out)) {
            std::fprintf(stderr,
                         "calc-eval: line %ld: expected FIRST<TAB>OP<TAB>SECOND with OP "
                         "one of - + * /\n",
                         lineNumber);
            status = 2;
            break;
        }
        if (out.size() >= kFlushSize && !Flush(out))
            status = 1;
    }
    if (status == 0 && lines.failed())
        status = 1;
    if (!Flush(out) || std::fflush(stdout) != 0)
        status = status == 0 ? 1 : status;
    return status;
}
