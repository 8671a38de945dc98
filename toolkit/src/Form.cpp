// SPDX-License-Identifier: MIT
#include "toolkit/Form.h"

#include <string>
#include <string_view>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include "Characters.h"
#include "DesktopWindow.h"
#include "FormAccessible.h"
#include "toolkit/Application.h"
#include "toolkit/Button.h"
#include "toolkit/Edit.h"

namespace toolkit {

namespace {

// Throws std::logic_error where there is no Application, so callers can use the reference without
// a null test.
Application &CurrentApplication()
{
    Application *application = Application::instance();
    if (!application)
        throw std::logic_error("a form needs a toolkit::Application");
    return *application;
}

// The key that makes a widget's standard processing do what character c asks.
int KeyForCharacter(Char c)
{
    // The reverse of the mapping in CharactersOf, except that keypad Enter, also 13 there, comes
    // back as Return. Any other character has no key here and is carried by the event's text
    // alone.
    switch (c) {
    case 13:
        return Qt::Key_Return;
    case 8:
        return Qt::Key_Backspace;
    case 27:
        return Qt::Key_Escape;
    case 9:
        return Qt::Key_Tab;
    default:
        return Qt::Key_unknown;
    }
}

} // namespace

Form::Form(QWidget *parent) : QWidget(parent)
{
    // Called only for its check: a form made before the Application fails here, not at its first
    // key or click.
    CurrentApplication();
    detail::InstallFormAccessibility();
}

Form::~Form() = default;

// Works through the properties in turn and throws at the first unknown value, leaving those before
// it applied. An absent property reads as an empty string and changes nothing.
void Form::applyWindowDescription()
{
    const QString borderStyle = property("borderStyle").toString();
    if (borderStyle == QLatin1String("bsSingle")) {
        // Freezes the size the window has now, so setupUi must already have given it the described
        // one.
        setFixedSize(size());
        detail::KeepNormalState(this);
    } else if (!borderStyle.isEmpty() && borderStyle != QLatin1String("bsSizeable"))
        throw BindingError("unknown borderStyle " + borderStyle.toStdString());

    const QString borderIcons = property("borderIcons").toString();
    if (!borderIcons.isEmpty()) {
        // With CustomizeWindowHint the window gets only the hints named here, not Qt's defaults.
        // "biSystemMenu|biMinimize" gives a title, a system menu, a close button and a minimise
        // button, but no maximise button.
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        for (const QString &icon : borderIcons.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const QString name = icon.trimmed();
            if (name == QLatin1String("biSystemMenu"))
                flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            else if (name == QLatin1String("biMinimize"))
                flags |= Qt::WindowMinimizeButtonHint;
            else if (name == QLatin1String("biMaximize"))
                flags |= Qt::WindowMaximizeButtonHint;
            else
                throw BindingError("unknown border icon " + name.toStdString());
        }
        // Qt hides a visible window when its flags change, so this belongs before the first show.
        setWindowFlags(flags);
    }

    const QString position = property("position").toString();
    if (position == QLatin1String("poDesktopCenter"))
        m_centreOnFirstShow = true;
    else if (!position.isEmpty() && position != QLatin1String("poDesigned"))
        throw BindingError("unknown position " + position.toStdString());

    const QString color = property("color").toString();
    if (color == QLatin1String("clBtnFace")) {
        QPalette colours = palette();
        // Copies the button colour as the palette has it now; the other roles stay as they are.
        colours.setColor(QPalette::Window, colours.color(QPalette::Button));
        setPalette(colours);
    } else if (!color.isEmpty()) {
        throw BindingError("unknown color " + color.toStdString());
    }
}

QObject *Form::resolve(const char *objectName) const
{
    const QString name = QString::fromUtf8(objectName);
    // The form's own name is tried first, as findChildren looks only below the form.
    if (name == this->objectName())
        return const_cast<Form *>(this);
    const QList<QObject *> found = findChildren<QObject *>(name);
    // The name must be unique at every depth below the form; a duplicate is refused, since picking
    // one of them could bind the handler to the wrong control.
    if (found.size() != 1) {
        throw BindingError(
            std::string(found.empty() ? "no object named \"" : "several objects named \"")
            + objectName + "\" in " + this->objectName().toStdString());
    }
    return found.front();
}

void Form::connectClick(QObject *control, const char *objectName, ClickFunction handler)
{
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!button)
        throw BindingError(std::string("\"") + objectName + "\" is not a button and has no click");
    // The form is the connection's context, so Qt drops the connection when the form is destroyed
    // and the handler is not called on a dead form. The button is passed on as Sender.
    connect(button, &QAbstractButton::clicked, this, [button, handler = std::move(handler)] {
        CurrentApplication().invoke([&] { handler(button); });
    });
}

// Holds one handler for each object; a second line for the same control and event throws and
// leaves the first in place.
void Form::setKeyDownHandler(QObject *control, KeyDownFunction handler)
{
    if (m_keyDownHandlers.contains(control))
        throw BindingError("a key-down handler is bound twice to "
                           + control->objectName().toStdString());
    m_keyDownHandlers.insert(control, std::move(handler));
}

void Form::setKeyPressHandler(QObject *control, KeyPressFunction handler)
{
    if (m_keyPressHandlers.contains(control))
        throw BindingError("a key-press handler is bound twice to "
                           + control->objectName().toStdString());
    m_keyPressHandlers.insert(control, std::move(handler));
}

void Form::installKeyRouting()
{
    // Takes in controls at every depth, but only those that exist now: one created after bind()
    // gets no filter and its keys are not routed. The form is not among them; keys it receives
    // itself are routed by keyPressEvent.
    for (QWidget *control : findChildren<QWidget *>()) {
        control->installEventFilter(this);
        // The edit box's own handlers of keys, mouse, input methods and menu (a paste among
        // them) report their failures as the form's handlers do.
        if (auto *edit = qobject_cast<Edit *>(control)) {
            edit->setFailureBoundary(
                [](const std::function<void()> &handler) { CurrentApplication().invoke(handler); });
        }
    }
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first delivery, to the focused control, is routed: a key that the control
    // ignores travels on to its parents, and must not be routed again there.
    if (m_delivering || watched != focusWidget())
        return false;
    // The test above has shown that watched is the focus widget, so the cast holds.
    auto *control = static_cast<QWidget *>(watched);
    bool routed = false;
    // Other event types leave routed false and go on to the control unfiltered.
    const auto route = [&] {
        if (event->type() == QEvent::KeyPress)
            routed = routeKey(control, static_cast<QKeyEvent *>(event));
        else if (event->type() == QEvent::InputMethod)
            routed = routeInputMethod(control, static_cast<QInputMethodEvent *>(event));
    };
    // Routing reads and copies the typed text; should that fail, the failure is shown and the
    // event goes no further, so that the display stays as it was.
    return !CurrentApplication().invoke(route) || routed;
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // A key reaches the form itself either from a control that ignored it (already routed) or
    // because no control has the focus.
    QWidget *focus = focusWidget();
    // Also covers a key made by deliver() that the control ignored: it gets the form's standard
    // processing without passing the handlers a second time.
    if ((focus && focus != this) || m_delivering) {
        QWidget::keyPressEvent(event);
        return;
    }
    bool routed = false;
    const auto route = [&] { routed = routeKey(this, event); };
    // A failed route ends the key here, as it does in eventFilter.
    if (CurrentApplication().invoke(route) && !routed)
        QWidget::keyPressEvent(event);
}

// Returns true when the event is used up and false when the original event should go on to its
// standard processing. The key-down stage comes first, then the character stages, and a new event
// replaces the original only if the characters differ from what it holds.
bool Form::routeKey(QWidget *control, QKeyEvent *event)
{
    // Accepted although it was stopped, so that Qt does not offer the key to the control's
    // parents.
    if (!routeKeyDown(control, event)) {
        event->accept();
        return true;
    }
    // Enter on a focused Button is a click, not a character: the onKeyPress handlers never see its
    // 13, and Button::keyPressEvent makes the click.
    if (qobject_cast<Button *>(control) && Button::isClickKey(*event))
        return false;

    const std::string_view separator = CurrentApplication().formatSettings().separator();
    const detail::TypedCharacters typed = detail::CharactersOf(
        *event, QString::fromUtf8(separator.data(), static_cast<qsizetype>(separator.size())));
    if (typed.characters.empty())
        return false;

    const auto [passed, changed] = routeCharacters(control, typed.characters);
    // The untouched original is preferred to a copy, as it keeps its key code, modifiers and
    // native codes.
    if (!changed && typed.asInEvent)
        return false;
    // Nothing is sent when every character was stopped, or when the form itself is the target,
    // which has no text to put them in.
    if (!passed.empty() && control != this) {
        // A lone 13, 8, 27 or 9 needs its key code to act as that key. With the separator ",", the
        // keypad's decimal key arrives as Key_unknown with the text ",". Several characters travel
        // together as one text.
        const int key = passed.size() == 1 ? KeyForCharacter(passed.front()) : Qt::Key_unknown;
        QKeyEvent standard(QEvent::KeyPress, key, Qt::NoModifier, detail::FromCodePoints(passed));
        deliver(control, &standard);
    }
    event->accept();
    return true;
}

bool Form::routeInputMethod(QWidget *control, QInputMethodEvent *event)
{
    const std::u32string text = detail::CodePoints(event->commitString());
    // An event that commits nothing, such as a change of the preedit text, goes to the control as
    // it is.
    if (text.empty())
        return false;
    const std::u32string committed = detail::AsciiCounterparts(text);
    const auto [passed, changed] = routeCharacters(control, committed);
    // Both tests are needed: a full-width "＋" that the handlers accept as "+" is unchanged by
    // them, yet differs from the event's own text.
    if (!changed && committed == text)
        return false;
    // The preedit text, its attributes and the replacement range are carried over, so the
    // composition goes on as the input method expects. This is sent even when every character was
    // stopped, with an empty commit string.
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(detail::FromCodePoints(passed), event->replacementStart(),
                             event->replacementLength());
    deliver(control, &filtered);
    event->accept();
    return true;
}

bool Form::routeKeyDown(QWidget *control, QKeyEvent *event)
{
    // Handlers work on this copy. A code changed by the form's handler is what the control's
    // handler sees, but the event keeps its own key, so only 0 affects what follows.
    KeyCode key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    for (QObject *stage : {static_cast<QObject *>(this), static_cast<QObject *>(control)}) {
        const auto handler = m_keyDownHandlers.constFind(stage);
        if (handler == m_keyDownHandlers.cend())
            continue;
        if (!CurrentApplication().invoke([&] { (*handler)(stage, key, shift); }) || key == 0)
            return false;
        // When the form is itself the target, both stages are the same object; leaving here keeps
        // its handler from running twice.
        if (stage == control)
            break;
    }
    return true;
}

// Takes the characters in order and gathers what is left. If a handler stops the "a" of "1a2",
// passed is "12" and changed is true.
Form::RoutedCharacters Form::routeCharacters(QWidget *control, const std::u32string &characters)
{
    RoutedCharacters routed;
    for (const Char original : characters) {
        Char character = original;
        switch (routeCharacter(control, character)) {
        case Outcome::failed:
            // Drops the characters that had already passed, too. Marking the result as changed
            // keeps the caller from letting the original event through.
            return {std::u32string(), true};
        case Outcome::stopped:
            routed.changed = true;
            break;
        case Outcome::passed:
            // Once set, changed stays set: one altered character is enough to make the original
            // event unusable.
            routed.changed = routed.changed || character != original;
            routed.passed.push_back(character);
            break;
        }
    }
    return routed;
}

// Changes character in place, so the control's handler sees what the form's handler made of it. A
// failure is told apart from a stop because it ends the whole text, not just one character.
Form::Outcome Form::routeCharacter(QWidget *control, Char &character)
{
    for (QObject *stage : {static_cast<QObject *>(this), static_cast<QObject *>(control)}) {
        const auto handler = m_keyPressHandlers.constFind(stage);
        if (handler == m_keyPressHandlers.cend())
            continue;
        if (!CurrentApplication().invoke([&] { (*handler)(stage, character); }))
            return Outcome::failed;
        if (character == 0)
            return Outcome::stopped;
        if (stage == control)
            break;
    }
    return Outcome::passed;
}

void Form::deliver(QWidget *control, QEvent *event)
{
    // While this is set, eventFilter and keyPressEvent let events through unrouted; without it the
    // new event would go to the handlers again. The earlier value comes back on every way out.
    const QScopedValueRollback<bool> delivering(m_delivering, true);
    QCoreApplication::sendEvent(control, event);
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Placing and focusing belong to the first show only: a form hidden and shown again stays
    // where the user put it and keeps its focus.
    if (m_shown)
        return;
    m_shown = true;
    if (m_centreOnFirstShow)
        detail::CentreOnScreen(this);
    // A focus that was already chosen is left alone.
    if (!focusWidget()) {
        // The first control in tab order that takes part in tab navigation gets the focus.
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            // Passes over controls that take focus only by mouse, are disabled or are explicitly
            // hidden. The focus chain is a ring, so the loop ends when it comes back to the form.
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
                w->setFocus(Qt::ActiveWindowFocusReason);
                break;
            }
        }
    }
    detail::FocusWithoutWindowManager(this);
}

} // namespace toolkit
