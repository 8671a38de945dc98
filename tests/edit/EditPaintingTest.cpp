// SPDX-License-Identifier: MIT
#include <random>
#include <string_view>

#include <QTest>

#include <gtest/gtest.h>

#include "EditFixture.h"

namespace {

// The scrolling tests run with the font as it is and with letters pressed so close that a
// stretch of as many characters as the box holds of average ones falls short of it.
class EditScroll : public EditTest, public testing::WithParamInterface<const char *>
{
protected:
    EditScroll()
    {
        if (std::string_view(GetParam()) == "Pressed") {
            QFont pressed = edit.font();
            pressed.setLetterSpacing(QFont::PercentageSpacing, 20);
            edit.setFont(pressed);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Fonts, EditScroll, testing::Values("AsItIs", "Pressed"),
                         [](const auto &testInfo) { return std::string(testInfo.param); });

TEST_P(EditScroll, ALongTextShowsItsEndAfterSetTextAndItsStartAfterHome)
{
    const QString text = LongText(20000);
    edit.setText(text);
    expectCaretInBox();
    expectEndAtRightEdge();
    EXPECT_TRUE(edit.characterRect(0).isEmpty());

    QTest::keyClick(&edit, Qt::Key_Home);
    expectCaretInBox();
    EXPECT_EQ(edit.characterRect(0).left(), box().left());
    EXPECT_TRUE(edit.characterRect(text.size() - 1).isEmpty());

    QTest::keyClick(&edit, Qt::Key_End);
    expectCaretInBox();
    expectEndAtRightEdge();

    // The first character that shows may show in part; the caret before it scrolls it in.
    for (qsizetype back : {0, 1}) {
        edit.setText(text);
        edit.setCursorPosition(edit.positionAt(box().topLeft()) - back);
        expectCaretInBox();
        EXPECT_EQ(caret().left(), box().left());
    }
}

// Selecting keeps the caret in view as moving it does.
TEST_P(EditScroll, SelectingToTheStartOfALongTextShowsIt)
{
    edit.setText(LongText(20000));
    QTest::keyClick(&edit, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(edit.selectionLength(), edit.text().size());
    EXPECT_EQ(edit.characterRect(0).left(), box().left());
    expectCaretInBox();
}

TEST_F(EditTest, AShortTextIsNeverScrolled)
{
    edit.setText(QStringLiteral("12,5"));
    const QRect first = edit.characterRect(0);
    EXPECT_EQ(first.left(), box().left());
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_End, Qt::Key_Backspace}) {
        QTest::keyClick(&edit, key);
        EXPECT_EQ(edit.characterRect(0), first);
    }
}

// The box scrolls as little as keeps the caret in it: not at all when the caret stays inside,
// else until the caret stands at the edge it went past.
TEST_P(EditScroll, TheCaretStaysInTheBoxWhereverItMoves)
{
    const QString text = LongText(30000);
    edit.setText(text);
    std::mt19937 random(3);
    std::uniform_int_distribution<qsizetype> near(-40, 40);
    std::uniform_int_distribution<qsizetype> anywhere(0, text.size());
    for (int step = 0; step < 60; ++step) {
        const qsizetype to = step % 3 == 0
            ? anywhere(random)
            : std::clamp<qsizetype>(edit.cursorPosition() + near(random), 0, text.size());
        SCOPED_TRACE(testing::Message() << "from " << edit.cursorPosition() << " to " << to);
        const QRect before = to < text.size() ? edit.characterRect(to) : QRect();
        const bool fullyShown = !before.isEmpty() && before.left() >= box().left()
            && before.left() + caretWidth() - 1 <= box().right();
        const bool leftOfBox = edit.positionAt(box().topLeft()) > to;
        edit.setCursorPosition(to);
        expectCaretInBox();
        if (fullyShown)
            EXPECT_EQ(edit.characterRect(to), before);
        else if (leftOfBox)
            EXPECT_EQ(caret().left(), box().left());
        else
            EXPECT_NEAR(caret().left(), box().right() + 1 - caretWidth(), 1);
        if (HasFailure())
            return;
    }
    for (const auto &[key, modifiers] : {std::pair {Qt::Key_Left, Qt::ControlModifier},
                                         {Qt::Key_Right, Qt::ControlModifier},
                                         {Qt::Key_Left, Qt::ShiftModifier},
                                         {Qt::Key_Home, Qt::NoModifier},
                                         {Qt::Key_Right, Qt::NoModifier}}) {
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(&edit, key, modifiers);
            expectCaretInBox();
        }
    }
}

TEST_P(EditScroll, DeletingAtTheEndOfAScrolledTextKeepsTheBoxFull)
{
    edit.setText(LongText(20000));
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&edit, Qt::Key_Backspace);
        expectEndAtRightEdge();
    }
    // With the caret a few characters back, the text after it is pulled in from the right.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&edit, Qt::Key_Left);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&edit, Qt::Key_Delete);
        expectEndAtRightEdge();
        expectCaretInBox();
    }
    // So is a box that grows.
    edit.resize(edit.width() + 100, edit.height());
    expectEndAtRightEdge();
    expectCaretInBox();
}

// Where each character shows agrees with the widths of the text before it, and a click puts
// the caret at the character under the mouse.
TEST_F(EditTest, ClicksAndPositionsAgreeWithWhereTheCharactersShow)
{
    const QString text = LongText(20000);
    edit.setText(text);
    edit.setCursorPosition(9000);
    const QFontMetricsF metrics(edit.font());
    const qsizetype first = edit.positionAt(box().topLeft()) + 1;
    const qsizetype last = edit.positionAt(box().topRight()) - 2;
    ASSERT_GT(last - first, 5);
    const QRect from = edit.characterRect(first);
    for (qsizetype p = first; p <= last; ++p) {
        SCOPED_TRACE(p);
        const QRect at = edit.characterRect(p);
        EXPECT_NEAR(at.left() - from.left(), metrics.horizontalAdvance(text.mid(first, p - first)),
                    1);
        const QPoint inside(at.left() + at.width() / 4, at.center().y());
        EXPECT_EQ(edit.positionAt(inside), p);
        QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, inside);
        EXPECT_EQ(edit.cursorPosition(), p);
        EXPECT_EQ(edit.characterRect(p), at); // the click did not scroll
    }
}

// The first and last columns where anything but the background shows, in the rows of line,
// from the margins left and right of box; -1 where there is none.
std::pair<int, int> InkedColumns(Edit &edit, QRect box, QRect line)
{
    const QImage image = edit.grab().toImage();
    const QRgb background = edit.palette().color(QPalette::Base).rgb();
    std::pair<int, int> inked(-1, -1);
    for (int x = box.left() - 2; x <= box.right() + 2; ++x) {
        for (int y = line.top(); y <= line.bottom(); ++y) {
            if (image.pixel(x, y) != background) {
                inked.second = x;
                if (inked.first < 0)
                    inked.first = x;
            }
        }
    }
    return inked;
}

// Against a box of a short text of the same characters, which shows them without scrolling
// far: both must draw the same pixels.
TEST_P(EditScroll, ALongTextDrawsWhatAShortTextOfTheShownCharactersDraws)
{
    const QString text = LongText(20000);
    Edit shortEdit;
    shortEdit.setFont(edit.font());
    shortEdit.resize(edit.size());
    ShowUnfocused(shortEdit);

    edit.setText(text);
    const qsizetype around = 3 * (text.size() - edit.positionAt(box().topLeft())) + 12;
    shortEdit.setText(text.right(around));
    EXPECT_EQ(DifferingPixels(edit, shortEdit), 0) << "the end after setText";

    edit.home(false);
    shortEdit.setText(text.left(around));
    shortEdit.home(false);
    EXPECT_EQ(DifferingPixels(edit, shortEdit), 0) << "the start after Home";

    const qsizetype middle = 12000;
    edit.setCursorPosition(middle);
    edit.setSelection(middle - 5, 3);
    shortEdit.setText(text.mid(middle - around, 2 * around));
    shortEdit.home(false);
    shortEdit.setCursorPosition(around);
    shortEdit.setSelection(around - 5, 3);
    EXPECT_EQ(DifferingPixels(edit, shortEdit), 0) << "the middle, selected";
}

TEST_F(EditTest, TheEndsOfALongTextAreDrawnWhereTheyShow)
{
    // Texts of several lengths, which scroll the box by different parts of a character.
    for (qsizetype length = 20000; length < 20012; ++length) {
        SCOPED_TRACE(length);
        const QString text = LongText(length) + QStringLiteral("8");
        edit.setText(text);
        const QRect last = edit.characterRect(text.size() - 1);
        const int lastInked = InkedColumns(edit, box(), last).second;
        EXPECT_GE(lastInked, last.center().x());
        EXPECT_LE(lastInked, last.right() + 1);
    }

    edit.home(false);
    const QRect first = edit.characterRect(0);
    const int firstInked = InkedColumns(edit, box(), first).first;
    EXPECT_GE(firstInked, first.left());
    EXPECT_LE(firstInked, first.center().x());
}

// Pasted control characters, line or paragraph separators and direction controls show as spaces,
// one for one: a right-to-left override cannot draw "12,5" for the "5,21" the display holds.
TEST_F(EditTest, ControlCharactersSeparatorsAndDirectionControlsShowAsSpaces)
{
    Edit spaced;
    spaced.resize(edit.size());
    ShowUnfocused(spaced);
    spaced.setText(QStringLiteral("1 2,5"));
    for (const char16_t shownAsSpace :
         {u'\0', u'\t', u'\x1f', u'\u2028', u'\u2029', u'\ufffc', u'\u202e', u'\u202d', u'\u202b',
          u'\u202a', u'\u202c', u'\u2067', u'\u2066', u'\u2068', u'\u2069', u'\u200f', u'\u200e',
          u'\u061c'}) {
        SCOPED_TRACE(int(shownAsSpace));
        edit.setText(QStringLiteral("1") + QChar(shownAsSpace) + QStringLiteral("2,5"));
        EXPECT_EQ(DifferingPixels(edit, spaced), 0);
    }
}

} // namespace
