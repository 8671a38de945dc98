// SPDX-License-Identifier: MIT
#pragma once

// The definition of Edit::edit, for the files of the edit box that change its text or caret.

#include "toolkit/Edit.h"

#include "LineEditor.h"

namespace toolkit {

template<class Change> void Edit::edit(Change change)
{
    const quint64 revision = m_editor->revision();
    const qsizetype cursor = m_editor->cursor();
    const qsizetype anchor = m_editor->anchor();
    change(*m_editor);
    afterEdit(revision, cursor, anchor);
}

} // namespace toolkit
