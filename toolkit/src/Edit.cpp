// SPDX-License-Identifier: MIT
#include "toolkit/Edit.h"

#include <limits>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace toolkit {

// A QLineEdit with its length limit raised to the largest int, and with Copy extended to
// unselected text.
Edit::Edit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
}

void Edit::keyPressEvent(QKeyEvent *event)
{
    // Only Normal echo mode qualifies, so hidden password text never reaches the clipboard this
    // way.
    if (event->matches(QKeySequence::Copy) && !hasSelectedText() && echoMode() == Normal) {
        QGuiApplication::clipboard()->setText(text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace toolkit
