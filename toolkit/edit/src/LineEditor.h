// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <vector>

#include <QString>

namespace toolkit::detail {

// What one change did to the text: at position, removed was replaced by inserted.
struct TextChange
{
    qsizetype position = 0;
    QString removed;
    QString inserted;
};

// The text of a one-line edit box with its caret, selection and undo history, apart from any
// widget. The selection runs between the anchor and the caret. Every edit replaces the
// selection. Characters typed one after another undo together, and so do Backspaces one after
// another, or Deletes; moving the caret or changing the selection ends such a run, even when
// the caret comes back to where it was.
class LineEditor
{
public:
    const QString &text() const { return m_text; }
    qsizetype cursor() const { return m_cursor; }
    qsizetype anchor() const { return m_anchor; }
    bool hasSelection() const { return m_cursor != m_anchor; }
    qsizetype selectionStart() const { return std::min(m_cursor, m_anchor); }
    qsizetype selectionEnd() const { return std::max(m_cursor, m_anchor); }
    QString selectedText() const;

    // Counts the changes of the text, so that a caller can tell whether an edit changed it.
    quint64 revision() const { return m_revision; }
    // The latest change of the text.
    const TextChange &lastChange() const { return m_lastChange; }

    // Replaces the whole text, puts the caret at its end and forgets the history.
    void setText(const QString &text);
    // Moves the caret to position (kept inside the text); with mark the anchor stays, so the
    // selection grows or shrinks, else it follows.
    void moveCursor(qsizetype position, bool mark = false);
    // Selects length characters from start, with the caret at the far end; a negative length
    // selects backwards.
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();

    // Types text at the caret, over the selection.
    void type(const QString &text);
    // Replaces the selection (or inserts at the caret) with text, as one step of its own.
    void insert(const QString &text);
    // Replaces [start, end) with text, as one step, with the caret after it.
    void replace(qsizetype start, qsizetype end, const QString &text);
    // Removes the selection, or the code point before the caret.
    void backspace();
    // Removes the selection, or the grapheme after the caret.
    void deleteForward();
    // Removes the selection, or the text between the caret and position.
    void removeTo(qsizetype position);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    void undo();
    void redo();

private:
    struct Step
    {
        TextChange change;
        qsizetype cursorBefore;
        qsizetype anchorBefore;
    };

    // The kind of edit that, repeated, joins the step before.
    enum class Run { none, typing, backspacing, deleting };

    void record(qsizetype start, qsizetype end, const QString &text, Run run);
    // Whether an edit of this kind joins the last step.
    bool continuesRun(Run run) const;
    void setCaretAndAnchor(qsizetype cursor, qsizetype anchor);
    void apply(qsizetype position, qsizetype length, const QString &text);

    QString m_text;
    qsizetype m_cursor = 0;
    qsizetype m_anchor = 0;
    quint64 m_revision = 0;
    TextChange m_lastChange;
    std::vector<Step> m_steps;
    size_t m_done = 0;     // the steps before this index are applied
    Run m_run = Run::none; // what the last step was, while the next edit of its kind may join it
};

} // namespace toolkit::detail
