// SPDX-License-Identifier: MIT
#include <functional>

#include <QInputMethodEvent>
#include <QTextCharFormat>

#include <gtest/gtest.h>

#include "EditFixture.h"

namespace {

// Plays the part of an input method: sends composition events to the edit box and checks its text,
// painting, caret and answers to input method queries. A preedit is text still being composed,
// painted at the caret but not part of text() until a commit string arrives. Several tests compare
// the box pixel by pixel with a second box of the same size that holds the expected text as
// ordinary text. Both are shown unfocused, so no caret disturbs the comparison.
void SendInputMethod(Edit &edit, const QString &preedit, const QString &commit,
                     QList<QInputMethodEvent::Attribute> attributes = {}, int replaceFrom = 0,
                     int replaceLength = 0)
{
    QInputMethodEvent event(preedit, attributes);
    event.setCommitString(commit, replaceFrom, replaceLength);
    QApplication::sendEvent(&edit, &event);
}

TEST_F(EditTest, PreeditShowsAtTheCaretUntilItIsCommitted)
{
    edit.setText(QStringLiteral("1256"));
    edit.setCursorPosition(2);
    Edit typed;
    typed.resize(edit.size());
    ShowUnfocused(typed);
    typed.setText(QStringLiteral("123456"));
    typed.setCursorPosition(2);
    // Gives both preedit characters an empty text format, so that they should paint like ordinary
    // text and the pixel comparison can demand no difference at all.
    const QInputMethodEvent::Attribute plain(QInputMethodEvent::TextFormat, 0, 2,
                                             QVariant::fromValue<QTextFormat>(QTextCharFormat()));
    SendInputMethod(edit, QStringLiteral("34"), QString(), {plain});
    // The preedit is painted between 2 and 5, yet the text itself must not change before the
    // commit.
    EXPECT_EQ(edit.text(), QStringLiteral("1256"));
    EXPECT_EQ(DifferingPixels(edit, typed), 0);
    EXPECT_EQ(caret().left(), typed.characterRect(4).left()); // at the end of the preedit

    SendInputMethod(edit, QString(), QStringLiteral("34"));
    EXPECT_EQ(Shown(edit), QStringLiteral("1234|56"));
    typed.setCursorPosition(4);
    EXPECT_EQ(DifferingPixels(edit, typed), 0);
}

TEST_F(EditTest, APreeditOnAScrolledTextShowsWhereItsCaretIs)
{
    edit.setText(LongText(20000));
    const QInputMethodEvent::Attribute atStart(QInputMethodEvent::Cursor, 0, 1);
    // setText leaves the caret at the end, so the preedit extends the text past the right edge and
    // the box has to scroll further. With no cursor attribute the caret stands after the preedit,
    // hence at the right edge.
    SendInputMethod(edit, QStringLiteral("abcdefgh"), QString());
    expectCaretInBox();
    EXPECT_NEAR(caret().left(), box().right() + 1 - caretWidth(), 1);
    // The cursor attribute moves the caret to the start of the same preedit, and it must still be
    // in view there.
    SendInputMethod(edit, QStringLiteral("abcdefgh"), QString(), {atStart});
    expectCaretInBox();
    SendInputMethod(edit, QString(), QStringLiteral("abcdefgh"));
    EXPECT_TRUE(edit.text().endsWith(QStringLiteral("abcdefgh")));
    expectEndAtRightEdge();
}

TEST_F(EditTest, InputMethodReplacesTextBeforeTheCaretAndSetsTheSelection)
{
    SetShown(edit, QStringLiteral("12,3|4"));
    // The replacement range counts from the caret: with the caret at 4, -2 and 2 cover positions 2
    // and 3, so ",3" gives way to "x". The undo below restores both in one step.
    SendInputMethod(edit, QString(), QStringLiteral("x"), {}, -2, 2);
    EXPECT_EQ(Shown(edit), QStringLiteral("12x|4"));
    edit.undo();
    EXPECT_EQ(Shown(edit), QStringLiteral("12,3|4"));

    const QInputMethodEvent::Attribute select(QInputMethodEvent::Selection, 1, 2);
    SendInputMethod(edit, QString(), QString(), {select});
    EXPECT_EQ(Shown(edit), QStringLiteral("1[2,|34"));
}

// An input method sees only a window of a long text around the caret; positions it is told,
// and gives back, count from the start of that window.
TEST_F(EditTest, InputMethodsSeeAWindowOfALongTextAroundTheCaret)
{
    const QString text = LongText(5000);
    edit.setText(text);
    edit.setSelection(100, 900); // caret at 1000
    // The window reaches 512 characters to each side of the caret, here from 488 up to 1512. The
    // caret at 1000 is thus reported as 512, while the anchor at 100 lies before the window and is
    // reported as 0.
    const qsizetype from = 1000 - 512;
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImSurroundingText).toString(), text.mid(from, 1024));
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImCursorPosition).toInt(), 512);
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 0); // before the window
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 1000);
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImTextBeforeCursor).toString(), text.mid(from, 512));
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImTextAfterCursor).toString(), text.mid(1000, 512));
    // The selection is given whole, although its first 388 characters lie before the window.
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImCurrentSelection).toString(), text.mid(100, 900));

    edit.end(false);
    const int caretInWindow = edit.inputMethodQuery(Qt::ImCursorPosition).toInt();
    EXPECT_EQ(caretInWindow, 512);
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImTextAfterCursor).toString(), QString());
    // With the caret at 5000 the window starts at 4488, so 509 in the window means 4997 in the
    // text. Taken as a position in the whole text, it would select far from the end.
    const QInputMethodEvent::Attribute lastThree(QInputMethodEvent::Selection, caretInWindow - 3,
                                                 3);
    SendInputMethod(edit, QString(), QString(), {lastThree});
    EXPECT_EQ(edit.selectionStart(), text.size() - 3);
    EXPECT_EQ(edit.selectionLength(), 3);
}

// A change the program makes to the caret, the selection or the text ends a composition: no
// preedit stays painted where it stood, and the box shows what a box that never had one shows.
struct PreeditCase
{
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char *name;
    std::function<void(Edit &)> change;
    const char *after; // as Shown marks it
};

// GoogleTest finds this by argument type and prints the name in its messages instead of the raw
// bytes.
void PrintTo(const PreeditCase &c, std::ostream *out)
{
    *out << c.name;
}

// EditTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EditPreedit : public EditTest, public testing::WithParamInterface<PreeditCase>
{
};

TEST_P(EditPreedit, AProgrammaticChangeEndsIt)
{
    const PreeditCase &c = GetParam();
    SetShown(edit, QStringLiteral("12|34"));
    Edit plain;
    plain.resize(edit.size());
    ShowUnfocused(plain);
    SetShown(plain, QStringLiteral("12|34"));
    SendInputMethod(edit, QStringLiteral("56"), QString());
    // Without a visible preedit to begin with, the equal pictures at the end would prove nothing.
    ASSERT_NE(DifferingPixels(edit, plain), 0) << "the preedit shows";

    c.change(edit);
    SetShown(plain, QString::fromUtf8(c.after));
    EXPECT_EQ(Shown(edit), QString::fromUtf8(c.after));
    EXPECT_EQ(DifferingPixels(edit, plain), 0);
    // A preedit still held could shift the caret even where the text is right, so its rectangle is
    // compared as well.
    EXPECT_EQ(caret(), plain.inputMethodQuery(Qt::ImCursorRectangle).toRect());
}

std::vector<PreeditCase> PreeditCases()
{
    // The preedit 56 appears in none of the results: the change discards it rather than committing
    // it. Insert, for one, puts 9 at the caret of 12|34 and gives 129|34.
    return {
        {"SetText", [](Edit &e) { e.setText(QStringLiteral("789")); }, "789|"},
        // Typing after it shows whether a preedit is still held, as an empty text shows none.
        {"Clear",
         [](Edit &e) {
             e.clear();
             QTest::keyClicks(&e, QStringLiteral("78"));
         },
         "78|"},
        {"SetCursorPosition", [](Edit &e) { e.setCursorPosition(0); }, "|1234"},
        {"SetSelection", [](Edit &e) { e.setSelection(1, 2); }, "1[23|4"},
        {"Insert", [](Edit &e) { e.insert(QStringLiteral("9")); }, "129|34"},
    };
}

INSTANTIATE_TEST_SUITE_P(Changes, EditPreedit, testing::ValuesIn(PreeditCases()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });
} // namespace
