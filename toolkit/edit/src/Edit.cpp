// SPDX-License-Identifier: MIT
#include "toolkit/Edit.h"

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

#include "EditAccessible.h"
#include "LineEditor.h"
#include "TextBoundaries.h"
#include "VisibleLine.h"

namespace toolkit {

using detail::LineEditor;

namespace {

// Room between the frame and the text, as line edits leave it.
constexpr int kHorizontalMargin = 2;
// Enters only the size hints: textBox() takes nothing off the height, since textOrigin() centres
// the line in it.
constexpr int kVerticalMargin = 1;
// How much text on each side of the caret an input method is told of.
constexpr qsizetype kSurroundingText = 512;

// Where the text an input method is told of starts: the positions it is told, and those it
// gives back, count from there.
qsizetype SurroundingTextStart(qsizetype cursor)
{
    // A caret at 600 gives 88; a caret at 100 gives 0, as the text has nothing further left to
    // tell.
    return std::max<qsizetype>(0, cursor - kSurroundingText);
}

// Reads the editor as it stands after the edit, so it has to run before another change replaces
// lastChange(). The text event goes first, so that the caret and selection offsets that follow
// refer to text the listener already knows.
void NotifyAccessibility(Edit *edit, const LineEditor &editor, bool textChanged, bool cursorMoved,
                         bool selectionChanged)
{
    if (textChanged) {
        const detail::TextChange &change = editor.lastChange();
        const int position = int(change.position);
        // An event class is picked by which side is empty: removed "abc" with inserted "x" goes
        // out as one update event, not as a removal and an insertion.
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

} // namespace

// The editor and the line exist before the body runs, and updateGeometryOfText() comes last
// because it reads both, along with the style and font.
Edit::Edit(QWidget *parent)
    : QWidget(parent), m_editor(std::make_unique<LineEditor>()),
      m_line(std::make_unique<detail::VisibleLine>())
{
    detail::InstallEditAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events, and composed text could
    // not be entered.
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    // The fixed vertical policy holds the height at sizeHint(); the LineEdit control type lets a
    // style space the box as it does line edits.
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    updateGeometryOfText();
}

// Defaulted here, where LineEditor and VisibleLine are complete types, as the unique_ptr members
// need to destroy them.
Edit::~Edit() = default;

QString Edit::text() const
{
    return m_editor->text();
}

// The route by which this class changes m_editor. It notes revision, caret and anchor, runs the
// change, and lets afterEdit() find out from the difference what to repaint and announce. A change
// made around it would reach neither the screen nor the listeners.
template<class Change> void Edit::edit(Change change)
{
    const quint64 revision = m_editor->revision();
    const qsizetype cursor = m_editor->cursor();
    const qsizetype anchor = m_editor->anchor();
    change(*m_editor);
    afterEdit(revision, cursor, anchor);
}

// The arguments are the state before the change; the state after it is read from m_editor.
void Edit::afterEdit(quint64 revision, qsizetype cursor, qsizetype anchor)
{
    const bool textChanged = m_editor->revision() != revision;
    const bool cursorMoved = m_editor->cursor() != cursor;
    // The selection is the stretch between anchor and caret, so a moved caret counts as a change
    // of it even when the anchor stayed.
    const bool selectionChanged = m_editor->anchor() != anchor || cursorMoved;
    // A change without effect, such as Home with the caret already at 0, ends here without a
    // repaint, a restarted blink or a signal.
    if (!textChanged && !selectionChanged)
        return;
    // Scrolling comes before updateMicroFocus(): the caret rectangle an input method then asks for
    // depends on the line's scroll offset.
    m_line->scrollToShow(m_editor->text(), m_editor->cursor(), m_preedit.get());
    restartBlinking();
    update();
    updateMicroFocus();
    // Tells a real selection change from a plain caret step. Going from 3 to 4 with nothing
    // selected moves the anchor too, yet only the cursor event is sent; collapsing a selection of
    // 2 to 5 sends the selection event as well.
    const bool hadSelection = anchor != cursor;
    if (QAccessible::isActive())
        NotifyAccessibility(this, *m_editor, textChanged, cursorMoved,
                            selectionChanged && (hadSelection || m_editor->hasSelection()));
    // Emitted last, once scrolling and accessibility have caught up, because a connected slot may
    // call back into this class and start another edit. The local bool hides the signal's name,
    // hence the this-> in front of it.
    if (textChanged)
        emit this->textChanged(m_editor->text());
}

void Edit::setText(const QString &text)
{
    // Discarded, since a commit could type the composition into the old text and announce that as
    // a change of its own just before the text is replaced.
    endPreedit(PreeditEnd::discard);
    edit([&](LineEditor &editor) { editor.setText(text); });
}

void Edit::clear()
{
    setText(QString());
}

void Edit::insert(const QString &text)
{
    // The composed text is committed first, so that it enters the editor ahead of the inserted
    // text.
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

// Shared by the keys, the mouse and the public caret setters. With mark the anchor stays and the
// selection grows or shrinks; without it the selection is dropped.
void Edit::moveCaret(qsizetype position, bool mark)
{
    endPreedit(PreeditEnd::commit);
    edit([&](LineEditor &editor) { editor.moveCursor(position, mark); });
}

// Ends a running composition before the text or caret changes under it. The input method is asked
// first and may answer during the call through inputMethodEvent(), which changes m_preedit itself;
// what is left after that is cleared here.
void Edit::endPreedit(PreeditEnd end)
{
    if (!m_preedit)
        return;
    // QInputMethod serves whichever object has focus, so asking without focus would end a
    // composition in some other widget.
    if (hasFocus()) {
        QInputMethod *inputMethod = QGuiApplication::inputMethod();
        if (end == PreeditEnd::commit)
            inputMethod->commit(); // may type the composed text through inputMethodEvent
        else
            inputMethod->reset();
    }
    // An input method that did not answer at once must not leave its text painted here.
    if (m_preedit) {
        m_preedit.reset();
        // Without the composed text the line is laid out differently, so the offset is worked out
        // again with no preedit.
        m_line->scrollToShow(m_editor->text(), m_editor->cursor(), nullptr);
        update();
        updateMicroFocus();
    }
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
    // Returns -1 when nothing is selected, so that a selection starting at 0 can be told from
    // none.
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
    // Moving the caret to where it already is, without marking, brings the anchor to it. With
    // nothing selected afterEdit() finds no difference and stays quiet.
    moveCaret(m_editor->cursor(), false);
}

void Edit::home(bool mark)
{
    // With a single line, position 0 is the start of line, block and document alike, so the key
    // table sends those bindings here.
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
    // The composed text is not yet in the editor. Committing it would add a fresh change, and the
    // undo would then meet that one instead of the user's last edit.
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
    // Unlike copy(), which falls back to the whole text, cutting needs a selection; otherwise Cut
    // would copy everything and remove nothing.
    if (!hasSelectedText())
        return;
    // Copying has to come first, because it reads the selection that the next step removes.
    copy();
    removeSelectedText();
}

void Edit::copy() const
{
    const QString copied = hasSelectedText() ? selectedText() : text();
    // An empty box leaves the clipboard's present content in place.
    if (!copied.isEmpty())
        QGuiApplication::clipboard()->setText(copied);
}

void Edit::paste(QClipboard::Mode mode)
{
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    // With nothing to paste and nothing selected, insert() is not called, so a running composition
    // is not committed for no reason. With a selection, even an empty paste goes on to insert().
    if (!pasted.isEmpty() || hasSelectedText())
        insert(pasted);
}

void Edit::removeSelectedText()
{
    endPreedit(PreeditEnd::commit);
    // The target is the caret's own position, so nothing beyond the selection is given up for
    // removal.
    edit([](LineEditor &editor) { editor.removeTo(editor.cursor()); });
}

// Feeds the selection clipboard of platforms such as X11, from which a middle click pastes. It
// runs after key bindings and on mouse release; with nothing selected the earlier content stays.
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
    // The layout covers the positions from start() up to but not including end(); a position
    // outside has no glyph to measure and gives a null rectangle.
    if (position < shown.start() || position >= shown.end())
        return QRect();
    const QPointF origin = textOrigin();
    const qreal from = origin.x() + shown.x(position);
    // Measures up to the next grapheme, so a letter with combining marks gets the width of the
    // whole cluster.
    const qreal to = origin.x() + shown.x(detail::NextGrapheme(text, position));
    const QRect rect = QRectF(from, origin.y(), to - from, fontMetrics().height()).toAlignedRect();
    // Cutting to the text box leaves an empty rectangle for a character scrolled out of view.
    return rect.intersected(textBox());
}

qsizetype Edit::positionAt(QPoint point) const
{
    const detail::LineStretch shown = m_line->layOut(m_editor->text(), m_preedit.get());
    // The origin already includes the scroll offset. With the box at 4 and an offset of 30 it lies
    // at -26, so a point at x 10 is looked up at 36 in the line. The height of the point plays no
    // part.
    return shown.positionAt(point.x() - textOrigin().x());
}

void Edit::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    // Asked after initFrom(), because the style is handed the option and may read its state.
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

QRect Edit::textBox() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.marginsRemoved(QMargins(kHorizontalMargin, 0, kHorizontalMargin, 0));
}

QPointF Edit::textOrigin() const
{
    const QRect box = textBox();
    // The offset moves the line left under a fixed box. Vertically the spare room is halved with
    // the odd pixel going above: a box of 21 and a font of 16 give (21 - 16 + 1) / 2 = 3.
    return QPointF(box.left() - m_line->offset(),
                   box.top() + (box.height() - fontMetrics().height() + 1) / 2);
}

// Brings the line up to date after a change of font, style or size. Font, caret width and box
// width are set before scrollToShow(), which has to work with the new measures.
void Edit::updateGeometryOfText()
{
    m_line->setFont(font());
    m_line->setCaretWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    m_line->setWidth(textBox().width());
    m_line->scrollToShow(m_editor->text(), m_editor->cursor(), m_preedit.get());
    update();
}

QSize Edit::sizeHint() const
{
    // Polishing may still change the font, for instance through a style sheet, so it has to be
    // done before the metrics are read.
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    // Room for 17 letters x and a line at least 14 high. With x 7 wide and a font height of 17
    // that is 123 by 19, before the style adds its frame.
    const QSize text(metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * kHorizontalMargin,
                     std::max(metrics.height(), 14) + 2 * kVerticalMargin);
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize Edit::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    // Wide enough for the font's widest character, and without the floor of 14 that sizeHint()
    // puts under the height.
    const QSize text(metrics.maxWidth() + 2 * kHorizontalMargin,
                     metrics.height() + 2 * kVerticalMargin);
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

void Edit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    // The clip is wider than textBox() by the horizontal margins, so a caret or glyph reaching
    // slightly past the text's edge is still painted.
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this));
    const detail::LineStretch shown = m_line->layOut(m_editor->text(), m_preedit.get());
    const QPointF origin = textOrigin();
    QTextCharFormat selection;
    // initStyleOption() filled this palette from the widget, so the colours follow its active,
    // inactive or disabled state.
    selection.setBackground(panel.palette.brush(QPalette::Highlight));
    selection.setForeground(panel.palette.brush(QPalette::HighlightedText));
    painter.setPen(panel.palette.color(QPalette::Text));
    shown.draw(painter, origin, m_editor->selectionStart(), m_editor->selectionEnd(), selection);
    // The caret shows only in the lit phase of the blink, and gives way to a selection.
    if (m_caretShown && !m_editor->hasSelection())
        shown.drawCaret(painter, origin, m_editor->cursor(), m_line->caretWidth());
}

void Edit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A narrower box could leave the caret outside it, so the scroll offset is worked out again.
    updateGeometryOfText();
}

void Edit::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        updateGeometryOfText();
        // The size hints depend on font and style, so the layout around the box has to ask for
        // them anew.
        updateGeometry();
        break;
    // Only colours change here, so a repaint is enough; activation counts because it switches the
    // palette's colour group.
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

bool Edit::event(QEvent *event)
{
    // Claims its own keys before any shortcut of the window can take them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only asks, without acting. Once accepted, the key comes again as an ordinary press, and
        // keyPressEvent() performs it; acting here too would do it twice.
        if (editingKey(key, false))
            key->accept();
    }
    return QWidget::event(event);
}

// Tells whether a key edits the text, and carries it out if perform is set. Both uses share the
// same tests, so a key claimed from the window's shortcuts is also one that is handled on the
// press. Standard bindings are tried first, then Backspace, then typed characters.
bool Edit::editingKey(QKeyEvent *event, bool perform)
{
    struct Binding
    {
        QKeySequence::StandardKey key;
        // A plain function pointer, so the actions capture nothing and get the Edit as an
        // argument; that lets one static table serve every instance.
        void (*action)(Edit &);
    };
    static const Binding bindings[] = {
        {QKeySequence::Undo, [](Edit &e) { e.undo(); }},
        {QKeySequence::Redo, [](Edit &e) { e.redo(); }},
        {QKeySequence::SelectAll, [](Edit &e) { e.selectAll(); }},
        {QKeySequence::Copy, [](Edit &e) { e.copy(); }},
        {QKeySequence::Cut, [](Edit &e) { e.cut(); }},
        {QKeySequence::Paste, [](Edit &e) { e.paste(); }},
        {QKeySequence::MoveToNextChar,
         [](Edit &e) {
             // With a selection, the move collapses it to its end instead of stepping on: 2 to 5
             // selected puts the caret at 5.
             const LineEditor &editor = *e.m_editor;
             e.moveCaret(editor.hasSelection()
                             ? editor.selectionEnd()
                             : detail::NextGrapheme(editor.text(), editor.cursor()),
                         false);
         }},
        {QKeySequence::MoveToPreviousChar,
         [](Edit &e) {
             // The mirror case: 2 to 5 selected puts the caret at 2.
             const LineEditor &editor = *e.m_editor;
             e.moveCaret(editor.hasSelection()
                             ? editor.selectionStart()
                             : detail::PreviousGrapheme(editor.text(), editor.cursor()),
                         false);
         }},
        {QKeySequence::SelectNextChar,
         [](Edit &e) {
             // Marking steps on from the caret, the moving end of the selection, while the anchor
             // stays.
             e.moveCaret(detail::NextGrapheme(e.m_editor->text(), e.m_editor->cursor()), true);
         }},
        {QKeySequence::SelectPreviousChar,
         [](Edit &e) {
             e.moveCaret(detail::PreviousGrapheme(e.m_editor->text(), e.m_editor->cursor()), true);
         }},
        {QKeySequence::MoveToNextWord,
         [](Edit &e) {
             e.moveCaret(detail::NextWordStart(e.m_editor->text(), e.m_editor->cursor()), false);
         }},
        {QKeySequence::MoveToPreviousWord,
         [](Edit &e) {
             e.moveCaret(detail::PreviousWordStart(e.m_editor->text(), e.m_editor->cursor()),
                         false);
         }},
        {QKeySequence::SelectNextWord,
         [](Edit &e) {
             e.moveCaret(detail::NextWordStart(e.m_editor->text(), e.m_editor->cursor()), true);
         }},
        {QKeySequence::SelectPreviousWord,
         [](Edit &e) {
             e.moveCaret(detail::PreviousWordStart(e.m_editor->text(), e.m_editor->cursor()), true);
         }},
        {QKeySequence::MoveToStartOfLine, [](Edit &e) { e.home(false); }},
        {QKeySequence::MoveToStartOfBlock, [](Edit &e) { e.home(false); }},
        {QKeySequence::MoveToStartOfDocument, [](Edit &e) { e.home(false); }},
        {QKeySequence::SelectStartOfLine, [](Edit &e) { e.home(true); }},
        {QKeySequence::SelectStartOfBlock, [](Edit &e) { e.home(true); }},
        {QKeySequence::SelectStartOfDocument, [](Edit &e) { e.home(true); }},
        {QKeySequence::MoveToEndOfLine, [](Edit &e) { e.end(false); }},
        {QKeySequence::MoveToEndOfBlock, [](Edit &e) { e.end(false); }},
        {QKeySequence::MoveToEndOfDocument, [](Edit &e) { e.end(false); }},
        {QKeySequence::SelectEndOfLine, [](Edit &e) { e.end(true); }},
        {QKeySequence::SelectEndOfBlock, [](Edit &e) { e.end(true); }},
        {QKeySequence::SelectEndOfDocument, [](Edit &e) { e.end(true); }},
        {QKeySequence::Delete,
         [](Edit &e) { e.edit([](LineEditor &editor) { editor.deleteForward(); }); }},
        {QKeySequence::DeleteEndOfWord,
         [](Edit &e) {
             e.edit([](LineEditor &editor) {
                 editor.removeTo(detail::NextWordStart(editor.text(), editor.cursor()));
             });
         }},
        {QKeySequence::DeleteStartOfWord,
         [](Edit &e) {
             e.edit([](LineEditor &editor) {
                 editor.removeTo(detail::PreviousWordStart(editor.text(), editor.cursor()));
             });
         }},
        {QKeySequence::DeleteEndOfLine,
         [](Edit &e) {
             e.edit([](LineEditor &editor) { editor.removeTo(editor.text().size()); });
         }},
    };
    for (const Binding &binding : bindings) {
        // The first binding that matches wins, and matches() follows the platform's own key
        // assignments.
        if (event->matches(binding.key)) {
            if (perform) {
                binding.action(*this);
                // A key may have changed the selection, so the selection clipboard is refreshed
                // just as after a mouse drag.
                copyToSelection();
            }
            return true;
        }
    }

    // Keypad keys count as their plain counterparts.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Shift held by accident does not disturb Backspace. With Ctrl or Alt it is left to the
    // bindings above, where the platform may assign it to deleting a word.
    if (event->key() == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == 0) {
        if (perform)
            edit([](LineEditor &editor) { editor.backspace(); });
        return true;
    }
    const QString typed = event->text();
    const bool plain =
        (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    // Return, Tab and Escape carry control characters as their text, and isPrint() keeps those
    // out. The empty check must come first, as front() needs a character.
    if (plain && !typed.isEmpty() && typed.front().isPrint()) {
        if (perform)
            edit([&](LineEditor &editor) { editor.type(typed); });
        return true;
    }
    return false;
}

void Edit::keyPressEvent(QKeyEvent *event)
{
    if (editingKey(event, true)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit returnPressed();
    // Return stays unaccepted even after the signal, so a parent such as a dialog can still act on
    // it.
    event->ignore();
}

// Applies the event in a fixed order: committed or replaced text, then a requested selection, then
// the new composition, which is anchored at the caret the first steps leave behind.
void Edit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString &commit = event->commitString();
    const auto attributes = event->attributes();
    // Taken before the edit, since the commit moves the caret while the input method still counts
    // from the start it was told. With the caret at 600 a selection start of 10 means position 98.
    const qsizetype surroundingStart = SurroundingTextStart(m_editor->cursor());
    edit([&](LineEditor &editor) {
        if (event->replacementLength() > 0) {
            // The replacement start is relative to the caret: with the caret at 10, start -3 and
            // length 3 replace positions 7 to 10.
            const qsizetype start = editor.cursor() + event->replacementStart();
            editor.replace(start, start + event->replacementLength(), commit);
        } else if (!commit.isEmpty()) {
            editor.type(commit);
        }
        for (const QInputMethodEvent::Attribute &attribute : attributes) {
            // Done inside the same edit(), so text and selection are announced together.
            if (attribute.type == QInputMethodEvent::Selection)
                editor.setSelection(surroundingStart + attribute.start, attribute.length);
        }
    });

    const QString &composed = event->preeditString();
    if (composed.isEmpty()) {
        m_preedit.reset();
    } else {
        auto preedit = std::make_unique<detail::Preedit>();
        preedit->position = m_editor->cursor();
        preedit->text = composed;
        // The composition's own caret stands at its end unless a Cursor attribute places it
        // elsewhere.
        preedit->cursor = int(composed.size());
        for (const QInputMethodEvent::Attribute &attribute : attributes) {
            if (attribute.type == QInputMethodEvent::Cursor) {
                preedit->cursor = attribute.start;
            } else if (attribute.type == QInputMethodEvent::TextFormat) {
                const QTextCharFormat format =
                    qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
                if (format.isValid())
                    preedit->formats.append({attribute.start, attribute.length, format});
            }
        }
        // Underlines the whole composition when the input method sent no usable format, so it
        // still stands out from committed text.
        if (preedit->formats.isEmpty()) {
            QTextCharFormat underlined;
            underlined.setFontUnderline(true);
            preedit->formats.append({0, int(composed.size()), underlined});
        }
        m_preedit = std::move(preedit);
    }
    // Needed besides the scroll in afterEdit(): that one ran with the previous composition, and
    // did not run at all if the text and caret stayed the same.
    m_line->scrollToShow(m_editor->text(), m_editor->cursor(), m_preedit.get());
    update();
    updateMicroFocus();
    event->accept();
}

QVariant Edit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QString &text = m_editor->text();
    const qsizetype cursor = m_editor->cursor();
    const qsizetype from = SurroundingTextStart(cursor);
    // A caret at 600 in a text of 2000 gives the stretch from 88 to 1112; a shorter text ends it
    // early.
    const qsizetype to = std::min(text.size(), cursor + kSurroundingText);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        const qsizetype at = query == Qt::ImCursorRectangle ? cursor : m_editor->anchor();
        const detail::LineStretch shown = m_line->layOut(text, m_preedit.get());
        const QPointF origin = textOrigin();
        return QRectF(origin.x() + shown.caretX(at), origin.y(), 1, fontMetrics().height())
            .toAlignedRect();
    }
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        return cursor;
    case Qt::ImCursorPosition:
        // Counted from the start of the surrounding text, so a caret at 600 is reported as 512.
        return cursor - from;
    case Qt::ImAnchorPosition:
        // An anchor outside the surrounding text is held to its edge: with 88 to 1112 told, an
        // anchor at 20 is reported as 0.
        return std::clamp(m_editor->anchor(), from, to) - from;
    case Qt::ImSurroundingText:
        return text.sliced(from, to - from);
    case Qt::ImTextBeforeCursor:
        return text.sliced(from, cursor - from);
    case Qt::ImTextAfterCursor:
        return text.sliced(cursor, to - cursor);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImReadOnly:
        return false;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void Edit::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The caret moves to the click first, which also drops the selection, so the paste lands
        // there and does not replace selected text.
        moveCaret(positionAt(point), false);
        paste(QClipboard::Selection);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt has no event for a triple click, so a press soon after a double click and close to it
    // counts as one.
    const bool thirdClick = m_sinceDoubleClick.isValid()
        && m_sinceDoubleClick.elapsed() < QApplication::doubleClickInterval()
        && (point - m_doubleClickAt).manhattanLength() < QApplication::startDragDistance();
    // Cleared before the early return below, so a fourth quick click is an ordinary one again.
    m_sinceDoubleClick.invalidate();
    if (thirdClick) {
        selectAll();
        return;
    }
    moveCaret(positionAt(point), event->modifiers().testFlag(Qt::ShiftModifier));
    // Reached only by an ordinary press. After a third click it stays false, so a small drag does
    // not undo the selection of the whole text.
    m_selecting = true;
}

void Edit::mouseMoveEvent(QMouseEvent *event)
{
    if (m_selecting && event->buttons().testFlag(Qt::LeftButton))
        moveCaret(positionAt(event->position().toPoint()), true);
}

void Edit::mouseReleaseEvent(QMouseEvent *event)
{
    // The releases of double and triple clicks come here as well, and so publish their selections
    // too.
    if (event->button() == Qt::LeftButton) {
        m_selecting = false;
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
    // The first press of the pair had set this; with it cleared, moving the mouse before the
    // release keeps the word selected.
    m_selecting = false;
    m_sinceDoubleClick.start();
    m_doubleClickAt = point;
}

void Edit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Arriving by keyboard selects the whole text, ready to be typed over, unless a selection is
    // already there. A mouse click is left out, as it places the caret itself.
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
    // The selection survives a switch to another window and the opening of a popup; the context
    // menu's Cut and Copy need it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    restartBlinking();
    update();
    QWidget::focusOutEvent(event);
}

// Starts each cycle with the caret lit, so it stays visible while the user types or moves. Without
// focus it is hidden and the timer rests.
void Edit::restartBlinking()
{
    m_blink.stop();
    m_caretShown = hasFocus();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers a full on and off cycle, so 1000 toggles the caret every 500
    // milliseconds. Below 2 the half would be zero or less; no timer starts and the caret stays
    // lit.
    if (m_caretShown && flashTime >= 2)
        m_blink.start(flashTime / 2, this);
}

void Edit::timerEvent(QTimerEvent *event)
{
    // Timers other than the blink belong to the base class.
    if (event->timerId() != m_blink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    update();
}

void Edit::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->globalPos());
}

void Edit::showContextMenu(QPoint globalPosition)
{
    // popup() returns while the menu is still open, so it lives on the heap and deletes itself on
    // closing. As a child of this widget it also cannot outlive the this its actions capture.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [menu](const QString &text, QKeySequence::StandardKey key, bool enabled,
                            auto action) {
        // The key is only shown, after a tab, and not set as the action's shortcut, so key presses
        // keep going through editingKey(). UnknownKey gives an empty string and no tab.
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        QAction *item = menu->addAction(shortcut.isEmpty() ? text : text + u'\t' + shortcut);
        item->setEnabled(enabled);
        QObject::connect(item, &QAction::triggered, menu, action);
    };
    // The texts and context of QLineEdit's own menu, so that Qt's catalogue translates them.
    const auto qtText = [](const char *text) {
        return QCoreApplication::translate("QLineEdit", text);
    };
    const bool selected = hasSelectedText();
    const bool empty = m_editor->text().isEmpty();
    add(qtText("&Undo"), QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
    add(qtText("&Redo"), QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(qtText("Cu&t"), QKeySequence::Cut, selected, [this] { cut(); });
    // Open to a box without a selection too, because copy() then takes the whole text.
    add(qtText("&Copy"), QKeySequence::Copy, !empty, [this] { copy(); });
    add(qtText("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add(qtText("Delete"), QKeySequence::UnknownKey, selected, [this] { removeSelectedText(); });
    menu->addSeparator();
    // Disabled once the selection covers the whole text, since choosing it would change nothing.
    add(qtText("Select All"), QKeySequence::SelectAll,
        !empty && selectionLength() < m_editor->text().size(), [this] { selectAll(); });
    menu->popup(globalPosition);
}

} // namespace toolkit
