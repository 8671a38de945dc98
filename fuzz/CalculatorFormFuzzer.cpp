// SPDX-License-Identifier: MIT
// Drives the calculator window offscreen with the actions a user has: clicks on the sixteen
// buttons, keys to the focused control, texts pasted into the display, focus and caret moves.
// The first byte picks the separator, then each action takes a byte and its arguments. After
// every action: Operation is one of the five codes, and the state and the display changed only
// as that action says (a failed "=" changes nothing and reports the failure once).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>

#include "FormActionCounts.h"
#include "calculator/Unit1.h"
#include "runtime/Arithmetic.h"
#include "runtime/Currency.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"

FormActionCounts g_counts;

namespace {

const QString kClearedWarning = QStringLiteral("Você Selecionou o botao de limpar Calculadora!");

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

struct State
{
    TOperation operation;
    QString first;
    QString display;

    bool operator==(const State &) const = default;
};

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

[[noreturn]] void Fail(const std::string &what)
{
    std::fprintf(stderr, "calculator_form: %s\n", what.c_str());
    std::abort();
}

class Harness
{
public:
    Harness()
    {
        qputenv("QT_QPA_PLATFORM",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        static int argc = 1;
        static char name[] = "calculator-form-fuzzer";
        static char *argv[] = {name, nullptr};
        application_ = new toolkit::Application(argc, argv);
        application_->setTitle(QStringLiteral("Calculadora"));
        form_ = new TFrmCalc;
        form_->show();
        form_->activateWindow();
        if (!QTest::qWaitForWindowActive(form_))
            Fail("the window did not become active");
        recorder_ = new toolkit::DialogRecorder;
        buttons_ = {form_->Button1,  form_->Button2,  form_->Button3,  form_->Button4,
                    form_->Button5,  form_->Button6,  form_->Button7,  form_->Button8,
                    form_->Button9,  form_->Button11, form_->Button10, form_->Button12,
                    form_->Button13, form_->Button14, form_->Button15, form_->Button16};
    }

    void run(Bytes &bytes)
    {
        static const char *const separators[] = {",", ".", "٫"};
        application_->setFormatSettings({separators[bytes.next() % 3]});
        reset();
        while (!bytes.empty())
            act(bytes);
    }

private:
    State state() const
    {
        return {form_->operation(), form_->firstOperand(), form_->EDisplay->text()};
    }

    // Back to the start state: "C" then "-" leave subtraction, an empty first operand and an
    // empty display.
    void reset()
    {
        form_->Button16->click();
        form_->Button10->click();
        form_->EDisplay->setFocus();
        takeDialogs();
        if (!(state() == State {opSubtract, {}, {}}))
            Fail("C then - did not give the start state");
    }

    std::vector<toolkit::DialogRecord> takeDialogs()
    {
        std::vector<toolkit::DialogRecord> dialogs = recorder_->take();
        for (const toolkit::DialogRecord &dialog : dialogs)
            ++(dialog.kind == toolkit::DialogKind::error ? g_counts.errors : g_counts.warnings);
        return dialogs;
    }

    void act(Bytes &bytes)
    {
        ++g_counts.actions;
        const State before = state();
        switch (bytes.next() % 8) {
        case 0:
        case 1:
            click(buttons_[bytes.next() % buttons_.size()], before);
            break;
        case 2:
        case 3:
            key(kKeys[bytes.next() % std::size(kKeys)], bytes.next() % 8 == 0, before);
            break;
        case 4:
            paste(bytes, before);
            break;
        case 5:
            focus(bytes.next() % (buttons_.size() + 1));
            expectUnchanged(before, "a focus change");
            break;
        case 6:
            moveCaret(bytes);
            expectUnchanged(before, "a caret move");
            break;
        default:
            click(buttons_[14], before); // "=" more often: it is where failures come from
            break;
        }
        if (state().operation > opCleared)
            Fail("Operation holds " + std::to_string(state().operation));
    }

    void click(toolkit::Button *button, const State &before)
    {
        const QString caption = button->text();
        button->click();
        expectAction(caption, before, "a click on " + caption.toStdString());
    }

    // The state after the action named by the caption or key character, from before.
    void expectAction(const QString &action, const State &before, const std::string &what)
    {
        const State after = state();
        const std::vector<toolkit::DialogRecord> dialogs = takeDialogs();
        if (action == QStringLiteral("=") || action == QStringLiteral("\r")) {
            expectEquals(before, after, dialogs, what);
            return;
        }
        if (!dialogs.empty())
            Fail(what + " showed a dialog");
        State expected = before;
        const QString operators = QStringLiteral("-+*/");
        if (operators.contains(action) && action.size() == 1) {
            expected = {static_cast<TOperation>(operators.indexOf(action)), before.display, {}};
        } else if (action == QStringLiteral("C")) {
            expected = {opCleared, {}, {}};
        } else if (action.size() == 1 && action[0].isDigit() && action[0].unicode() < 128) {
            expected.display += action;
        }
        if (!(after == expected))
            Fail(what + " gave display '" + after.display.toStdString() + "' operation "
                 + std::to_string(after.operation) + " first '" + after.first.toStdString() + "'");
    }

    void expectEquals(const State &before, const State &after,
                      const std::vector<toolkit::DialogRecord> &dialogs, const std::string &what)
    {
        if (before.operation == opCleared) {
            if (!(after == before) || dialogs.size() != 1
                || dialogs[0].kind != toolkit::DialogKind::warning
                || dialogs[0].text != kClearedWarning)
                Fail(what + " in the cleared state did not only warn");
            return;
        }
        const runtime::Evaluation expected = runtime::TryEvaluate(
            before.first.toStdString(), static_cast<runtime::Operator>(before.operation),
            before.display.toStdString(), application_->formatSettings());
        if (const auto *value = std::get_if<runtime::Currency>(&expected)) {
            const QString text = QString::fromStdString(
                runtime::CurrencyToText(*value, application_->formatSettings()));
            if (!dialogs.empty() || !(after == State {before.operation, before.first, text}))
                Fail(what + " did not show the result " + text.toStdString());
            return;
        }
        const auto &failure = std::visit(
            [](const auto &outcome) -> const runtime::Exception & {
                if constexpr (std::is_base_of_v<runtime::Exception,
                                                std::decay_t<decltype(outcome)>>)
                    return outcome;
                else
                    throw std::logic_error("not a failure");
            },
            expected);
        const QString message = toolkit::Application::withFullStop(QString::fromUtf8(
            failure.message().data(), static_cast<qsizetype>(failure.message().size())));
        if (!(after == before))
            Fail(what + " failed and changed the state");
        if (dialogs.size() != 1 || dialogs[0].kind != toolkit::DialogKind::error
            || dialogs[0].text != message || dialogs[0].caption != QStringLiteral("Calculadora"))
            Fail(what + " did not report " + message.toStdString() + " once");
    }

    void key(const Key &key, bool control, const State &before)
    {
        QWidget *target = QApplication::focusWidget();
        if (target == nullptr)
            target = form_;
        const QString text = QString::fromUtf8(key.text);
        const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
        const qsizetype selectionStart = form_->EDisplay->selectionStart();
        const qsizetype selectionLength = form_->EDisplay->selectionLength();
        const qsizetype caret = form_->EDisplay->cursorPosition();
        QKeyEvent press(QEvent::KeyPress, key.code, modifiers, control ? QString() : text);
        QKeyEvent release(QEvent::KeyRelease, key.code, modifiers, control ? QString() : text);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);

        const std::string what = "the key '" + text.toStdString() + "'";
        if (control || target != form_->EDisplay) {
            // A button takes Enter and Space itself, shortcuts edit the display: only the
            // codes and the dialogs are checked.
            takeDialogs();
            return;
        }
        if (text == QStringLiteral("\x1b")) {
            expectAction(QStringLiteral("C"), before, what);
        } else if (text == QStringLiteral("\r") || QStringLiteral("-+*/").contains(text)) {
            expectAction(text, before, what);
        } else if (text == QStringLiteral(",")
                   || (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9')) {
            QString display = before.display;
            if (selectionLength > 0)
                display.replace(selectionStart, selectionLength, text);
            else
                display.insert(caret, text);
            expectState(State {before.operation, before.first, display}, what);
        } else if (key.code == Qt::Key_Backspace || key.code == Qt::Key_Delete) {
            const State after = state();
            if (after.operation != before.operation || after.first != before.first
                || after.display.size() > before.display.size())
                Fail(what + " did more than delete");
            takeDialogs();
        } else {
            expectUnchanged(before, what); // filtered out, or a caret move
        }
    }

    void paste(Bytes &bytes, const State &before)
    {
        QString text;
        for (unsigned count = bytes.next() % 8; count > 0; --count) {
            const std::string_view piece = kPieces[bytes.next() % std::size(kPieces)];
            text += QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()));
        }
        form_->EDisplay->insert(text);
        const State after = state();
        if (after.operation != before.operation || after.first != before.first)
            Fail("a paste changed the state");
        if (!takeDialogs().empty())
            Fail("a paste showed a dialog");
    }

    void focus(std::size_t index)
    {
        if (index < buttons_.size())
            buttons_[index]->setFocus();
        else
            form_->EDisplay->setFocus();
    }

    void moveCaret(Bytes &bytes)
    {
        const int length = static_cast<int>(form_->EDisplay->text().size());
        const int start = static_cast<int>(bytes.next()) % (length + 1);
        const int selected = static_cast<int>(bytes.next()) % (length - start + 1);
        if (selected == 0)
            form_->EDisplay->setCursorPosition(start);
        else
            form_->EDisplay->setSelection(start, selected);
    }

    void expectState(const State &expected, const std::string &what)
    {
        const State after = state();
        if (!(after == expected))
            Fail(what + " gave display '" + after.display.toStdString() + "', expected '"
                 + expected.display.toStdString() + "'");
        if (!takeDialogs().empty())
            Fail(what + " showed a dialog");
    }

    void expectUnchanged(const State &before, const std::string &what)
    {
        expectState(before, what);
    }

    toolkit::Application *application_;
    TFrmCalc *form_;
    toolkit::DialogRecorder *recorder_;
    std::vector<toolkit::Button *> buttons_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Harness *harness = new Harness; // kept to the end: Qt objects outlive no application
    Bytes bytes(data, size);
    harness->run(bytes);
    return 0;
}
