// SPDX-License-Identifier: MIT
#include "toolkit/Edit.h"

#include <QKeyEvent>

#include "EditChange.h"
#include "LineEditor.h"
#include "TextBoundaries.h"

namespace toolkit {

using detail::LineEditor;

// Decides which keys belong to the box and carries them out. Qt first asks with a
// ShortcutOverride, which event() answers through editingKey() without changing anything;
// accepting it makes the key arrive as a normal press, and keyPressEvent() then calls editingKey()
// again to perform it. Both passes share one set of tests, so a key that is claimed is also acted
// on.
bool Edit::event(QEvent *event)
{
    // Claims its own keys before any shortcut of the window can take them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (editingKey(key, false))
            key->accept();
    }
    return QWidget::event(event);
}

// Tries the platform's standard bindings, then Backspace, then printable text, and returns true at
// the first that fits. With perform false it must stay free of side effects, because the same key
// comes again to be performed.
bool Edit::editingKey(QKeyEvent *event, bool perform)
{
    struct Binding
    {
        QKeySequence::StandardKey key;
        void (*action)(Edit &);
    };
    // Built once and shared by all boxes, which is why each action takes the box as an argument
    // instead of capturing it.
    static const Binding bindings[] = {
        {QKeySequence::Undo, [](Edit &e) { e.undo(); }},
        {QKeySequence::Redo, [](Edit &e) { e.redo(); }},
        {QKeySequence::SelectAll, [](Edit &e) { e.selectAll(); }},
        {QKeySequence::Copy, [](Edit &e) { e.copy(); }},
        {QKeySequence::Cut, [](Edit &e) { e.cut(); }},
        {QKeySequence::Paste, [](Edit &e) { e.paste(); }},
        {QKeySequence::MoveToNextChar,
         [](Edit &e) {
             const LineEditor &editor = *e.m_editor;
             // A selection collapses to its end without a further step: with 2 to 5 selected the
             // caret goes to 5, and only the next press moves it on by a grapheme.
             e.moveCaret(editor.hasSelection()
                             ? editor.selectionEnd()
                             : detail::NextGrapheme(editor.text(), editor.cursor()),
                         false);
         }},
        {QKeySequence::MoveToPreviousChar,
         [](Edit &e) {
             const LineEditor &editor = *e.m_editor;
             // The mirror case: with 2 to 5 selected the caret goes to 2.
             e.moveCaret(editor.hasSelection()
                             ? editor.selectionStart()
                             : detail::PreviousGrapheme(editor.text(), editor.cursor()),
                         false);
         }},
        {QKeySequence::SelectNextChar,
         [](Edit &e) {
             // Steps from the caret, not from the selection's end, so a selection made backwards
             // shrinks when extended forwards.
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
                 // Uses the same boundary as the move to the next word, so deleting and moving
                 // cover the same stretch.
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
        if (event->matches(binding.key)) {
            if (perform) {
                binding.action(*this);
                // Offers a selection made by keys for middle-click pasting, as a mouse release
                // does; after a key that leaves nothing selected it does nothing.
                copyToSelection();
            }
            return true;
        }
    }

    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Shift is let through, so Shift+Backspace deletes like Backspace, while Ctrl or Alt with it
    // is left to the bindings above. It needs its own test because its text is a control
    // character, which isPrint() refuses below.
    if (event->key() == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == 0) {
        if (perform)
            edit([](LineEditor &editor) { editor.backspace(); });
        return true;
    }
    const QString typed = event->text();
    const bool plain =
        (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    // The emptiness test guards front(). Return carries a control character, so it is not typed
    // and reaches keyPressEvent()'s own test.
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
    // Return is passed on even after the signal, so a parent such as a dialog can still act on it.
    event->ignore();
}

} // namespace toolkit
