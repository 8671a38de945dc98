// SPDX-License-Identifier: MIT
#include <QAccessible>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "EditFixture.h"

namespace {

// Drives the edit box with mouse, key and focus events and through its accessibility interface,
// then checks the text, selection, caret, clipboard and change signals that result. The tests on
// EditTest work on a lone box, while those on EditInWindow and EditFocusIn move the focus between
// it, a button and another window. Many of them set a state with SetShown and read it back with
// Shown as one string, where | is the caret and [ the other end of the selection: "1[23|45" is the
// text 12345 with 23 selected and the caret after the 3.
TEST_F(EditTest, MouseSelectsByDragShiftClickDoubleAndTripleClick)
{
    // The number starts at 3, after "12 ", and the caret at 50000 scrolls both its ends far out of
    // the box.
    const QString digits(100000, QLatin1Char('7'));
    edit.setText(QStringLiteral("12 ") + digits + QStringLiteral(" 34"));
    edit.setCursorPosition(50000);
    // Two characters in from the left edge, so that a shows in full and the clicks on it and on b
    // need no scrolling.
    const qsizetype a = edit.positionAt(box().topLeft()) + 2;
    const qsizetype b = a + 5;

    // The left edge of a character's rectangle puts the caret before it, so the drag covers a up
    // to but not including b, five characters.
    QTest::mousePress(&edit, Qt::LeftButton, Qt::NoModifier, edit.characterRect(a).topLeft());
    QTest::mouseMove(&edit, edit.characterRect(b).topLeft());
    QTest::mouseRelease(&edit, Qt::LeftButton, Qt::NoModifier, edit.characterRect(b).topLeft());
    EXPECT_EQ(edit.selectionStart(), a);
    EXPECT_EQ(edit.selectionLength(), b - a);

    // The plain click drops the selection of the drag and leaves the anchor at a, from which the
    // shift click extends.
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, edit.characterRect(a).topLeft());
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::ShiftModifier, edit.characterRect(b).topLeft());
    EXPECT_EQ(edit.selectionStart(), a);
    EXPECT_EQ(edit.selectionLength(), b - a);

    // A double click takes the whole number, far as its ends are; a third click everything.
    const QPoint onA = edit.characterRect(a).center();
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, onA);
    QTest::mouseDClick(&edit, Qt::LeftButton, Qt::NoModifier, onA);
    QTest::mouseRelease(&edit, Qt::LeftButton, Qt::NoModifier, onA);
    // The word begins after "12 " and ends before " 34": the neighbouring numbers and the spaces
    // stay out.
    EXPECT_EQ(edit.selectionStart(), 3);
    EXPECT_EQ(edit.selectionLength(), digits.size());
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, onA);
    EXPECT_EQ(edit.selectionLength(), edit.text().size());
}

TEST_F(EditTest, TheAccessibleTextReadsSelectsAndEditsTheText)
{
    edit.setText(LongText(20000));
    // Qt's accessibility cache owns the interface, so the test must not delete it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface *text = accessible->textInterface();
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    EXPECT_EQ(text->characterCount(), 20000);
    EXPECT_EQ(text->text(3, 9), QStringLiteral("345,67"));
    // A reversed range, or one that ends past the 20000 characters, gives an empty string and not
    // a clamped piece.
    EXPECT_EQ(text->text(5, 3), QString());
    EXPECT_EQ(text->text(19990, 20001), QString());

    text->setSelection(0, 2, 6);
    EXPECT_EQ(edit.selectedText(), QStringLiteral(" 345"));
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(2, 6));
    EXPECT_EQ(text->selectionCount(), 1);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    text->setCursorPosition(7);
    EXPECT_EQ(text->cursorPosition(), 7);
    // Accessible rectangles are in screen coordinates, so the box is mapped to the screen before
    // the two are compared.
    const QRect screen(edit.mapToGlobal(QPoint(0, 0)), edit.size());
    const QRect shown = text->characterRect(7);
    EXPECT_TRUE(screen.contains(shown)) << "character 7 at " << shown.x() << "," << shown.y();
    EXPECT_EQ(text->offsetAtPoint(shown.topLeft() + QPoint(1, shown.height() / 2)), 7);
    EXPECT_TRUE(text->characterRect(19999).isEmpty()); // scrolled out of sight

    // The text starts with two characters, a space and "345,". Inserting puts "ab" before them,
    // deleting 2 to 5 takes out the two and the space, and replacing 0 to 1 turns "ab345," into
    // "xb345,".
    editable->insertText(0, QStringLiteral("ab"));
    editable->deleteText(2, 5);
    editable->replaceText(0, 1, QStringLiteral("x"));
    EXPECT_TRUE(edit.text().startsWith(QStringLiteral("xb345,")));
    EXPECT_EQ(accessible->text(QAccessible::Value), edit.text());
}

TEST_F(EditTest, PasteReplacesTheSelectionAsOneStepThatUndoTakesBack)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("9,9"));
    SetShown(edit, QStringLiteral("1[23|45"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("19,9|45"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    // One undo must restore the selection and caret too; a paste recorded as a removal and an
    // insertion would stop at "1|45" here.
    EXPECT_EQ(Shown(edit), QStringLiteral("1[23|45"));
    // Cutting with nothing selected leaves the text and the clipboard alone.
    edit.setCursorPosition(2);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12345"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("9,9"));
}

// Pasting an empty clipboard replaces the selection with nothing, and leaves a caret alone.
TEST_F(EditTest, PastingNothingRemovesTheSelection)
{
    QGuiApplication::clipboard()->clear();
    SetShown(edit, QStringLiteral("1[23|45"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("1|45"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("1|45"));
    // The second paste changed nothing and so added no undo step: a single undo goes back to
    // before the first.
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("1[23|45"));
}

TEST_F(EditTest, TextChangedIsSignalledForEachChangeOfTheTextOnly)
{
    edit.setText(QStringLiteral("12"));
    // Created after the first setText, so that change is not counted. Of the rest, typing 3
    // changes the text, while Left and setting the same "123" do not.
    QSignalSpy changes(&edit, &Edit::textChanged);
    QTest::keyClick(&edit, Qt::Key_3);
    QTest::keyClick(&edit, Qt::Key_Left);
    edit.setText(QStringLiteral("123"));
    // Asserted, because front() on an empty list is undefined.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().front().toString(), QStringLiteral("123"));
}

struct FocusInCase
{
    const char *name;
    const char *before; // as Shown marks it
    Qt::FocusReason reason;
    const char *after;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const FocusInCase &c, std::ostream *out)
{
    *out << c.name;
}

class EditFocusIn : public EditInWindow, public testing::WithParamInterface<FocusInCase>
{
};

// Focus that comes from the keyboard selects the whole text, unless some of it is selected.
TEST_P(EditFocusIn, SelectsAllWhenTheKeyboardBringsIt)
{
    const FocusInCase &c = GetParam();
    SetShown(*edit, QString::fromUtf8(c.before));
    edit->setFocus(c.reason);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(Shown(*edit), QString::fromUtf8(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, EditFocusIn,
    testing::Values(FocusInCase {"Tab", "1|2", Qt::TabFocusReason, "[12|"},
                    FocusInCase {"ShiftTab", "1|2", Qt::BacktabFocusReason, "[12|"},
                    FocusInCase {"Shortcut", "1|2", Qt::ShortcutFocusReason, "[12|"},
                    FocusInCase {"TabKeepsASelection", "1[2|3", Qt::TabFocusReason, "1[2|3"},
                    FocusInCase {"Mouse", "1|2", Qt::MouseFocusReason, "1|2"},
                    FocusInCase {"WindowActivated", "1|2", Qt::ActiveWindowFocusReason, "1|2"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(EditInWindow, TheSelectionGoesWhenTheFocusGoesToAnotherControl)
{
    SetShown(*edit, QStringLiteral("1[23|45"));
    edit->setFocus(Qt::MouseFocusReason);
    button->setFocus(Qt::TabFocusReason);
    // The selection collapses onto the caret, which keeps its place after the 3.
    EXPECT_EQ(Shown(*edit), QStringLiteral("123|45"));
}

TEST_F(EditInWindow, TheSelectionStaysWhileAnotherWindowIsActive)
{
    SetShown(*edit, QStringLiteral("1[23|45"));
    edit->setFocus(Qt::MouseFocusReason);
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation is asynchronous; without the wait the check could run before the edit box has
    // lost the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(Shown(*edit), QStringLiteral("1[23|45"));
}

} // namespace
