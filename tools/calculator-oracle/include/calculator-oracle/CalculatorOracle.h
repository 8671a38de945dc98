// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringView>

#include "runtime/FormatSettings.h"

// The calculator's rules written once for the tests, apart from calculator/: what each click,
// key and edit of the display must do to the state and which dialog it must raise. The form
// fuzzer, the soak test and calc-soak drive the real window and hold what it did against
// this. Only the runtime's conversions and arithmetic are shared with the program.
namespace calcoracle {

// The operation codes as the window reports them: 0 to 3 an operation, 4 the cleared state.
inline constexpr int kCleared = 4;

// What the calculator keeps between two actions.
struct CalculatorState
{
    int operation = 0;
    QString firstOperand; // as stored, untrimmed
    QString display;

    bool operator==(const CalculatorState &) const = default;
};

// A dialog that an action raised.
struct Dialog
{
    enum class Kind { warning, error };

    Kind kind = Kind::warning;
    QString text;
    QString failureType; // for an error box: the failure's type name, such as "EConvertError"

    bool operator==(const Dialog &) const = default;
};

// What holds the keyboard focus when a key is pressed.
struct Focus
{
    enum class Holder { display, button, window }; // window: no control, the window itself

    Holder holder = Holder::display;
    QString caption; // of the button
};

// Where the display's caret and selection stand before a key.
struct Caret
{
    qsizetype position = 0;
    qsizetype selectionStart = 0;
    qsizetype selectionLength = 0;
};

// What an action must leave.
struct Expectation
{
    // How much of the display the rules fix: all of it, or only that the edit box edited it,
    // or that it deleted from it.
    enum class Display { exact, edited, notLonger };

    CalculatorState state;
    Display display = Display::exact;
    std::optional<Dialog> dialog; // the one dialog due, if any
};

class CalculatorOracle
{
public:
    explicit CalculatorOracle(runtime::FormatSettings format);

    // A click on the button with caption ("0" to "9", "+", "-", "*", "/", "=", "C").
    Expectation click(const CalculatorState &before, QStringView caption) const;

    // A key without modifiers sent to the focus, named by what it types: "\r" Enter, "\x1b"
    // Escape, "\b" Backspace, "\x7f" Delete, " " Space, "\t" Tab, a character, or "" for a
    // key that types nothing (an arrow, Home, End). With the caret, a character typed into the
    // display is due exactly where it stands.
    Expectation key(const CalculatorState &before, const Focus &focus, QStringView typed,
                    std::optional<Caret> caret = std::nullopt) const;

    // The display edited by the edit box alone (a paste, an undo): to text when it is known.
    Expectation displayEdit(const CalculatorState &before, std::optional<QString> text) const;

    // An action that is no event of the calculator: a focus change, a caret move.
    Expectation nothing(const CalculatorState &before) const;

    // What is wrong with the state and the dialogs after the action, or nothing.
    static std::optional<std::string> check(const Expectation &expected,
                                            const CalculatorState &after,
                                            const std::vector<Dialog> &dialogs);

    // What is wrong after an action the rules do not pin down (a key with Ctrl), measured by
    // what holds after every action: a valid code, at most one dialog, a warning only from "="
    // in the cleared state, and no change with either dialog.
    static std::optional<std::string> checkInvariants(const CalculatorState &before,
                                                      const CalculatorState &after,
                                                      const std::vector<Dialog> &dialogs);

private:
    Expectation equals(const CalculatorState &before) const;
    Expectation selectOperation(const CalculatorState &before, int operation) const;
    Expectation clear(const CalculatorState &before) const;

    runtime::FormatSettings m_format;
};

} // namespace calcoracle
