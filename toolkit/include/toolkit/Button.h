// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

namespace toolkit {

// A push button that, when it holds the focus, is clicked by Enter or Return pressed without
// modifiers (QPushButton does this only inside a dialog).
class Button : public QPushButton
{
    Q_OBJECT

public:
    explicit Button(QWidget *parent = nullptr);

    // True for the keys that click a focused button: Return or keypad Enter, no modifier.
    static bool isClickKey(const QKeyEvent &event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace toolkit
