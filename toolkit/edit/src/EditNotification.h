// SPDX-License-Identifier: MIT
#pragma once

class QString;

namespace toolkit {
class Edit;
} // namespace toolkit

namespace toolkit::detail {

class LineEditor;

// Tells screen readers what the last edit of edit changed: its text as editor's last change
// describes it, the caret, the selection.
void NotifyAccessibility(Edit *edit, const LineEditor &editor, bool textChanged, bool cursorMoved,
                         bool selectionChanged);

// Has the screen reader say text, which the program has just put in edit in place of what it
// held, once, whether edit has the focus or not and whether the text changed or not.
void SayReplacedText(Edit *edit, const QString &text, bool textChanged);

} // namespace toolkit::detail
