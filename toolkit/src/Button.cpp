// SPDX-License-Identifier: MIT
#include "toolkit/Button.h"

#include <QKeyEvent>

namespace toolkit {

// Makes Return and keypad Enter click a focused button, leaving other keys to QPushButton.
Button::Button(QWidget *parent) : QPushButton(parent) { }

bool Button::isClickKey(const QKeyEvent &event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // The keypad flag is masked out, so keypad Enter qualifies while Ctrl+Return or Shift+Return
    // does not.
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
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

} // namespace toolkit
