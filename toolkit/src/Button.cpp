// SPDX-License-Identifier: MIT
#include "toolkit/Button.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "toolkit/Readers.h"

namespace toolkit {

Button::Button(QWidget *parent) : QPushButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &Button::acknowledgeClick);
}

bool Button::isClickKey(const QKeyEvent &event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // The keypad flag is masked out, so keypad Enter qualifies while Ctrl+Return or Shift+Return
    // does not.
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool Button::acknowledgesClicks() const
{
    return m_acknowledgesClicks;
}

void Button::setAcknowledgesClicks(bool acknowledges)
{
    m_acknowledgesClicks = acknowledges;
}

void Button::keyPressEvent(QKeyEvent *event)
{
    if (isClickKey(*event)) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// Qt gives a button the focus of a mouse press before the press reaches it.
void Button::focusInEvent(QFocusEvent *event)
{
    m_focusCameWithPress = event->reason() == Qt::MouseFocusReason;
    QPushButton::focusInEvent(event);
}

// A press that moved away before its release made no click; the next one has the focus already.
void Button::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    m_focusCameWithPress = false;
}

void Button::acknowledgeClick()
{
    if (m_acknowledgesClicks && !m_focusCameWithPress)
        Announce(this, accessibleDescription());
    m_focusCameWithPress = false;
}

} // namespace toolkit
