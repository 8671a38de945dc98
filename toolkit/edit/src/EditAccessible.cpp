// SPDX-License-Identifier: MIT
#include "EditAccessible.h"

#include <algorithm>

#include <QAccessibleWidget>

#include "toolkit/AccessibleText.h"
#include "toolkit/Edit.h"

namespace toolkit::detail {

namespace {

// What a screen reader sees of an edit box: its name, its text as value and as a text it can
// read, select and edit by offsets.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    explicit EditAccessible(Edit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) { }

    // Each interface is a separate base with its own address inside the object, and void * drops
    // the type. The cast to the exact base has to happen here, or the caller would read the wrong
    // part.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        // Only the value is the box's text; name, description and the rest come from the widget.
        return kind == QAccessible::Value ? edit()->text() : QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString &text) override
    {
        if (kind == QAccessible::Value)
            edit()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // There is at most one selection, with index 0. Another index, or no selection, leaves
        // both offsets at 0.
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = int(edit()->selectionStart());
            *endOffset = *startOffset + int(edit()->selectionLength());
        }
    }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        // With a single selection to hold, adding one replaces the present one.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index != 0)
            return;
        // Resolved before use, as it serves both as the start and for the length: offsets 3 and 8
        // become start 3 and length 5.
        startOffset = resolved(startOffset);
        edit()->setSelection(startOffset, resolved(endOffset) - startOffset);
    }

    int cursorPosition() const override { return int(edit()->cursorPosition()); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(resolved(position)); }

    QString text(int startOffset, int endOffset) const override
    {
        return TextBetween(edit()->text(), resolved(startOffset), resolved(endOffset));
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        // The requested side is the only difference between this and the two methods below;
        // finding the boundaries is left to TextAround().
        return TextAround(edit()->text(), resolved(offset), boundary, TextRelation::before,
                          startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        return TextAround(edit()->text(), resolved(offset), boundary, TextRelation::at, startOffset,
                          endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        return TextAround(edit()->text(), resolved(offset), boundary, TextRelation::after,
                          startOffset, endOffset);
    }

    int characterCount() const override { return int(edit()->text().size()); }

    QRect characterRect(int offset) const override
    {
        const QRect rect = edit()->characterRect(resolved(offset));
        // An empty rectangle means the character is not in view. It is returned as null, since
        // mapping it would give it a place on the screen. Others go from widget to screen
        // coordinates.
        return rect.isEmpty() ? QRect() : QRect(edit()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        // The reverse of characterRect(): the screen point is mapped into the widget first.
        return int(edit()->positionAt(edit()->mapFromGlobal(point)));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Visiting the end and then the start scrolls to both, and the start wins if they do not
        // fit together. The caret is left at the start, without a selection.
        edit()->setCursorPosition(resolved(endIndex));
        edit()->setCursorPosition(resolved(startIndex));
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // The text carries no formatting, so the run is reported with an empty attribute string.
        PlainAttributeRun(resolved(offset), characterCount(), startOffset, endOffset);
        return QString();
    }

    void deleteText(int startOffset, int endOffset) override
    {
        // Editing goes through the selection and Edit's own methods, so signals, scrolling and
        // accessibility events follow as for a user's edit.
        setSelection(0, startOffset, endOffset);
        edit()->removeSelectedText();
    }

    void insertText(int offset, const QString &text) override
    {
        // Placing the caret also drops a selection, so the insertion does not replace selected
        // text.
        edit()->setCursorPosition(resolved(offset));
        edit()->insert(text);
    }

    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // Here the range is selected on purpose, for the insertion to take its place.
        setSelection(0, startOffset, endOffset);
        edit()->insert(text);
    }

private:
    // The cast holds because the factory creates this interface only for objects reported as
    // toolkit::Edit.
    Edit *edit() const { return static_cast<Edit *>(object()); }

    int resolved(int offset) const
    {
        // Length and caret are read afresh on each call, as the text may have changed since the
        // last one.
        return ResolveOffset(offset, characterCount(), cursorPosition());
    }
};

// Qt tries the class names of an object from the most derived upwards, so a subclass of Edit
// arrives here under its base's name as well. Returning null leaves the object to other factories.
QAccessibleInterface *EditAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("toolkit::Edit") && object && object->isWidgetType())
        return new EditAccessible(static_cast<Edit *>(object));
    return nullptr;
}

} // namespace

void InstallEditAccessibility()
{
    // The static's initialiser runs once in the process, so each Edit constructor can call this
    // without installing the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(EditAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace toolkit::detail
