// SPDX-License-Identifier: MIT
#include <QClipboard>
#include <QSignalSpy>

#include "CalculatorWindow.h"

namespace {

using Routing = CalculatorWindowTest;

TEST_F(Routing, TheDisplayHasTheFocusAtOpen)
{
    // The other tests rely on this: type() and key() send to whatever holds the focus, and they
    // type without setting it first.
    EXPECT_EQ(window.focus(), form.EDisplay());
    window.type(QStringLiteral("12"));
    EXPECT_EQ(window.display(), QStringLiteral("12"));
}

TEST_F(Routing, EnterOnAFocusedButtonClicksItAndGoesNoFurther)
{
    window.type(QStringLiteral("1+"));
    window.click(QLatin1Char('2'));
    // The number given to Button() is not its caption: 8 is the button "2", 9 is "3" and 5 is "5".
    ASSERT_EQ(window.focus(), form.Button(8));
    window.key(Qt::Key_Return);
    window.key(Qt::Key_Enter, Qt::KeypadModifier);
    // The click gave "2" and the two Enter keys added one "2" each. Had either gone on to the
    // window as equals, the display would hold a sum instead.
    EXPECT_EQ(window.display(), QStringLiteral("222"));
    EXPECT_EQ(form.operation(), opAdd);
    EXPECT_EQ(form.firstOperand(), QStringLiteral("1"));
    // Space clicks a focused button as push buttons do.
    window.key(Qt::Key_Space);
    EXPECT_EQ(window.display(), QStringLiteral("2222"));
    EXPECT_TRUE(window.recorder.records().empty());
}

// Only a plain Enter clicks the focused button; with Shift it is the window's = as anywhere.
TEST_F(Routing, ShiftEnterOnAFocusedButtonEvaluates)
{
    window.type(QStringLiteral("1+"));
    window.click(QLatin1Char('2'));
    ASSERT_EQ(window.focus(), form.Button(8));
    // The counterpart of the plain Enter above: 1 + 2 is worked out to 3, where a click on the
    // button would have given "22".
    window.key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(window.display(), QStringLiteral("3"));
}

TEST_F(Routing, EnterInTheDisplayEvaluatesAndNeverReachesIt)
{
    // The edit box emits returnPressed when an Enter gets to it, so a count of zero shows that the
    // window took the key first. The spy must exist before the key is sent.
    const QSignalSpy returnPressed(form.EDisplay(), &toolkit::Edit::returnPressed);
    window.type(QStringLiteral("1+2"));
    window.key(Qt::Key_Return);
    EXPECT_EQ(window.display(), QStringLiteral("3"));
    EXPECT_EQ(returnPressed.count(), 0);
}

TEST_F(Routing, OperatorKeysActWhateverHoldsTheFocus)
{
    window.click(QLatin1Char('5'));
    // The button must hold the focus here, or the "+" would only prove the route through the
    // display.
    ASSERT_EQ(window.focus(), form.Button(5));
    window.type(QStringLiteral("+"));
    EXPECT_EQ(form.operation(), opAdd);
    EXPECT_EQ(form.firstOperand(), QStringLiteral("5"));
    EXPECT_EQ(window.display(), QString());
    // A focused button ignores digits, though the window sees them first.
    window.type(QStringLiteral("3"));
    // Still empty after the "+" moved 5 to the first operand: the 3 went to the button, not to the
    // display.
    EXPECT_EQ(window.display(), QString());
}

TEST_F(Routing, EscapeWithAButtonFocusedClears)
{
    window.click(QLatin1Char('5'));
    window.click(QLatin1Char('+'));
    window.click(QLatin1Char('3'));
    // The focus is on the button "3" with 5 + 3 pending, so the key has an operation, a first
    // operand and a display to clear.
    window.key(Qt::Key_Escape);
    EXPECT_EQ(form.operation(), opCleared);
    EXPECT_EQ(form.firstOperand(), QString());
    EXPECT_EQ(window.display(), QString());
}

TEST_F(Routing, TabReachesOnlyTheDisplay)
{
    window.type(QStringLiteral("12"));
    window.click(QLatin1Char('3'));
    ASSERT_EQ(window.focus(), form.Button(9));
    window.key(Qt::Key_Tab);
    EXPECT_EQ(window.focus(), form.EDisplay());
    // An edit box entered by Tab selects its whole text, so the next digit typed would replace
    // "123".
    EXPECT_EQ(form.EDisplay()->selectedText(), QStringLiteral("123"));

    // Tab in the display leaves everything as it is.
    form.EDisplay()->setCursorPosition(1);
    // Setting the caret to 1 has dropped the selection. If Tab left the display and came back, the
    // text would be selected again, so the caret and the missing selection are checked as well as
    // the focus.
    window.key(Qt::Key_Tab);
    EXPECT_EQ(window.focus(), form.EDisplay());
    EXPECT_EQ(window.display(), QStringLiteral("123"));
    EXPECT_FALSE(form.EDisplay()->hasSelectedText());
    EXPECT_EQ(form.EDisplay()->cursorPosition(), 1);
}

TEST_F(Routing, DigitButtonsAppendWhereverTheCaretStands)
{
    window.type(QStringLiteral("12"));
    form.EDisplay()->setCursorPosition(0);
    // With the caret at 0 an insertion would give "312"; the button appends, gives "123" and
    // leaves the caret at the end.
    window.click(QLatin1Char('3'));
    EXPECT_EQ(window.display(), QStringLiteral("123"));
    EXPECT_EQ(form.EDisplay()->cursorPosition(), 3);
    // Typed digits go in at the caret.
    form.EDisplay()->setFocus();
    // The click left the focus on the button, so the display takes it back before the caret is
    // set. At position 1 the typed 5 lands between 1 and 2.
    form.EDisplay()->setCursorPosition(1);
    window.type(QStringLiteral("5"));
    EXPECT_EQ(window.display(), QStringLiteral("1523"));
}

// X11 gives these keys control characters as text; they are the edit box's own keys.
TEST_F(Routing, EditingKeysAndShortcutsKeepWorkingInTheDisplay)
{
    window.type(QStringLiteral("1234"));
    window.x11Key(Qt::Key_Home, Qt::NoModifier, QString());
    window.x11Key(Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    EXPECT_EQ(window.display(), QStringLiteral("234"));
    window.x11Key(Qt::Key_End, Qt::NoModifier, QString());
    window.x11Key(Qt::Key_Left, Qt::NoModifier, QString());
    // End and then Left put the caret between 3 and 4 of "234", so Backspace removes the 3.
    window.x11Key(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(window.display(), QStringLiteral("24"));

    // Ctrl+A and Ctrl+X arrive with control characters as text; taken for typed input they would
    // be filtered out and the display would stay "24".
    window.x11Key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    window.x11Key(Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
    EXPECT_EQ(window.display(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("24"));
    QGuiApplication::clipboard()->setText(QStringLiteral("4,5"));
    window.x11Key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    EXPECT_EQ(window.display(), QStringLiteral("4,5"));
    // The paste is undone as one step, back to the display emptied by the cut.
    window.x11Key(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_EQ(window.display(), QString());
}

TEST_F(Routing, CopyWithNothingSelectedCopiesTheWholeDisplay)
{
    window.type(QStringLiteral("1234"));
    window.x11Key(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1234"));
    // Start 1 and length 2 select "23"; with a selection only that part is copied.
    form.EDisplay()->setSelection(1, 2);
    window.x11Key(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("23"));
}

TEST_F(Routing, InputMethodTextTakesTheTypedRoute)
{
    window.type(QStringLiteral("1"));
    // The filter for typed characters drops this one, while the digits and separator of the next
    // commit go in and the "+" acts as the operator key.
    window.commit(QStringLiteral("á"));
    EXPECT_EQ(window.display(), QStringLiteral("1"));
    window.commit(QStringLiteral("2,5"));
    EXPECT_EQ(window.display(), QStringLiteral("12,5"));
    window.commit(QStringLiteral("+"));
    EXPECT_EQ(form.operation(), opAdd);
    EXPECT_EQ(form.firstOperand(), QStringLiteral("12,5"));
    EXPECT_EQ(window.display(), QString());
}

TEST_F(Routing, TheKeypadDecimalKeyTypesTheSeparator)
{
    window.type(QStringLiteral("1"));
    // The key brings a full stop, but the separator in force is the comma, so the display gets
    // "1," and then the 5.
    window.x11Key(Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    window.type(QStringLiteral("5"));
    EXPECT_EQ(window.display(), QStringLiteral("1,5"));

    // The separator is looked up when the key comes, not when the window opens. The comma already
    // in the display stays, and the keypad's comma now enters a full stop, giving "1,5.".
    window.application.setFormatSettings({"."});
    window.x11Key(Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","));
    EXPECT_EQ(window.display(), QStringLiteral("1,5."));
}

// Qt on Wayland gives the keypad's keys without the keypad modifier; their keysym tells.
TEST_F(Routing, TheKeypadDecimalKeyTypesTheSeparatorWithoutTheKeypadModifier)
{
    // These are the X11 keysyms of the keypad's two decimal keys. They tell the keys from the main
    // keyboard's, which have the same Qt key and text.
    constexpr quint32 keypadDecimal = 0xFFAE;
    constexpr quint32 keypadSeparator = 0xFFAC;
    window.type(QStringLiteral("1"));
    window.nativeKey(Qt::Key_Period, keypadDecimal, QStringLiteral("."));
    window.type(QStringLiteral("5"));
    window.nativeKey(Qt::Key_Comma, keypadSeparator, QStringLiteral(","));
    // Both keypad keys entered the comma, though the first brought a full stop. A second separator
    // is not refused while typing.
    EXPECT_EQ(window.display(), QStringLiteral("1,5,"));
    // The keysym 0x2E is the ordinary full stop, which is not replaced and, with the comma as
    // separator, is filtered out.
    window.nativeKey(Qt::Key_Period, 0x2E, QStringLiteral(".")); // the main keyboard's
    EXPECT_EQ(window.display(), QStringLiteral("1,5,"));
}

TEST_F(Routing, AFailedEqualsChangesNothingAndTheNextKeyWorks)
{
    window.type(QStringLiteral("5"));
    window.key(Qt::Key_Return);
    ASSERT_EQ(window.recorder.records().size(), 1u);
    EXPECT_EQ(window.display(), QStringLiteral("5"));
    // No operator was entered, yet the operation reads opSubtract and not opCleared, with an empty
    // first operand. Equals therefore ends in a dialog and leaves the 5 alone.
    EXPECT_EQ(form.operation(), opSubtract);
    EXPECT_EQ(form.firstOperand(), QString());
    EXPECT_EQ(window.focus(), form.EDisplay());

    // The 5 left by the failed equals becomes the first operand of the "+", and 5 + 2 gives 7.
    window.type(QStringLiteral("+2"));
    window.key(Qt::Key_Return);
    EXPECT_EQ(window.display(), QStringLiteral("7"));
}

} // namespace
