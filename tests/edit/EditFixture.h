// SPDX-License-Identifier: MIT
#pragma once

// What the edit box's tests share: texts, the selection written as text, pictures compared, and
// boxes shown alone or in a window.

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include "TestApplication.h"
#include "toolkit/Edit.h"

using toolkit::Edit;

// A text far wider than the box, of digits, spaces and separators as a calculator shows them.
inline QString LongText(qsizetype length)
{
    const QString pattern = QStringLiteral("12 345,6789+");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    return text;
}

// The text with the selection marked: [ at the anchor and | at the caret, or | alone.
inline QString Shown(const Edit &edit)
{
    QString shown = edit.text();
    const qsizetype caret = edit.cursorPosition();
    if (edit.hasSelectedText()) {
        const qsizetype start = edit.selectionStart();
        const qsizetype end = start + edit.selectionLength();
        shown.insert(end, QLatin1Char(caret == end ? '|' : '['));
        shown.insert(start, QLatin1Char(caret == start ? '|' : '['));
    } else {
        shown.insert(caret, QLatin1Char('|'));
    }
    return shown;
}

// Sets the text and selection that Shown would show as marked.
inline void SetShown(Edit &edit, const QString &marked)
{
    const qsizetype caret = marked.indexOf(QLatin1Char('|'));
    QString text = marked;
    text.remove(QLatin1Char('|'));
    qsizetype anchor = text.indexOf(QLatin1Char('['));
    text.remove(QLatin1Char('['));
    edit.setText(text);
    if (anchor < 0) {
        edit.setCursorPosition(caret);
        return;
    }
    edit.setSelection(anchor, (anchor < caret ? caret - 1 : caret) - anchor);
}

// Shows edit as its window would, without the focus, so that no caret shows in its pictures.
inline void ShowUnfocused(Edit &edit)
{
    edit.show();
    edit.clearFocus();
}

class EditTest : public testing::Test
{
protected:
    EditTest()
    {
        edit.resize(240, edit.sizeHint().height());
        ShowUnfocused(edit);
        Edit probe;
        probe.setText(QStringLiteral("1"));
        margin = probe.characterRect(0).left();
    }

    QRect caret() const { return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
    int caretWidth() const { return edit.style()->pixelMetric(QStyle::PM_TextCursorWidth); }

    // Where the text shows: from where an unscrolled first character starts to as far from
    // the right.
    QRect box() const { return QRect(margin, 0, edit.width() - 2 * margin, edit.height()); }

    // The caret is inside the box, and the caret's own character shows where it stands.
    void expectCaretInBox() const
    {
        const QRect at = caret();
        EXPECT_GE(at.left(), box().left());
        EXPECT_LE(at.left() + caretWidth() - 1, box().right());
        if (edit.cursorPosition() < edit.text().size()) {
            EXPECT_EQ(edit.characterRect(edit.cursorPosition()).left(), at.left());
        }
    }

    // The end of the text stands at the right of the box, with room for the caret after it.
    void expectEndAtRightEdge() const
    {
        const QRect last = edit.characterRect(edit.text().size() - 1);
        ASSERT_FALSE(last.isEmpty());
        EXPECT_NEAR(last.right() + 1, box().right() + 1 - caretWidth(), 1);
    }

    toolkit::Application &application = TestApplication();
    Edit edit;
    int margin = 0;
};

inline int DifferingPixels(QWidget &a, QWidget &b)
{
    const QImage one = a.grab().toImage();
    const QImage other = b.grab().toImage();
    if (one.size() != other.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x)
            differing += one.pixel(x, y) != other.pixel(x, y);
    }
    return differing;
}

// The box in a shown and active window after a button, so that the focus moves as it does for
// a user.
class EditInWindow : public testing::Test
{
protected:
    EditInWindow()
    {
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(button);
        layout->addWidget(edit);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus(Qt::OtherFocusReason);
    }

    toolkit::Application &application = TestApplication(); // before any widget
    QWidget window;
    QPushButton *button = new QPushButton(QStringLiteral("OK"), &window);
    Edit *edit = new Edit(&window);
};
