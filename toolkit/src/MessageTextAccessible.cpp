// SPDX-License-Identifier: MIT
#include "MessageTextAccessible.h"

#include <QAccessibleWidget>
#include <QLabel>

#include "toolkit/AccessibleText.h"

namespace toolkit::detail {

namespace {

// Marks the labels this file answers for.
constexpr char kWholeMessage[] = "toolkit_wholeMessage";

// A message's label as a screen reader sees it: static text named by the whole message, which
// it can also read by characters, words and lines. There is no caret; offset -2 is the start.
class MessageTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit MessageTextAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? message() : QAccessibleWidget::text(kind);
    }

    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }

    QString text(int startOffset, int endOffset) const override
    {
        return TextBetween(message(), resolved(startOffset), resolved(endOffset));
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        return TextAround(message(), resolved(offset), boundary, TextRelation::before, startOffset,
                          endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        return TextAround(message(), resolved(offset), boundary, TextRelation::at, startOffset,
                          endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        return TextAround(message(), resolved(offset), boundary, TextRelation::after, startOffset,
                          endOffset);
    }

    int characterCount() const override { return int(message().size()); }
    // What is drawn is not the text read, so no offset has a place on the screen.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        PlainAttributeRun(resolved(offset), characterCount(), startOffset, endOffset);
        return QString();
    }

private:
    QString message() const { return object()->property(kWholeMessage).toString(); }

    int resolved(int offset) const { return ResolveOffset(offset, characterCount(), 0); }
};

QAccessibleInterface *MessageTextAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QLabel") && object && object->property(kWholeMessage).isValid())
        return new MessageTextAccessible(static_cast<QLabel *>(object));
    return nullptr;
}

} // namespace

void ExposeWholeMessage(QLabel *label, const QString &text)
{
    static const bool installed = [] {
        QAccessible::installFactory(MessageTextAccessibleFactory);
        return true;
    }();
    (void)installed;
    label->setProperty(kWholeMessage, text);
    // A reader says a box's labels with the box, those that can take the focus excepted (Orca 51
    // skips them): the message is read, never visited.
    label->setFocusPolicy(Qt::NoFocus);
    // The label's interface was made as the box was built, before the label was marked: drop
    // it, so that the next query makes this file's.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace toolkit::detail
