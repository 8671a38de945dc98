// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

namespace toolkit {

// A push button that, when it holds the focus, is clicked by Enter or Return pressed without
// modifiers (QPushButton does this only inside a dialog).
//
// With acknowledgesClicks, each click also has a screen reader say the button's accessible
// description, for a button whose effect nothing on the screen tells a reader (a cleared display
// says nothing). A click whose press brought the focus is not acknowledged: the reader already
// says the description as it presents the newly focused button.
class Button : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool acknowledgesClicks READ acknowledgesClicks WRITE setAcknowledgesClicks)

public:
    explicit Button(QWidget *parent = nullptr);

    // True for the keys that click a focused button: Return or keypad Enter, no modifier.
    static bool isClickKey(const QKeyEvent &event);

    bool acknowledgesClicks() const;
    void setAcknowledgesClicks(bool acknowledges);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void acknowledgeClick();

    bool m_acknowledgesClicks = false;
    bool m_focusCameWithPress = false;
};

} // namespace toolkit
