// SPDX-License-Identifier: MIT
#include "toolkit/Edit.h"

#include <QApplication>

#include "EditAccessible.h"
#include "EditChange.h"
#include "EditNotification.h"
#include "LineEditor.h"
#include "TextBoundaries.h"
#include "VisibleLine.h"
#include "toolkit/Readers.h"

// The edit box's text, caret, selection, undo, clipboard, mouse and focus. Its keys, input
// methods, context menu and drawing have files of their own beside this one.

namespace toolkit {

using detail::LineEditor;

// Turns calls, mouse events and focus changes into edits of one LineEditor, which holds text,
// caret and anchor. Most changes first end any input method composition, then run through edit(),
// which hands the earlier revision, caret and anchor to afterEdit(); there the line scrolls,
// readers are told and textChanged goes out. Mouse handlers map points to positions through the
// VisibleLine's layout and share m_selecting from press to release.
Edit::Edit(QWidget *parent)
    : QWidget(parent), m_editor(std::make_unique<LineEditor>()),
      m_line(std::make_unique<detail::VisibleLine>())
{
    detail::InstallEditAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    updateGeometryOfText();
}

// Defined where LineEditor.h and VisibleLine.h are included, because a unique_ptr can only delete
// a complete type.
Edit::~Edit() = default;

QString Edit::text() const
{
    return m_editor->text();
}

void Edit::afterEdit(quint64 revision, qsizetype cursor, qsizetype anchor)
{
    const bool textChanged = m_editor->revision() != revision;
    const bool cursorMoved = m_editor->cursor() != cursor;
    // Any caret move counts here, but readers hear of a selection only when one existed before or
    // exists now: moving from 3 to 5 with nothing selected reports the caret alone.
    const bool selectionChanged = m_editor->anchor() != anchor || cursorMoved;
    if (!textChanged && !selectionChanged)
        return;
    m_line->scrollToShow(m_editor->text(), m_editor->cursor(), m_preedit.get());
    restartBlinking();
    update();
    updateMicroFocus();
    const bool hadSelection = anchor != cursor;
    if (ReadersListen())
        detail::NotifyAccessibility(this, *m_editor, textChanged, cursorMoved,
                                    selectionChanged && (hadSelection || m_editor->hasSelection()));
    // Comes last because a slot may edit the box again; scrolling and reader events for this edit
    // are done by now.
    if (textChanged)
        emit this->textChanged(m_editor->text());
}

void Edit::setText(const QString &text)
{
    endPreedit(PreeditEnd::discard);
    // Has to be compared before the edit stores the new text.
    const bool textChanged = text != m_editor->text();
    edit([&](LineEditor &editor) { editor.setText(text); });
    detail::SayReplacedText(this, text, textChanged);
}

void Edit::clear()
{
    setText(QString());
}

void Edit::insert(const QString &text)
{
    endPreedit(PreeditEnd::commit);
    edit([&](LineEditor &editor) { editor.insert(text); });
}

qsizetype Edit::cursorPosition() const
{
    return m_editor->cursor();
}

void Edit::setCursorPosition(qsizetype position)
{
    moveCaret(position, false);
}

void Edit::moveCaret(qsizetype position, bool mark)
{
    endPreedit(PreeditEnd::commit);
    edit([&](LineEditor &editor) { editor.moveCursor(position, mark); });
}

bool Edit::hasSelectedText() const
{
    return m_editor->hasSelection();
}

QString Edit::selectedText() const
{
    return m_editor->selectedText();
}

qsizetype Edit::selectionStart() const
{
    return m_editor->hasSelection() ? m_editor->selectionStart() : -1;
}

qsizetype Edit::selectionLength() const
{
    return m_editor->selectionEnd() - m_editor->selectionStart();
}

void Edit::setSelection(qsizetype start, qsizetype length)
{
    endPreedit(PreeditEnd::commit);
    edit([&](LineEditor &editor) { editor.setSelection(start, length); });
}

void Edit::selectAll()
{
    endPreedit(PreeditEnd::commit);
    edit([](LineEditor &editor) { editor.selectAll(); });
}

void Edit::deselect()
{
    // Moving the caret to where it already is, without marking, brings the anchor to it.
    moveCaret(m_editor->cursor(), false);
}

void Edit::home(bool mark)
{
    moveCaret(0, mark);
}

void Edit::end(bool mark)
{
    moveCaret(m_editor->text().size(), mark);
}

bool Edit::isUndoAvailable() const
{
    return m_editor->canUndo();
}

bool Edit::isRedoAvailable() const
{
    return m_editor->canRedo();
}

void Edit::undo()
{
    endPreedit(PreeditEnd::discard);
    edit([](LineEditor &editor) { editor.undo(); });
}

void Edit::redo()
{
    endPreedit(PreeditEnd::discard);
    edit([](LineEditor &editor) { editor.redo(); });
}

void Edit::cut()
{
    // copy() takes the whole text when nothing is selected, so without this test such a cut would
    // overwrite the clipboard.
    if (!hasSelectedText())
        return;
    copy();
    removeSelectedText();
}

void Edit::copy() const
{
    const QString copied = hasSelectedText() ? selectedText() : text();
    if (!copied.isEmpty())
        QGuiApplication::clipboard()->setText(copied);
}

void Edit::paste(QClipboard::Mode mode)
{
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    // Empty text goes on to insert() only when there is a selection for it to replace.
    if (!pasted.isEmpty() || hasSelectedText())
        insert(pasted);
}

void Edit::removeSelectedText()
{
    endPreedit(PreeditEnd::commit);
    edit([](LineEditor &editor) { editor.removeTo(editor.cursor()); });
}

void Edit::copyToSelection() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

QRect Edit::characterRect(qsizetype position) const
{
    const QString &text = m_editor->text();
    const detail::LineStretch shown = m_line->layOut(text, m_preedit.get());
    if (position < shown.start() || position >= shown.end())
        return QRect();
    const QPointF origin = textOrigin();
    const qreal from = origin.x() + shown.x(position);
    // The far edge is where the next grapheme starts, so a letter and its combining marks share
    // one rectangle. Edges at 14.3 and 21.6 round outwards to 14 and 22; whatever lies outside the
    // text box is then cut off.
    const qreal to = origin.x() + shown.x(detail::NextGrapheme(text, position));
    const QRect rect = QRectF(from, origin.y(), to - from, lineHeight()).toAlignedRect();
    return rect.intersected(textBox());
}

qsizetype Edit::positionAt(QPoint point) const
{
    const detail::LineStretch shown = m_line->layOut(m_editor->text(), m_preedit.get());
    // Only x counts, so a drag above or below the line still finds a position. With the box's left
    // at 4 and the line scrolled by 30, the origin is -26 and a point at x 10 lies 36 into the
    // line.
    return shown.positionAt(point.x() - textOrigin().x());
}

void Edit::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // Drops the selection as well, so the paste lands at the click instead of replacing
        // selected text.
        moveCaret(positionAt(point), false);
        paste(QClipboard::Selection);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt delivers the second press as a double click and the third as an ordinary press, so the
    // third is told by its time and distance from the double click. isValid() is asked first,
    // since elapsed() means nothing on a timer that is not running.
    const bool thirdClick = m_sinceDoubleClick.isValid()
        && m_sinceDoubleClick.elapsed() < QApplication::doubleClickInterval()
        && (point - m_doubleClickAt).manhattanLength() < QApplication::startDragDistance();
    m_sinceDoubleClick.invalidate();
    if (thirdClick) {
        selectAll();
        return;
    }
    moveCaret(positionAt(point), event->modifiers().testFlag(Qt::ShiftModifier));
    m_selecting = true;
}

void Edit::mouseMoveEvent(QMouseEvent *event)
{
    if (m_selecting && event->buttons().testFlag(Qt::LeftButton))
        moveCaret(positionAt(event->position().toPoint()), true);
}

void Edit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_selecting = false;
        // The releases after a double and a third click arrive here too, so those selections are
        // also offered for middle-click pasting.
        copyToSelection();
    }
}

void Edit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const detail::TextSpan word = detail::WordAt(m_editor->text(), positionAt(point));
    setSelection(word.start, word.end - word.start);
    m_selecting = false;
    m_sinceDoubleClick.start();
    m_doubleClickAt = point;
}

void Edit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Arriving by keyboard selects everything unless a selection was kept; after a click,
    // mousePressEvent() places the caret instead.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
         || reason == Qt::ShortcutFocusReason)
        && !hasSelectedText())
        selectAll();
    restartBlinking();
    update();
    QWidget::focusInEvent(event);
}

void Edit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Switching windows or opening a popup keeps the selection, which the context menu's Cut, Copy
    // and Delete work on.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    restartBlinking();
    update();
    QWidget::focusOutEvent(event);
}

} // namespace toolkit
