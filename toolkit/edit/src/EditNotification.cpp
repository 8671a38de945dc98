// SPDX-License-Identifier: MIT
#include "EditNotification.h"

#include <QAccessible>

#include "LineEditor.h"
#include "toolkit/Edit.h"

namespace toolkit::detail {

void NotifyAccessibility(Edit *edit, const LineEditor &editor, bool textChanged, bool cursorMoved,
                         bool selectionChanged)
{
    if (textChanged) {
        const detail::TextChange &change = editor.lastChange();
        const int position = int(change.position);
        if (change.removed.isEmpty()) {
            QAccessibleTextInsertEvent event(edit, position, change.inserted);
            QAccessible::updateAccessibility(&event);
        } else if (change.inserted.isEmpty()) {
            QAccessibleTextRemoveEvent event(edit, position, change.removed);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(edit, position, change.removed, change.inserted);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (cursorMoved) {
        QAccessibleTextCursorEvent event(edit, int(editor.cursor()));
        QAccessible::updateAccessibility(&event);
    }
    if (selectionChanged) {
        QAccessibleTextSelectionEvent event(edit, int(editor.selectionStart()),
                                            int(editor.selectionEnd()));
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace toolkit::detail
