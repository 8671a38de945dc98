// SPDX-License-Identifier: MIT
#pragma once

namespace toolkit {
class Edit;
} // namespace toolkit

namespace toolkit::detail {

class LineEditor;

// Tells screen readers what the last edit of edit changed: its text as editor's last change
// describes it, the caret, the selection.
void NotifyAccessibility(Edit *edit, const LineEditor &editor, bool textChanged, bool cursorMoved,
                         bool selectionChanged);

} // namespace toolkit::detail
