// SPDX-License-Identifier: MIT
#pragma once

// The edit box of the calculator's display: one line of plain text that may grow to hundreds of
// thousands of characters, edited with keys, mouse, clipboard, undo and input methods, and read
// and edited by screen readers through its accessible text. It exists because a key or a repaint
// must cost the same at any length of text, which is what it is measured by.
//
// What it will not do, on purpose: input masks, validators, completion, a length limit, a
// password or no-echo mode, placeholder text, drag and drop, or bidirectional editing beyond
// what Qt's text layout gives each shown stretch of text (the caret moves in logical order).
// A caller that needs any of these wants QLineEdit.

#include <memory>

#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QWidget>

class QStyleOptionFrame;

namespace toolkit {

namespace detail {
class LineEditor;
class VisibleLine;
struct Preedit;
} // namespace detail

// A one-line edit box with no length limit, whose cost per key or repaint does not grow with
// its text: only the part that shows is ever laid out. It edits as line edits do (caret and
// selection by keys and mouse, clipboard, undo, input methods, a context menu) with these
// choices of its own: replacing its text puts the caret at the end and forgets the undo
// history; Ctrl+C with nothing selected copies the whole text; Enter, Escape and Tab are left
// to the window.
class Edit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)

public:
    explicit Edit(QWidget *parent = nullptr);
    ~Edit() override;

    QString text() const;
    void setText(const QString &text);
    void clear();
    // Types text at the caret over the selection, as one step that undo takes back.
    void insert(const QString &text);

    qsizetype cursorPosition() const;
    void setCursorPosition(qsizetype position);
    bool hasSelectedText() const;
    QString selectedText() const;
    // The first selected position, or -1 when nothing is selected.
    qsizetype selectionStart() const;
    qsizetype selectionLength() const;
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();
    void deselect();
    void home(bool mark);
    void end(bool mark);

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void removeSelectedText();

    // Where the character at position shows, in this widget's coordinates; empty when it is
    // scrolled out of sight.
    QRect characterRect(qsizetype position) const;
    // The text position nearest to point, in this widget's coordinates.
    qsizetype positionAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged(const QString &text);
    // Return or Enter reached the edit box itself.
    void returnPressed();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // Runs an edit of the text, caret or selection, then updates what depends on them; defined
    // in EditChange.h for the files that edit.
    template<class Change> void edit(Change change);
    void afterEdit(quint64 revision, qsizetype cursor, qsizetype anchor);
    // Whether event is one of the keys that edit or move; with perform, also does what it asks.
    bool editingKey(QKeyEvent *event, bool perform);
    void moveCaret(qsizetype position, bool mark);
    // How a composition ends when the program moves the caret or changes the text under it.
    enum class PreeditEnd { commit, discard };
    // Asks the input method to commit or drop its composition, and drops what it leaves.
    void endPreedit(PreeditEnd end);
    void showContextMenu(QPoint globalPosition);
    void initStyleOption(QStyleOptionFrame *option) const;
    // Where the text shows: the contents without the margins.
    QRect textBox() const;
    // Where the shown stretch of text starts, scrolled: its left end and the top of its line.
    QPointF textOrigin() const;
    // The height of a line of the text as drawn.
    int lineHeight() const;
    void updateGeometryOfText();
    void restartBlinking();
    void copyToSelection() const;

    std::unique_ptr<detail::LineEditor> m_editor;
    std::unique_ptr<detail::VisibleLine> m_line;
    std::unique_ptr<detail::Preedit> m_preedit;
    QBasicTimer m_blink;
    bool m_caretShown = false;
    bool m_selecting = false;
    QElapsedTimer m_sinceDoubleClick;
    QPoint m_doubleClickAt;
};

} // namespace toolkit
