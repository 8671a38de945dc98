// SPDX-License-Identifier: MIT
// calc-eval: evaluates lines "FIRST<TAB>OP<TAB>SECOND" from standard input as the calculator's
// "=" would, one answer a line on standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "BinaryStdio.h"
#include "LineEvaluator.h"
#include "LineReader.h"
#include "SafeText.h"
#include "runtime/LocaleFormat.h"

namespace {

// Reads the options, then passes each input line to EvaluateLine, which adds its answer to one
// string that Flush() sends to standard output in blocks. Whatever ends the input early, the
// answers gathered so far are written before the message about it. Exit status 1 stands for a
// failed read or write, 2 for bad arguments or a line that cannot be taken.
constexpr std::size_t kFlushSize = 1 << 16;
constexpr std::size_t kMaxLineLength = 1 << 20;

void PrintUsage(std::FILE *out)
{
    std::fputs("usage: calc-eval [--separator S]\n"
               "Reads lines FIRST<TAB>OP<TAB>SECOND (OP one of - + * /) from standard input and\n"
               "writes each result, or FailureType: message, on a line of standard output.\n"
               "  --separator S  the decimal separator (default: the locale's, from LC_ALL,\n"
               "                 LC_NUMERIC or LANG; \".\" when that locale is not installed\n"
               "                 or gives none)\n",
               out);
}

// Why separator cannot be one, or nothing when it can.
const char *SeparatorProblem(std::string_view separator)
{
    switch (runtime::CheckSeparator(separator)) {
    case runtime::SeparatorFault::none:
        return nullptr;
    case runtime::SeparatorFault::empty:
        return "may not be empty";
    case runtime::SeparatorFault::notUtf8:
        return "is not UTF-8";
    case runtime::SeparatorFault::usedByNumbers:
        return "may not hold a digit, e, E, +, - or a blank, which numbers are written with";
    }
    // Reached only by a value that no case lists. The switch has no default, so a compiler can
    // warn when a new fault lacks its case.
    return "is not a separator";
}

int RefuseSeparator(std::string_view separator, const char *problem)
{
    // The argument may hold control characters or malformed UTF-8, so it is escaped before it
    // reaches the terminal.
    std::string shown;
    calceval::AppendSafeText(separator, shown);
    std::fprintf(stderr, "calc-eval: the separator '%s' %s\n", shown.c_str(), problem);
    return 2;
}

bool Flush(std::string &out)
{
    // An empty string counts as written, since fwrite then returns 0, which equals its size.
    const bool ok = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    out.clear();
    return ok;
}

// Call it right after the Flush() that failed: another library call in between could change errno
// and so the reason shown.
int WriteFailed()
{
    std::fprintf(stderr, "calc-eval: cannot write standard output: %s\n", std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    runtime::FormatSettings format = runtime::UserFormatSettings();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // As the last argument, --separator has no value to take and ends in the usage text with
        // status 2.
        if (arg == "--separator" && i + 1 < argc) {
            const std::string_view separator = argv[++i];
            if (const char *problem = SeparatorProblem(separator))
                return RefuseSeparator(separator, problem);
            format.decimalSeparator = separator;
        } else if (arg == "--help") {
            PrintUsage(stdout);
            return 0;
        } else {
            PrintUsage(stderr);
            return 2;
        }
    }

    std::string out;
    // A flush comes once out holds 65536 bytes; the other half is room for the answer that crosses
    // that mark, so that the string need not grow.
    out.reserve(kFlushSize * 2);
    calceval::UseBinaryStdio();
    // The answers are gathered in out; each block goes straight to the file, so that the first
    // write that fails is seen at once.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    calceval::LineReader lines(stdin, kFlushSize, kMaxLineLength);
    long lineNumber = 0;
    while (const std::optional<std::string_view> text = lines.next()) {
        ++lineNumber;
        if (!calceval::EvaluateLine(*text, format, out)) {
            if (!Flush(out))
                return WriteFailed();
            std::fprintf(stderr,
                         "calc-eval: line %ld: expected FIRST<TAB>OP<TAB>SECOND with OP "
                         "one of - + * /\n",
                         lineNumber);
            return 2;
        }
        if (out.size() >= kFlushSize && !Flush(out))
            return WriteFailed();
    }
    // The remainder goes out before the reader's state is looked at, so that a long line or a
    // failed read does not cost the answers before it.
    if (!Flush(out))
        return WriteFailed();
    if (lines.tooLong()) {
        std::fprintf(stderr, "calc-eval: line %ld: longer than %zu bytes, the longest line read\n",
                     lineNumber + 1, kMaxLineLength);
        return 2;
    }
    if (lines.failed()) {
        std::fprintf(stderr, "calc-eval: cannot read standard input: %s\n",
                     std::strerror(lines.error()));
        return 1;
    }
    return 0;
}
