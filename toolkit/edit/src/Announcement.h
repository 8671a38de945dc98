// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

namespace toolkit::detail {

// Tells a screen reader text from the program while the focus stays where it is: a notification
// of widget's window shows with text as its name, which readers speak whatever has the focus.
// Nothing happens while no reader listens.
void Announce(QWidget *widget, const QString &text);

} // namespace toolkit::detail
