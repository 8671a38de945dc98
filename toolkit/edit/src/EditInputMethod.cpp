// SPDX-License-Identifier: MIT
#include "toolkit/Edit.h"

#include <algorithm>
#include <memory>

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>

#include "EditChange.h"
#include "LineEditor.h"
#include "VisibleLine.h"

namespace toolkit {

using detail::LineEditor;

namespace {

// How much text on each side of the caret an input method is told of.
constexpr qsizetype kSurroundingText = 512;

// Where the text an input method is told of starts: the positions it is told, and those it
// gives back, count from there.
qsizetype SurroundingTextStart(qsizetype cursor)
{
    return std::max<qsizetype>(0, cursor - kSurroundingText);
}

// The text an input method composes, as event gives it, with its caret and formats; nothing
// when it composes none. Its place in the text is left to the caller.
std::unique_ptr<detail::Preedit> Composition(const QInputMethodEvent &event)
{
    const QString &composed = event.preeditString();
    if (composed.isEmpty())
        return nullptr;
    auto preedit = std::make_unique<detail::Preedit>();
    preedit->text = composed;
    preedit->cursor = int(composed.size());
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preedit->cursor = attribute.start;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format =
                qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                preedit->formats.append({attribute.start, attribute.length, format});
        }
    }
    if (preedit->formats.isEmpty()) {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        preedit->formats.append({0, int(composed.size()), underlined});
    }
    return preedit;
}

} // namespace

void Edit::endPreedit(PreeditEnd end)
{
    if (!m_preedit)
        return;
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
        m_line->scrollToShow(m_editor->text(), m_editor->cursor(), nullptr);
        update();
        updateMicroFocus();
    }
}

void Edit::inputMethodEvent(QInputMethodEvent *event)
{
    event->accept();
    guarded([&] { takeInputMethodEvent(*event); });
}

void Edit::takeInputMethodEvent(const QInputMethodEvent &event)
{
    // Read before the text changes: a format that cannot be had must leave the text as it was.
    std::unique_ptr<detail::Preedit> preedit = Composition(event);
    const QString &commit = event.commitString();
    const qsizetype surroundingStart = SurroundingTextStart(m_editor->cursor());
    edit([&](LineEditor &editor) {
        if (event.replacementLength() > 0) {
            const qsizetype start = editor.cursor() + event.replacementStart();
            editor.replace(start, start + event.replacementLength(), commit);
        } else if (!commit.isEmpty()) {
            editor.type(commit);
        }
        for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
            if (attribute.type == QInputMethodEvent::Selection)
                editor.setSelection(surroundingStart + attribute.start, attribute.length);
        }
    });
    if (preedit)
        preedit->position = m_editor->cursor();
    m_preedit = std::move(preedit);
    m_line->scrollToShow(m_editor->text(), m_editor->cursor(), m_preedit.get());
    update();
    updateMicroFocus();
}

QVariant Edit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QString &text = m_editor->text();
    const qsizetype cursor = m_editor->cursor();
    const qsizetype from = SurroundingTextStart(cursor);
    const qsizetype to = std::min(text.size(), cursor + kSurroundingText);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        const qsizetype at = query == Qt::ImCursorRectangle ? cursor : m_editor->anchor();
        const detail::LineStretch shown = m_line->layOut(text, m_preedit.get());
        const QPointF origin = textOrigin();
        return QRectF(origin.x() + shown.caretX(at), origin.y(), 1, lineHeight()).toAlignedRect();
    }
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        return cursor;
    case Qt::ImCursorPosition:
        return cursor - from;
    case Qt::ImAnchorPosition:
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

} // namespace toolkit
