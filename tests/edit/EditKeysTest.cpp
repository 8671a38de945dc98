// SPDX-License-Identifier: MIT
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "EditFixture.h"

namespace {

// Checks what single keys and key sequences do to the edit box. A table of cases sets a marked
// text, clicks one key and compares the marked result, where [ is the anchor and | the caret. The
// separate tests below cover what one key click cannot show: keys passed on to the window, redo,
// and how typing, caret moves and backspaces are grouped into undo steps.
struct KeyCase
{
    const char *name;
    const char *before; // as Shown marks it
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *after;
};

void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.name;
}

class EditKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(EditKeys, EditOrMoveAsTheyShould)
{
    // The suite does not use EditTest, which would create the application, so it has to exist here
    // before the first widget is built.
    TestApplication();
    const KeyCase &c = GetParam();
    Edit edit;
    SetShown(edit, QString::fromUtf8(c.before));
    QTest::keyClick(&edit, c.key, c.modifiers);
    EXPECT_EQ(Shown(edit), QString::fromUtf8(c.after));
}

std::vector<KeyCase> KeyCases()
{
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    // With a selection, a plain arrow key goes to its edge instead of moving one step: 12[34|5 has
    // the caret at 4, and Left takes it to 2, not 3. Carets count UTF-16 units but must not split
    // a character: Left over e with two combining marks goes from 4 to 1, and Shift+Right over the
    // surrogate pair from 1 to 3. Ctrl+Delete takes the space after the word too, while
    // Ctrl+Backspace leaves the space before it.
    return {
        {"LeftGoesToTheSelectionStart", "12[34|5", Qt::Key_Left, none, "12|345"},
        {"RightGoesToTheSelectionEnd", "12|34[5", Qt::Key_Right, none, "1234|5"},
        {"LeftPassesAWholeGrapheme", "1e\u0301\u0302|2", Qt::Key_Left, none, "1|e\u0301\u03022"},
        {"ShiftRightSelectsASurrogatePair",
         "1|\U0001F600"
         "2",
         Qt::Key_Right, shift, "1[\U0001F600|2"},
        {"ShiftLeftShrinksTheSelection", "1[234|5", Qt::Key_Left, shift, "1[23|45"},
        {"CtrlLeftGoesToTheWordStart", "12,5 + 34|", Qt::Key_Left, ctrl, "12,5 + |34"},
        {"CtrlRightGoesToTheNextWord", "|12,5 + 34", Qt::Key_Right, ctrl, "12,5 + |34"},
        {"CtrlBackspaceRemovesTheWordBefore", "12 34|", Qt::Key_Backspace, ctrl, "12 |"},
        {"CtrlDeleteRemovesToTheNextWord", "|12 34", Qt::Key_Delete, ctrl, "|34"},
        {"ShiftHomeSelectsToTheStart", "12|34", Qt::Key_Home, shift, "|12[34"},
        {"DeleteTakesTheSelection", "1[23|4", Qt::Key_Delete, none, "1|4"},
        {"TypingReplacesTheSelection", "1[23|4", Qt::Key_9, none, "19|4"},
        {"ShiftBackspaceIsBackspace", "12|", Qt::Key_Backspace, shift, "1|"},
        {"CtrlASelectsAll", "1|2", Qt::Key_A, ctrl, "[12|"},
        {"AltDigitTypesNothing", "1|", Qt::Key_5, Qt::AltModifier, "1|"},
        {"ShiftEndSelectsToTheEnd", "12|34", Qt::Key_End, shift, "12[34|"},
        {"ShiftLeftSelectsBackwards", "12|34", Qt::Key_Left, shift, "1|2[34"},
    };
}

INSTANTIATE_TEST_SUITE_P(Keys, EditKeys, testing::ValuesIn(KeyCases()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(EditTest, ReturnIsSignalledAndLeftToTheWindowAsIsEscape)
{
    QSignalSpy returns(&edit, &Edit::returnPressed);
    edit.setText(QStringLiteral("12"));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // Sent by hand rather than with keyClick, so that the event can be examined afterwards. A
        // new event starts out accepted, so it reads as not accepted only if the box ignored it,
        // which lets Qt offer it to a parent widget.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&edit, &press);
        EXPECT_FALSE(press.isAccepted()) << key;
    }
    // Return and Enter each signal once; Escape does not.
    EXPECT_EQ(returns.count(), 2);
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
}

TEST_F(EditTest, RedoBringsBackWhatUndoTookBack)
{
    SetShown(edit, QStringLiteral("12|"));
    QTest::keyClick(&edit, Qt::Key_3);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("12|"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("123|"));
}

// Keys through the edit box end and join undo steps as the history itself does.
TEST_F(EditTest, UndoStopsWhereTheKeysMovedTheCaretAndTakesBackspacesTogether)
{
    QTest::keyClicks(&edit, QStringLiteral("123"));
    // Left and Right bring the caret back to where it was, yet moving it at all ends the typing
    // step, so 45 starts a new one.
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Right);
    QTest::keyClicks(&edit, QStringLiteral("45"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // The first undo brings back both characters the backspaces removed, the second takes away 45
    // and the third 123.
    const char *const undone[] = {"12345|", "123|", "|"};
    for (const char *expected : undone) {
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Shown(edit), QString::fromUtf8(expected));
    }
}

} // namespace
