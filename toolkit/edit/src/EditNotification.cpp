// SPDX-License-Identifier: MIT
#include "EditNotification.h"

#include <QAccessible>

#include "LineEditor.h"
#include "toolkit/Edit.h"
#include "toolkit/Readers.h"

namespace toolkit::detail {

namespace {

// What readers do with a text the program put in the display:
// - Orca 43 speaks the focused display's new text when Enter or Return put it there, and nothing
//   at all when the text did not change;
// - Orca 48 never speaks the focused display's text that Return put there;
// - Orca 51 does, as it would an accepted completion, when the caret ends where the inserted text
//   ends;
// - no reader speaks the text of a display that does not hold the focus.
// From Qt 6.8 the text is announced, and told readers as written after the text it replaces: the
// caret then ends before the end of the insertion, which Orca 51 takes for an editor replacing
// its text and does not speak, so that it is said once. Qt 6.4 has no announcement: there the
// focused display's change speaks for itself (told again when the text stayed the same), and a
// notification says it while a button holds the focus.
void TellReplacement(Edit *edit, int position, const QString &removed, const QString &inserted)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleTextInsertEvent written(edit, position + int(removed.size()), inserted);
    SendToReaders(written);
    QAccessibleTextRemoveEvent taken(edit, position, removed);
    SendToReaders(taken);
#else
    QAccessibleTextUpdateEvent replaced(edit, position, removed, inserted);
    SendToReaders(replaced);
#endif
}

} // namespace

void NotifyAccessibility(Edit *edit, const LineEditor &editor, bool textChanged, bool cursorMoved,
                         bool selectionChanged)
{
    if (textChanged) {
        const detail::TextChange &change = editor.lastChange();
        const int position = int(change.position);
        if (change.removed.isEmpty()) {
            QAccessibleTextInsertEvent event(edit, position, change.inserted);
            SendToReaders(event);
        } else if (change.inserted.isEmpty()) {
            QAccessibleTextRemoveEvent event(edit, position, change.removed);
            SendToReaders(event);
        } else {
            TellReplacement(edit, position, change.removed, change.inserted);
        }
    }
    if (cursorMoved) {
        QAccessibleTextCursorEvent event(edit, int(editor.cursor()));
        SendToReaders(event);
    }
    if (selectionChanged) {
        QAccessibleTextSelectionEvent event(edit, int(editor.selectionStart()),
                                            int(editor.selectionEnd()));
        SendToReaders(event);
    }
}

void SayReplacedText(Edit *edit, const QString &text, bool textChanged)
{
    if (text.isEmpty() || !ReadersListen())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    (void)textChanged;
    Announce(edit, text);
#else
    if (!edit->hasFocus()) {
        Announce(edit, text);
    } else if (!textChanged) {
        QAccessibleTextUpdateEvent again(edit, 0, text, text);
        SendToReaders(again);
    }
#endif
}

} // namespace toolkit::detail
