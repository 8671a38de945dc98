// SPDX-License-Identifier: MIT
#include "LineEditor.h"

#include <algorithm>

#include "TextBoundaries.h"

namespace toolkit::detail {

namespace {

// Adds next, the change of a key that carries on a run, to joined, the run so far.
void Join(TextChange &joined, const TextChange &next)
{
    if (next.position < joined.position) { // a Backspace: before what the run removed
        joined.position = next.position;
        joined.removed.prepend(next.removed);
    } else {
        // Typing adds to inserted and Delete to removed, both at the end of what the run holds;
        // the other string of next is empty then.
        joined.removed += next.removed;
        joined.inserted += next.inserted;
    }
}

} // namespace

QString LineEditor::selectedText() const
{
    return m_text.sliced(selectionStart(), selectionEnd() - selectionStart());
}

void LineEditor::setText(const QString &text)
{
    // The same text is no change, so revision and lastChange stay as they are; the caret and the
    // history are reset either way.
    if (text != m_text)
        apply(0, m_text.size(), text);
    m_cursor = m_anchor = m_text.size();
    m_steps.clear();
    m_done = 0;
    m_run = Run::none;
}

void LineEditor::moveCursor(qsizetype position, bool mark)
{
    const qsizetype cursor = std::clamp<qsizetype>(position, 0, m_text.size());
    setCaretAndAnchor(cursor, mark ? m_anchor : cursor);
}

void LineEditor::setSelection(qsizetype start, qsizetype length)
{
    const qsizetype from = std::clamp<qsizetype>(start, 0, m_text.size());
    // The anchor marks the start: in a text of five, a length of -3 from 4 puts the anchor at 4
    // and the caret at 1.
    setCaretAndAnchor(std::clamp<qsizetype>(from + length, 0, m_text.size()), from);
}

void LineEditor::selectAll()
{
    setCaretAndAnchor(m_text.size(), 0);
}

void LineEditor::setCaretAndAnchor(qsizetype cursor, qsizetype anchor)
{
    // Setting the caret where it already stands keeps the run open.
    if (cursor != m_cursor || anchor != m_anchor)
        m_run = Run::none;
    m_cursor = cursor;
    m_anchor = anchor;
}

void LineEditor::type(const QString &text)
{
    record(selectionStart(), selectionEnd(), text, Run::typing);
}

void LineEditor::insert(const QString &text)
{
    record(selectionStart(), selectionEnd(), text, Run::none);
}

void LineEditor::replace(qsizetype start, qsizetype end, const QString &text)
{
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    end = std::clamp<qsizetype>(end, start, m_text.size());
    record(start, end, text, Run::none);
}

void LineEditor::backspace()
{
    if (hasSelection()) {
        // This begins a step of its own, which the Backspaces after it can still join.
        record(selectionStart(), selectionEnd(), QString(), Run::backspacing);
        return;
    }
    if (m_cursor == 0)
        return;
    // A surrogate pair goes as a whole: with the caret at 3 behind a pair at 1 and 2, start moves
    // from 2 to 1.
    qsizetype start = m_cursor - 1;
    if (start > 0 && m_text.at(start).isLowSurrogate() && m_text.at(start - 1).isHighSurrogate())
        --start;
    record(start, m_cursor, QString(), Run::backspacing);
}

void LineEditor::deleteForward()
{
    if (hasSelection())
        record(selectionStart(), selectionEnd(), QString(), Run::deleting);
    else if (m_cursor < m_text.size())
        record(m_cursor, NextGrapheme(m_text, m_cursor), QString(), Run::deleting);
}

void LineEditor::removeTo(qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    if (hasSelection())
        record(selectionStart(), selectionEnd(), QString(), Run::none);
    else if (position != m_cursor)
        record(std::min(position, m_cursor), std::max(position, m_cursor), QString(), Run::none);
}

void LineEditor::undo()
{
    if (!canUndo())
        return;
    m_run = Run::none;
    // The step stays in m_steps behind m_done, where redo finds it until record drops it.
    const Step &step = m_steps[--m_done];
    apply(step.change.position, step.change.inserted.size(), step.change.removed);
    m_cursor = step.cursorBefore;
    m_anchor = step.anchorBefore;
}

void LineEditor::redo()
{
    if (!canRedo())
        return;
    m_run = Run::none;
    const Step &step = m_steps[m_done++];
    apply(step.change.position, step.change.removed.size(), step.change.inserted);
    m_cursor = m_anchor = step.change.position + step.change.inserted.size();
}

void LineEditor::record(qsizetype start, qsizetype end, const QString &text, Run run)
{
    // An edit that would do nothing returns before the resize below, so the steps to redo and the
    // run are kept.
    if (start == end && text.isEmpty())
        return;
    const qsizetype cursorBefore = m_cursor;
    const qsizetype anchorBefore = m_anchor;
    // A new edit drops the undone steps. This comes before continuesRun, which looks at the last
    // step and must find one that is applied.
    m_steps.resize(m_done);
    const bool joins = continuesRun(run);
    m_run = run;
    // The memory the step needs is taken before the text changes, so that an edit that runs out
    // of it leaves the text and its history as they were.
    if (joins) {
        TextChange &last = m_steps.back().change;
        last.removed.reserve(last.removed.size() + (end - start));
        last.inserted.reserve(last.inserted.size() + text.size());
    } else if (m_steps.size() == m_steps.capacity()) {
        // Growing to twice the size plus one (1, 3, 7) moves the steps seldom, and push_back below
        // finds its room ready.
        m_steps.reserve(2 * m_steps.size() + 1);
    }
    apply(start, end - start, text);
    m_cursor = m_anchor = start + text.size();
    if (joins) {
        // The step keeps the caret and anchor from before the first edit of the run, so one undo
        // goes back to there. No step is added, so m_done stays right.
        Join(m_steps.back().change, m_lastChange);
        return;
    }
    m_steps.push_back({m_lastChange, cursorBefore, anchorBefore});
    m_done = m_steps.size();
}

bool LineEditor::continuesRun(Run run) const
{
    if (run == Run::none || run != m_run || m_steps.empty() || hasSelection())
        return false;
    const TextChange &last = m_steps.back().change;
    // An edit leaves the caret just behind its inserted text, so the next one of the run has to
    // start there.
    return m_cursor == last.position + last.inserted.size();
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
