// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "calculator/Unit1.h"

// The calculator window shown and active offscreen, beside an empty window whose widget does
// nothing with the events it gets (the cost of an event through Qt itself), and a window with a
// plain QLineEdit and QPushButton (what Qt's own widgets cost for the same change of text).
class CalculatorFixture
{
public:
    static CalculatorFixture &instance(); // made on first use, once a toolkit::Application lives

    TFrmCalc form;
    QWidget idle;
    QWidget plain;
    QLineEdit *plainDisplay;
    QPushButton *plainButton; // appends "7" to plainDisplay as the digit buttons do

    toolkit::Button *digitButton(); // "7"

    // Sets the display's text and lets Qt finish what that caused (layout, repaint), so that a
    // timed action starts from a quiet window with the display focused and its cursor at the end.
    void setDisplay(const QString &text);
    void setPlainDisplay(const QString &text);

    // Runs what events are pending, as the event loop would after an action.
    static void settle();

private:
    CalculatorFixture();
};
