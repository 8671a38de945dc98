// SPDX-License-Identifier: MIT
#include "LineEditor.h"

#include <algorithm>

#include "TextBoundaries.h"

namespace toolkit::detail {

QString LineEditor::selectedText() const
{
    return m_text.sliced(selectionStart(), selectionEnd() - selectionStart());
}

void LineEditor::setText(const QString &text)
{
    if (text != m_text)
        apply(0, m_text.size(), text);
    m_cursor = m_anchor = m_text.size();
    m_steps.clear();
    m_done = 0;
    m_typingGoesOn = false;
}

void LineEditor::moveCursor(qsizetype position, bool mark)
{
    m_cursor = std::clamp<qsizetype>(position, 0, m_text.size());
    if (!mark)
        m_anchor = m_cursor;
}

void LineEditor::setSelection(qsizetype start, qsizetype length)
{
    const qsizetype from = std::clamp<qsizetype>(start, 0, m_text.size());
    m_anchor = from;
    m_cursor = std::clamp<qsizetype>(from + length, 0, m_text.size());
}

void LineEditor::selectAll()
{
    m_anchor = 0;
    m_cursor = m_text.size();
}

void LineEditor::type(const QString &text)
{
    record(selectionStart(), selectionEnd(), text, true);
}

void LineEditor::insert(const QString &text)
{
    record(selectionStart(), selectionEnd(), text, false);
}

void LineEditor::replace(qsizetype start, qsizetype end, const QString &text)
{
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    end = std::clamp<qsizetype>(end, start, m_text.size());
    record(start, end, text, false);
}

void LineEditor::backspace()
{
    if (hasSelection()) {
        record(selectionStart(), selectionEnd(), QString(), false);
        return;
    }
    if (m_cursor == 0)
        return;
    qsizetype start = m_cursor - 1;
    if (start > 0 && m_text.at(start).isLowSurrogate() && m_text.at(start - 1).isHighSurrogate())
        --start;
    record(start, m_cursor, QString(), false);
}

void LineEditor::deleteForward()
{
    if (hasSelection())
        record(selectionStart(), selectionEnd(), QString(), false);
    else if (m_cursor < m_text.size())
        record(m_cursor, NextGrapheme(m_text, m_cursor), QString(), false);
}

void LineEditor::removeTo(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    if (hasSelection())
        record(selectionStart(), selectionEnd(), QString(), false);
    else if (position != m_cursor)
        record(std::min(position, m_cursor), std::max(position, m_cursor), QString(), false);
}

void LineEditor::undo()
{
    if (!canUndo())
        return;
    m_typingGoesOn = false;
    const Step &step = m_steps[--m_done];
    apply(step.change.position, step.change.inserted.size(), step.change.removed);
    m_cursor = step.cursorBefore;
    m_anchor = step.anchorBefore;
}

void LineEditor::redo()
{
    if (!canRedo())
        return;
    m_typingGoesOn = false;
    const Step &step = m_steps[m_done++];
    apply(step.change.position, step.change.removed.size(), step.change.inserted);
    m_cursor = m_anchor = step.change.position + step.change.inserted.size();
}

void LineEditor::record(qsizetype start, qsizetype end, const QString &text, bool typing)
{
    if (start == end && text.isEmpty())
        return;
    const qsizetype cursorBefore = m_cursor;
    const qsizetype anchorBefore = m_anchor;
    m_steps.resize(m_done);
    Step *last = m_steps.empty() ? nullptr : &m_steps.back();
    const bool continuesTyping = typing && m_typingGoesOn && start == end && last
        && start == last->change.position + last->change.inserted.size();
    m_typingGoesOn = typing;
    apply(start, end - start, text);
    m_cursor = m_anchor = start + text.size();
    if (continuesTyping) {
        last->change.inserted += text;
        return;
    }
    m_steps.push_back({m_lastChange, cursorBefore, anchorBefore});
    m_done = m_steps.size();
}

void LineEditor::apply(qsizetype position, qsizetype length, const QString &text)
{
    if (position == 0 && length == m_text.size()) {
        // The whole text: both strings are shared, not copied.
        m_lastChange = {0, m_text, text};
        m_text = text;
    } else {
        m_lastChange = {position, m_text.sliced(position, length), text};
        m_text.replace(position, length, text);
    }
    ++m_revision;
}

} // namespace toolkit::detail
