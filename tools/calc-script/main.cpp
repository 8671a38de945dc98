// SPDX-License-Identifier: MIT
// calc-script: drives the calculator window from a script of actions on standard input and
// answers each with one JSON line on standard output. See ScriptLine.h and JsonLine.h.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include "JsonLine.h"
#include "ScenarioDriver.h"
#include "ScriptLine.h"
#include "calculator/Unit1.h"
#include "toolkit/Application.h"

namespace {

constexpr int kUnreadable = 2;
constexpr int kFailed = 1;

void PrintUsage(std::FILE *out)
{
    std::fputs(
        "usage: calc-script [--separator S]\n"
        "Drives the calculator window from actions on standard input, one a line:\n"
        "  click C      clicks the button captioned C (0-9 + - * / = C), or 'click display'\n"
        "  type TEXT    types TEXT's characters, one key each, to the focused control\n"
        "  key NAME     presses Enter, Escape, Backspace, Tab or Space\n"
        "  paste TEXT   replaces the display's text with TEXT through the clipboard\n"
        "  restart      starts again with a fresh window and an empty clipboard\n"
        "and writes after each the display, the state and any dialog as a JSON line.\n"
        "  --separator S  the decimal separator (default: the locale's, else \".\")\n",
        out);
}

struct Options
{
    std::optional<std::string> separator;
    bool help = false;
};

std::optional<Options> ReadOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--separator" && i + 1 < argc && argv[i + 1][0] != '\0'
            && QByteArray(argv[i + 1]).isValidUtf8()) {
            options.separator = argv[++i];
        } else if (arg == "--help") {
            options.help = true;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

bool Write(const std::string &line)
{
    return std::fwrite(line.data(), 1, line.size(), stdout) == line.size()
        && std::fflush(stdout) == 0;
}

// Reads one line without its line feed into line, a byte at a time, so that nothing is read ahead
// of the action at hand; false at the end of the input when no byte was left.
bool ReadLine(std::FILE *in, std::string &line)
{
    line.clear();
    for (int c; (c = std::getc(in)) != EOF;) {
        if (c == '\n')
            return true;
        line.push_back(static_cast<char>(c));
    }
    return !line.empty();
}

// The window a script drives and its driver; a restart puts fresh ones in their place.
class Calculator
{
public:
    // Throws std::runtime_error when the window lacks a control the driver needs.
    Calculator() { make(); }
    ~Calculator() { FrmCalc = nullptr; }

    TFrmCalc &form() { return *m_form; }
    calcscript::ScenarioDriver &driver() { return *m_driver; }

    // A new window in the start state in place of the old, shown, and an empty clipboard.
    void restart()
    {
        const std::unique_ptr<TFrmCalc> old = std::move(m_form);
        m_driver.reset();
        QGuiApplication::clipboard()->clear();
        make();
        m_form->show();
        old->close();
    }

private:
    void make()
    {
        m_form = std::make_unique<TFrmCalc>();
        FrmCalc = m_form.get();
        m_driver.emplace(*m_form);
    }

    std::unique_ptr<TFrmCalc> m_form;
    std::optional<calcscript::ScenarioDriver> m_driver;
};

bool WaitUntilReady(Calculator &calculator)
{
    if (calculator.driver().waitUntilReady())
        return true;
    std::fputs("calc-script: the window was not shown with the focus in the display\n", stderr);
    return false;
}

// Reads and performs the script; returns the exit status.
int RunScript(Calculator &calculator)
{
    if (!WaitUntilReady(calculator))
        return kFailed;
    std::string text;
    long lineNumber = 0;
    int status = 0;
    while (status == 0 && ReadLine(stdin, text)) {
        ++lineNumber;
        const calcscript::ScriptLine line = calcscript::ParseScriptLine(text);
        if (const auto *unreadable = std::get_if<calcscript::Unreadable>(&line)) {
            std::fprintf(stderr, "calc-script: line %ld: %s\n", lineNumber,
                         unreadable->reason.c_str());
            status = kUnreadable;
        } else if (const auto *action = std::get_if<calcscript::Action>(&line)) {
            if (!Write(calcscript::JsonLine(calculator.driver().perform(*action))))
                status = kFailed;
        } else if (std::holds_alternative<calcscript::Restart>(line)) {
            calculator.restart();
            if (!WaitUntilReady(calculator))
                status = kFailed;
        }
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = ReadOptions(argc, argv);
    if (!options || options->help) {
        PrintUsage(options ? stdout : stderr);
        return options ? 0 : kUnreadable;
    }
    // Without a screen of its own: the offscreen platform, unless the caller chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    toolkit::Application application(argc, argv);
    application.setTitle(QStringLiteral("Calculadora"));
    if (options->separator)
        application.setFormatSettings(runtime::FormatSettings {*options->separator});

    std::optional<Calculator> calculator;
    try {
        calculator.emplace();
    } catch (const std::runtime_error &missing) {
        std::fprintf(stderr, "calc-script: %s\n", missing.what());
        return kFailed;
    }
    int status = 0;
    // Without a context object: a restart deletes the first window while this runs.
    QTimer::singleShot(0, [&] {
        status = RunScript(*calculator);
        calculator->form().close();
        QCoreApplication::quit();
    });
    application.run(&calculator->form());
    return status;
}
