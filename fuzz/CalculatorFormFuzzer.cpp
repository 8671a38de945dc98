// SPDX-License-Identifier: MIT
// Drives the calculator window offscreen with the actions a user has: clicks on the sixteen
// buttons, keys to the focused control, texts pasted into the display, focus and caret moves.
// The first byte picks the separator, then each action takes a byte and its arguments. After
// every action the state, the display and the dialogs are held against the calculator's rules
// (CalculatorOracle).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>

#include "FormActionCounts.h"
#include "calculator-oracle/CalculatorOracle.h"
#include "calculator/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Edit.h"

// Plays each fuzzer input as a script of user actions on one real calculator window.
// LLVMFuzzerTestOneInput wraps the input in Bytes and hands it to a Harness that is built once and
// reused, so each run first brings the window back to its start state. An action notes the state
// before it, acts through Qt, and compares the new state and the recorded dialogs with what the
// oracle derives from the old state. The first mismatch is printed and aborts the process. The
// counters here add up over all runs.
FormActionCounts g_counts;

namespace {

using calcoracle::CalculatorOracle;
using calcoracle::CalculatorState;
using calcoracle::Dialog;
using calcoracle::Expectation;
using calcoracle::Focus;

// A cursor over the input, which it does not own. Past the end it yields 0, so an action cut short
// still completes: a last byte of 4 selects a paste, whose count then reads as 0 and inserts an
// empty text.
class Bytes
{
public:
    Bytes(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) { }
    bool empty() const { return position_ == size_; }
    unsigned next() { return empty() ? 0 : data_[position_++]; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// One keystroke as Qt delivers it. The code and the text are independent, so a character without a
// key code of its own goes with Qt::Key_unknown.
struct Key
{
    int code;
    const char *text; // UTF-8
};

// The keys typed: what the display lets through, what it filters out, and editing keys.
const Key kKeys[] = {
    {Qt::Key_0, "0"},         {Qt::Key_1, "1"},          {Qt::Key_5, "5"},
    {Qt::Key_9, "9"},         {Qt::Key_Comma, ","},      {Qt::Key_Period, "."},
    {Qt::Key_Plus, "+"},      {Qt::Key_Minus, "-"},      {Qt::Key_Asterisk, "*"},
    {Qt::Key_Slash, "/"},     {Qt::Key_Return, "\r"},    {Qt::Key_Enter, "\r"},
    {Qt::Key_Escape, "\x1b"}, {Qt::Key_Backspace, "\b"}, {Qt::Key_Delete, "\x7f"},
    {Qt::Key_Left, ""},       {Qt::Key_Home, ""},        {Qt::Key_End, ""},
    {Qt::Key_A, "a"},         {Qt::Key_E, "e"},          {Qt::Key_Space, " "},
    {Qt::Key_Tab, "\t"},      {Qt::Key_unknown, "\x01"}, {Qt::Key_Eacute, "é"},
    {Qt::Key_unknown, "٣"},   {Qt::Key_unknown, "٫"},    {Qt::Key_unknown, "€"},
};

// Pieces of pasted texts.
const std::string_view kPieces[] = {"1",
                                    "9",
                                    "0",
                                    "000000000000",
                                    "99999999999999999999",
                                    ",",
                                    ".",
                                    "٫",
                                    "e",
                                    "E5",
                                    "e-9",
                                    "e4999",
                                    "-",
                                    "+",
                                    " ",
                                    "\t",
                                    "\n",
                                    std::string_view("\0", 1),
                                    "922337203685477,5807",
                                    "x",
                                    "١٢"};

// A key's text for a message: control characters as \xNN.
std::string Printable(const QString &text)
{
    std::string printable;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            // Only units below 0x80 get here, so the result is four characters, such as \x1b, and
            // the terminating null.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c.unicode());
            printable += escaped;
        } else {
            printable += QString(c).toStdString();
        }
    }
    return printable;
}

// Aborting, unlike a normal return, makes libFuzzer report a crash and save the input that led to
// it.
[[noreturn]] void Fail(const std::string &what)
{
    std::fprintf(stderr, "calculator_form: %s\n", what.c_str());
    std::abort();
}

// Owns the application, the window and the dialog recorder for as long as the fuzzing lasts; only
// the oracle is replaced for each input.
class Harness
{
public:
    Harness()
    {
        // Qt reads the platform when the application is created, so this must come first. A
        // platform already set in the environment is kept, which allows a run to be watched on a
        // real display.
        qputenv("QT_QPA_PLATFORM",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        // Static because Qt goes on using argc and argv after this constructor has returned.
        static int argc = 1;
        static char name[] = "calculator-form-fuzzer";
        static char *argv[] = {name, nullptr};
        application_ = new toolkit::Application(argc, argv);
        application_->setTitle(QStringLiteral("Calculadora"));
        form_ = new TFrmCalc;
        form_->show();
        form_->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and key() would send every
        // key to the form instead of the focused control.
        if (!QTest::qWaitForWindowActive(form_))
            Fail("the window did not become active");
        recorder_ = new toolkit::DialogRecorder;
        // Button11 and Button10 change places so that the ten digit buttons fill indices 0 to 9.
        // Then come "-", "+", "*", "/", "=" at 14 and "C" at 15; act relies on the 14.
        buttons_ = {form_->Button(1),  form_->Button(2),  form_->Button(3),  form_->Button(4),
                    form_->Button(5),  form_->Button(6),  form_->Button(7),  form_->Button(8),
                    form_->Button(9),  form_->Button(11), form_->Button(10), form_->Button(12),
                    form_->Button(13), form_->Button(14), form_->Button(15), form_->Button(16)};
    }

    ~Harness()
    {
        // In reverse order of creation: the form's widgets must be gone before the application is.
        delete recorder_;
        delete form_;
        delete application_;
    }
    Harness(const Harness &) = delete;
    Harness &operator=(const Harness &) = delete;

    void run(Bytes &bytes)
    {
        static const char *const separators[] = {",", ".", "٫"};
        // The separator is set before the oracle is made from the same settings, so that the form
        // and the oracle read numbers alike. A first byte of 4 gives 4 % 3 = 1, the point.
        application_->setFormatSettings({separators[bytes.next() % 3]});
        oracle_.emplace(application_->formatSettings());
        reset();
        // Ends because act takes at least one byte each time. An empty input is still a run:
        // comma, reset and no action.
        while (!bytes.empty())
            act(bytes);
    }

private:
    CalculatorState state() const
    {
        return {int(form_->operation()), form_->firstOperand(), form_->EDisplay()->text()};
    }

    // Back to the start state: "C" then "-" leave subtraction, an empty first operand and an
    // empty display.
    void reset()
    {
        // The order matters: "C" empties the display but leaves opCleared, and "-" then selects
        // subtraction and stores the empty display as first operand. The other way round would end
        // in opCleared.
        form_->Button(16)->click();
        form_->Button(10)->click();
        // The previous input may have left the focus on a button, and the same bytes must act
        // alike in each run.
        form_->EDisplay()->setFocus();
        // Called to empty the recorder, so that no earlier dialog is held against the first
        // action.
        takeDialogs();
        if (!(state() == CalculatorState {opSubtract, {}, {}}))
            Fail("C then - did not give the start state");
    }

    // The dialogs of the last action; an error box must carry the application's title.
    std::vector<Dialog> takeDialogs()
    {
        std::vector<Dialog> dialogs;
        for (const toolkit::DialogRecord &record : recorder_->take()) {
            const bool error = record.kind == toolkit::DialogKind::error;
            // Taking the dialogs also counts them, and any kind other than error counts as a
            // warning.
            ++(error ? g_counts.errors : g_counts.warnings);
            if (error && record.caption != QStringLiteral("Calculadora"))
                Fail("an error box titled '" + record.caption.toStdString() + "'");
            dialogs.push_back({error ? Dialog::Kind::error : Dialog::Kind::warning, record.text,
                               record.failureType});
        }
        return dialogs;
    }

    // Takes the dialogs out of the recorder, so it is called once for each action, after the
    // action is finished.
    void expect(const Expectation &expected, const std::string &what)
    {
        if (const auto violation = CalculatorOracle::check(expected, state(), takeDialogs()))
            Fail(what + ": " + *violation);
    }

    void act(Bytes &bytes)
    {
        ++g_counts.actions;
        // Noted before anything happens, because the oracle works out the expected result from
        // this state.
        const CalculatorState before = state();
        // Of the eight choices clicks and keys have two each; paste, focus, caret and the extra
        // "=" have one.
        switch (bytes.next() % 8) {
        case 0:
        case 1:
            click(buttons_[bytes.next() % buttons_.size()], before);
            break;
        case 2:
        case 3:
            // One value in eight holds Ctrl. When the input ends before these bytes, both read as
            // 0: the key "0" with Ctrl.
            key(kKeys[bytes.next() % std::size(kKeys)], bytes.next() % 8 == 0, before);
            break;
        case 4:
            paste(bytes, before);
            break;
        case 5:
            // One more choice than there are buttons; the extra index, 16, stands for the display.
            focus(bytes.next() % (buttons_.size() + 1));
            expect(oracle_->nothing(before), "a focus change");
            break;
        case 6:
            moveCaret(bytes);
            expect(oracle_->nothing(before), "a caret move");
            break;
        default:
            click(buttons_[14], before); // "=" more often: it is where failures come from
            break;
        }
    }

    void click(toolkit::Button *button, const CalculatorState &before)
    {
        // The oracle is told the caption and not the index, so it judges the click by what the
        // user reads on the button.
        const QString caption = button->text();
        button->click();
        expect(oracle_->click(before, caption), "a click on " + caption.toStdString());
    }

    // Puts the focus in the oracle's terms. A button goes with its caption, since a key may press
    // it; anything else, the form included, counts as the window.
    Focus focusOf(QWidget *target) const
    {
        if (target == form_->EDisplay())
            return {Focus::Holder::display, QString()};
        if (const auto *button = qobject_cast<toolkit::Button *>(target))
            return {Focus::Holder::button, button->text()};
        return {Focus::Holder::window, QString()};
    }

    void key(const Key &key, bool control, const CalculatorState &before)
    {
        QWidget *target = QApplication::focusWidget();
        if (target == nullptr)
            target = form_;
        const QString text = QString::fromUtf8(key.text);
        const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
        const toolkit::Edit &display = *form_->EDisplay();
        // Read before the events are sent, because typing moves the caret and replaces the
        // selection.
        const calcoracle::Caret caret {display.cursorPosition(), display.selectionStart(),
                                       display.selectedText().size()};
        // With Ctrl held the event carries no text, only the key code and the modifier.
        QKeyEvent press(QEvent::KeyPress, key.code, modifiers, control ? QString() : text);
        QKeyEvent release(QEvent::KeyRelease, key.code, modifiers, control ? QString() : text);
        // sendEvent returns after the event has been handled and does not take ownership, so the
        // events can live on the stack and the state can be compared straight away.
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);

        const std::string what =
            (control ? "Ctrl and the key '" : "the key '") + Printable(text) + "'";
        if (control) {
            // A shortcut edits the display as the edit box sees fit.
            if (const auto violation =
                    CalculatorOracle::checkInvariants(before, state(), takeDialogs()))
                Fail(what + ": " + *violation);
            return;
        }
        // Uses the target from before the press, since a key such as Tab may have moved the focus
        // by now.
        expect(oracle_->key(before, focusOf(target), text, caret), what);
    }

    void paste(Bytes &bytes, const CalculatorState &before)
    {
        QString text;
        // At most seven pieces. A count byte of 10 gives 10 % 8 = 2, and piece bytes 0 and 5 then
        // make "1,".
        for (unsigned count = bytes.next() % 8; count > 0; --count) {
            const std::string_view piece = kPieces[bytes.next() % std::size(kPieces)];
            // The explicit length keeps the piece that is a single null character, which a C
            // string would lose.
            text += QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
        }
        // Goes to the edit box directly and not through key events, so characters that
        // EDisplayKeyPress refuses, such as "x", can reach the display and later Calculate.
        form_->EDisplay()->insert(text);
        expect(oracle_->displayEdit(before, std::nullopt), "a paste");
    }

    void focus(std::size_t index)
    {
        if (index < buttons_.size())
            buttons_[index]->setFocus();
        else
            form_->EDisplay()->setFocus();
    }

    void moveCaret(Bytes &bytes)
    {
        const int length = static_cast<int>(form_->EDisplay()->text().size());
        // The + 1 allows the position after the last character and keeps the divisor above zero
        // for an empty display. With five characters, bytes 8 and 9 give start 8 % 6 = 2 and
        // length 9 % 4 = 1.
        const int start = static_cast<int>(bytes.next()) % (length + 1);
        const int selected = static_cast<int>(bytes.next()) % (length - start + 1);
        if (selected == 0)
            form_->EDisplay()->setCursorPosition(start);
        else
            form_->EDisplay()->setSelection(start, selected);
    }

    toolkit::Application *application_;
    TFrmCalc *form_;
    toolkit::DialogRecorder *recorder_;
    // Borrowed from form_, and dangling once it is deleted.
    std::vector<toolkit::Button *> buttons_;
    std::optional<CalculatorOracle> oracle_; // for the separator of the current run
};

// A plain pointer, so that no static destructor tears Qt down at exit; FuzzTargetEnd does it
// earlier.
Harness *harness = nullptr;

} // namespace

// Before the process ends, as the program's main ends its application: Qt frees its font caches
// then, which a Qt that drops its thread's data at exit leaves for LeakSanitizer to report. Not
// from an exit handler: Qt 6.4 has torn down its input devices by then.
extern "C" void FuzzTargetEnd()
{
    delete harness;
    // Makes a second call do nothing, since deleting a null pointer has no effect.
    harness = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Built at the first input and kept, as starting Qt and waiting for the window each time would
    // slow every run.
    if (!harness)
        harness = new Harness;
    // Borrows libFuzzer's buffer, which is valid only during this call; the harness keeps no
    // reference to it.
    Bytes bytes(data, size);
    harness->run(bytes);
    return 0;
}
