// SPDX-License-Identifier: MIT
#include "ScenarioDriver.h"

#include <stdexcept>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "calculator/Unit1.h"

namespace calcscript {

namespace {

constexpr int kReadyTimeoutMs = 10000;

// One press and release of a key, each sent to whatever holds the focus at that moment (a
// press can move the focus, as Tab does). text is what X11 gives the key, control characters
// included: Ctrl+V carries "\x16".
void SendKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key(key), text, modifiers);
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key(key), text, modifiers);
}

void SendCharacter(char32_t character)
{
    // A key with a character is named by the character's upper case, as the platform names it.
    SendKey(int(QChar::toUpper(character)), Qt::NoModifier, QString::fromUcs4(&character, 1));
}

} // namespace

ScenarioDriver::ScenarioDriver(TFrmCalc &form) : m_form(form)
{
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>())
        m_clickTargets.insert(button->text(), button);
    m_clickTargets.insert(QStringLiteral("display"), form.EDisplay());
    for (const QStringView caption : {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9",
                                      u"+", u"-", u"*", u"/", u"=", u"C"}) {
        if (!m_clickTargets.contains(caption.toString()))
            throw std::runtime_error("the window has no button \""
                                     + caption.toString().toStdString() + "\"");
    }
}

bool ScenarioDriver::waitUntilReady()
{
    if (!QTest::qWaitForWindowExposed(&m_form, kReadyTimeoutMs))
        return false;
    // A desktop activates a new window; an X server with no window manager leaves that to us.
    m_form.activateWindow();
    return QTest::qWaitFor([this] { return m_form.EDisplay()->hasFocus(); }, kReadyTimeoutMs);
}

Outcome ScenarioDriver::perform(const Action &action)
{
    std::visit(
        [this](const auto &a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Click>)
                click(a);
            else if constexpr (std::is_same_v<A, Type>)
                type(a);
            else if constexpr (std::is_same_v<A, Press>)
                press(a);
            else
                paste(a);
        },
        action);
    QCoreApplication::processEvents();
    return observe();
}

void ScenarioDriver::click(const Click &click)
{
    if (click.target == u"display")
        clickDisplay();
    else
        QTest::mouseClick(m_clickTargets.value(click.target), Qt::LeftButton);
}

void ScenarioDriver::clickDisplay()
{
    QTest::mouseClick(m_form.EDisplay(), Qt::LeftButton);
    SendKey(Qt::Key_End, Qt::NoModifier, QString());
}

void ScenarioDriver::type(const Type &type)
{
    for (const char32_t character : type.text.toUcs4())
        SendCharacter(character);
}

void ScenarioDriver::press(const Press &press)
{
    const NamedKey &key = NamedKeyOf(press.key);
    SendKey(key.qtKey, Qt::NoModifier, key.typed.toString());
}

void ScenarioDriver::paste(const Paste &paste)
{
    clickDisplay();
    SendKey(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QGuiApplication::clipboard()->setText(paste.text);
    SendKey(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
}

Outcome ScenarioDriver::observe()
{
    Outcome outcome;
    outcome.display = m_form.EDisplay()->text();
    outcome.operation = int(m_form.operation());
    outcome.firstOperand = m_form.firstOperand();
    if (const QWidget *focus = QApplication::focusWidget())
        outcome.focus = focus->objectName();
    // One action raises at most one dialog of each kind; should it raise more, the first tells.
    for (const toolkit::DialogRecord &dialog : m_dialogs.take()) {
        if (dialog.kind == toolkit::DialogKind::warning && !outcome.warning)
            outcome.warning = dialog.text;
        else if (dialog.kind == toolkit::DialogKind::error && !outcome.failure)
            outcome.failure = Outcome::Failure {dialog.text, dialog.failureType};
    }
    return outcome;
}

} // namespace calcscript
