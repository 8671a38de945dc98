// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <span>
#include <string>
#include <variant>

#include <QHash>
#include <QWidget>

#include "toolkit/Binding.h"
#include "toolkit/Keys.h"

namespace toolkit {

// A window built from a Qt Designer description, whose events are bound to the handlers of a
// derived class by a table of names, and which sees every key before its controls:
//  - a key-down goes to the form's onKeyDown handler, then to the focused control's; a key set
//    to 0 goes no further;
//  - a character (the text of a key typed without Ctrl, Alt or Meta, a character committed by an
//    input method, or Return, Enter, Backspace, Escape, Tab as 13, 13, 8, 27, 9) goes to the
//    form's onKeyPress handler, then to the focused control's, then to the control's standard
//    processing; a character set to 0 at any stage goes no further;
//  - every other key (Delete, arrows, Ctrl+C, ...) goes straight to the focused control;
//  - a failure in a handler is reported by the application and ends the key's routing.
// A derived class calls setupUi(this), then applyWindowDescription(), then bind().
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

protected:
    // Applies the window properties that the description holds as dynamic properties:
    // "borderStyle" (bsSingle: fixed size), "borderIcons" (biSystemMenu, biMinimize, biMaximize
    // joined by "|"), "position" (poDesktopCenter, poDesigned), "color" (clBtnFace).
    // Throws BindingError on a value it does not know.
    void applyWindowDescription();

    // Resolves each line of table by object name and connects it; throws BindingError for a
    // name that names no object, or an object that does not raise the event. Then installs the
    // key routing on every control.
    template<class TForm> void bind(TForm *self, std::span<const Binding<TForm>> table);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    using ClickFunction = std::function<void(QObject *)>;
    using KeyDownFunction = std::function<void(QObject *, KeyCode &, Qt::KeyboardModifiers)>;
    using KeyPressFunction = std::function<void(QObject *, Char &)>;

    QObject *resolve(const char *objectName) const;
    void connectClick(QObject *control, const char *objectName, ClickFunction handler);
    void setKeyDownHandler(QObject *control, KeyDownFunction handler);
    void setKeyPressHandler(QObject *control, KeyPressFunction handler);
    void installKeyRouting();

    bool routeKey(QWidget *control, QKeyEvent *event);
    bool routeInputMethod(QWidget *control, class QInputMethodEvent *event);
    // The key-down stage; false when the key was stopped or a handler failed.
    bool routeKeyDown(QWidget *control, QKeyEvent *event);
    enum class Outcome { passed, stopped, failed };
    // The character stages before standard processing.
    Outcome routeCharacter(QWidget *control, Char &character);
    struct RoutedCharacters
    {
        std::u32string passed; // what goes on to standard processing
        bool changed = false;  // a handler stopped, changed or failed on a character
    };
    // Routes each character in turn; a failure drops them all.
    RoutedCharacters routeCharacters(QWidget *control, const std::u32string &characters);
    void deliver(QWidget *control, QEvent *event);

    QHash<QObject *, KeyDownFunction> m_keyDownHandlers;
    QHash<QObject *, KeyPressFunction> m_keyPressHandlers;
    bool m_delivering = false;
    bool m_centreOnFirstShow = false;
    bool m_shown = false;
};

template<class TForm> void Form::bind(TForm *self, std::span<const Binding<TForm>> table)
{
    using Line = Binding<TForm>;
    for (const Line &line : table) {
        if (!line.isConsistent())
            throw BindingError("the binding of an event to a handler is malformed");
        QObject *control = resolve(line.objectName);
        switch (line.event) {
        case Event::onClick:
            connectClick(control, line.objectName,
                         [self, handler = std::get<typename Line::ClickHandler>(line.handler)](
                             QObject *sender) { (self->*handler)(sender); });
            break;
        case Event::onKeyDown:
            setKeyDownHandler(
                control,
                [self, handler = std::get<typename Line::KeyDownHandler>(line.handler)](
                    QObject *sender, KeyCode &key, Qt::KeyboardModifiers shift) {
                    (self->*handler)(sender, key, shift);
                });
            break;
        case Event::onKeyPress:
            setKeyPressHandler(
                control,
                [self, handler = std::get<typename Line::KeyPressHandler>(line.handler)](
                    QObject *sender, Char &key) { (self->*handler)(sender, key); });
            break;
        }
    }
    installKeyRouting();
}

} // namespace toolkit
