// SPDX-License-Identifier: MIT
#include <functional>
#include <random>
#include <string_view>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTextCharFormat>

#include <gtest/gtest.h>

#include "TestApplication.h"
#include "toolkit/Edit.h"

namespace {

using toolkit::Edit;

// A text far wider than the box, of digits, spaces and separators as a calculator shows them.
QString LongText(qsizetype length)
{
    // The pattern is 12 characters long, so the character at any position follows from the
    // position modulo 12: positions 3 to 8 read "345,67", and a text of 20000 ends with "12
    // 345,6", as 20000 is 1666 patterns and 8 more.
    const QString pattern = QStringLiteral("12 345,6789+");
    QString text;
    text.reserve(length);
    // Whole patterns are added until the text is long enough, which can overshoot by up to 11
    // characters; the truncation below takes those off again.
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    return text;
}

// The text with the selection marked: [ at the anchor and | at the caret, or | alone.
QString Shown(const Edit &edit)
{
    // The marks are for reading only and are not part of the text, so a text that itself holds [
    // or | would be ambiguous here and in SetShown.
    QString shown = edit.text();
    const qsizetype caret = edit.cursorPosition();
    if (edit.hasSelectedText()) {
        const qsizetype start = edit.selectionStart();
        const qsizetype end = start + edit.selectionLength();
        // The mark at the end goes in first, as inserting at the start would shift the end by one.
        // For "12345" with 1 to 3 selected and the caret at 3, this gives "123|45" and then
        // "1[23|45".
        shown.insert(end, QLatin1Char(caret == end ? '|' : '['));
        shown.insert(start, QLatin1Char(caret == start ? '|' : '['));
    } else {
        shown.insert(caret, QLatin1Char('|'));
    }
    return shown;
}

// Sets the text and selection that Shown would show as marked.
void SetShown(Edit &edit, const QString &marked)
{
    // The marked string must hold a |, since its index is taken as the caret without a check.
    const qsizetype caret = marked.indexOf(QLatin1Char('|'));
    QString text = marked;
    text.remove(QLatin1Char('|'));
    // The anchor is looked up after the | is gone, so it is already right when the caret comes
    // first. The caret was found with the [ still in place, so it is one too high when the anchor
    // comes first.
    qsizetype anchor = text.indexOf(QLatin1Char('['));
    text.remove(QLatin1Char('['));
    // The text goes in before the caret or selection, because setText puts the caret at the end of
    // the new text.
    edit.setText(text);
    if (anchor < 0) {
        edit.setCursorPosition(caret);
        return;
    }
    // A negative length selects backwards and leaves the caret at the lower end. "1[23|45" has its
    // caret mark at 4 and its anchor at 1, which gives start 1 and length 2; "12|34[5" has them at
    // 2 and 4, which gives start 4 and length -2.
    edit.setSelection(anchor, (anchor < caret ? caret - 1 : caret) - anchor);
}

// Shows edit as its window would, without the focus, so that no caret shows in its pictures.
void ShowUnfocused(Edit &edit)
{
    edit.show();
    edit.clearFocus();
}

// Gives each test a fresh, empty box 240 pixels wide, shown without the focus, with helpers that
// state where the caret and the text must stand. The tests send keys and mouse events straight to
// the box, so most of them need no active window.
class EditTest : public testing::Test
{
protected:
    EditTest()
    {
        edit.resize(240, edit.sizeHint().height());
        ShowUnfocused(edit);
        // The margin is measured on a second box, where a single character cannot be scrolled, and
        // edit itself stays empty with nothing to undo.
        Edit probe;
        probe.setText(QStringLiteral("1"));
        margin = probe.characterRect(0).left();
    }

    // Asks the box in the way an input method would, so the rectangle is known even though an
    // unfocused box paints no caret. During a composition it tells the place of the caret within
    // the preedit.
    QRect caret() const { return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
    int caretWidth() const { return edit.style()->pixelMetric(QStyle::PM_TextCursorWidth); }

    // Where the text shows: from where an unscrolled first character starts to as far from
    // the right.
    QRect box() const { return QRect(margin, 0, edit.width() - 2 * margin, edit.height()); }

    // The caret is inside the box, and the caret's own character shows where it stands.
    void expectCaretInBox() const
    {
        // QRect::right() is the last column inside the rectangle, so a caret of width w that
        // starts at column c ends at c + w - 1. That last column may touch the right of the box
        // but not pass it.
        const QRect at = caret();
        EXPECT_GE(at.left(), box().left());
        EXPECT_LE(at.left() + caretWidth() - 1, box().right());
        // With the caret at the end of the text there is no character after it to compare with.
        if (edit.cursorPosition() < edit.text().size()) {
            EXPECT_EQ(edit.characterRect(edit.cursorPosition()).left(), at.left());
        }
    }

    // The end of the text stands at the right of the box, with room for the caret after it.
    void expectEndAtRightEdge() const
    {
        // Needs a text that is not empty, as it asks for the character at size() - 1.
        const QRect last = edit.characterRect(edit.text().size() - 1);
        // A character out of sight has an empty rectangle, whose edges would mean nothing below. A
        // failure here leaves this helper, but the calling test goes on.
        ASSERT_FALSE(last.isEmpty());
        // Both sides are the column just after the last character: measured from its rectangle,
        // and counted back from the right of the box by the caret's width. One pixel of tolerance
        // allows for rounding widths that are not whole pixels.
        EXPECT_NEAR(last.right() + 1, box().right() + 1 - caretWidth(), 1);
    }

    // Declared before edit because members are built in this order, and a widget needs the
    // application to exist first.
    toolkit::Application &application = TestApplication();
    Edit edit;
    int margin = 0;
};

// The scrolling tests run with the font as it is and with letters pressed so close that a
// stretch of as many characters as the box holds of average ones falls short of it.
class EditScroll : public EditTest, public testing::WithParamInterface<const char *>
{
protected:
    // Runs after the constructor of EditTest, so the size and margin were taken with the default
    // font, and only edit has the pressed one. A second box to compare with has to be given edit's
    // font.
    EditScroll()
    {
        // The parameter is a plain C string; the view makes this compare the characters and not
        // the pointers.
        if (std::string_view(GetParam()) == "Pressed") {
            QFont pressed = edit.font();
            // A percentage of 100 is the normal spacing, so 20 leaves a fifth of each advance, and
            // about five times as many characters fit into the box.
            pressed.setLetterSpacing(QFont::PercentageSpacing, 20);
            edit.setFont(pressed);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Fonts, EditScroll, testing::Values("AsItIs", "Pressed"),
                         [](const auto &testInfo) { return std::string(testInfo.param); });

TEST_P(EditScroll, ALongTextShowsItsEndAfterSetTextAndItsStartAfterHome)
{
    // Both ends of this text can never show at once, so an empty rectangle for the character at
    // one end proves that the box has scrolled to the other.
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
        // Setting the text again scrolls back to the end, so that both rounds start from the same
        // view: the first puts the caret before the leftmost character that shows, the second one
        // character further left, out of sight.
        edit.setText(text);
        edit.setCursorPosition(edit.positionAt(box().topLeft()) - back);
        expectCaretInBox();
        EXPECT_EQ(caret().left(), box().left());
    }
}

// Selecting keeps the caret in view as moving it does.
TEST_P(EditScroll, SelectingToTheStartOfALongTextShowsIt)
{
    // The caret is at the end after setText, so Shift+Home selects backwards over all 20000
    // characters and takes the caret, and the box with it, to position 0.
    edit.setText(LongText(20000));
    QTest::keyClick(&edit, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(edit.selectionLength(), edit.text().size());
    EXPECT_EQ(edit.characterRect(0).left(), box().left());
    expectCaretInBox();
}

TEST_F(EditTest, AShortTextIsNeverScrolled)
{
    // The keys take the caret to 0, 1 and 4, and Backspace then leaves "12,". The first character
    // outlives them all, so its rectangle can be compared after each key.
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
    // The fixed seed repeats the same walk on each run with the same standard library, so a
    // failing step can be found again.
    std::mt19937 random(3);
    std::uniform_int_distribution<qsizetype> near(-40, 40);
    std::uniform_int_distribution<qsizetype> anywhere(0, text.size());
    // Steps 0, 3, 6 and so on jump anywhere in the text, which nearly always leaves the box; the
    // steps between move at most 40 characters, which may stay inside it or just pass an edge.
    for (int step = 0; step < 60; ++step) {
        const qsizetype to = step % 3 == 0
            ? anywhere(random)
            : std::clamp<qsizetype>(edit.cursorPosition() + near(random), 0, text.size());
        SCOPED_TRACE(testing::Message() << "from " << edit.cursorPosition() << " to " << to);
        // Where the target shows has to be read before the caret moves, since the move may scroll.
        // The end of the text has no character, so it counts as not fully shown and the caret is
        // expected at the right edge, where the end of a long text stands.
        const QRect before = to < text.size() ? edit.characterRect(to) : QRect();
        // Shown enough means that a caret put before the character would fit between the edges of
        // the box. The character itself may still be cut off at the right.
        const bool fullyShown = !before.isEmpty() && before.left() >= box().left()
            && before.left() + caretWidth() - 1 <= box().right();
        // Tells which edge the caret has to go past: a target before the first position in view
        // lies to the left, and what is neither shown nor on the left lies to the right.
        const bool leftOfBox = edit.positionAt(box().topLeft()) > to;
        edit.setCursorPosition(to);
        expectCaretInBox();
        if (fullyShown)
            EXPECT_EQ(edit.characterRect(to), before);
        else if (leftOfBox)
            EXPECT_EQ(caret().left(), box().left());
        else
            EXPECT_NEAR(caret().left(), box().right() + 1 - caretWidth(), 1);
        // The next step starts from the view this one left, so going on after a failure would
        // report the same fault many times over.
        if (HasFailure())
            return;
    }
    // The keys carry on from wherever the walk above ended, and each row from where the row before
    // it left the caret. Home comes before the last row so that Right walks away from the very
    // start of the text.
    for (const auto &[key, modifiers] : {std::pair {Qt::Key_Left, Qt::ControlModifier},
                                         {Qt::Key_Right, Qt::ControlModifier},
                                         {Qt::Key_Left, Qt::ShiftModifier},
                                         {Qt::Key_Home, Qt::NoModifier},
                                         {Qt::Key_Right, Qt::NoModifier}}) {
        // Thirty presses are meant to carry the caret over an edge of the box more than once for
        // the word moves; after the first Home the others must change nothing.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(&edit, key, modifiers);
            expectCaretInBox();
        }
    }
}

TEST_P(EditScroll, DeletingAtTheEndOfAScrolledTextKeepsTheBoxFull)
{
    // setText leaves the caret at the end, where the Backspace presses need it.
    edit.setText(LongText(20000));
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&edit, Qt::Key_Backspace);
        // The last character is a new one after each press, and it must move to where the removed
        // one stood. A scroll position left as it was would show a gap at the right instead.
        expectEndAtRightEdge();
    }
    // With the caret a few characters back, the text after it is pulled in from the right.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&edit, Qt::Key_Left);
    // The text has 19995 characters by now and the caret stands at 19991, so three presses of
    // Delete leave one character after the caret.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&edit, Qt::Key_Delete);
        expectEndAtRightEdge();
        expectCaretInBox();
    }
    // So is a box that grows.
    edit.resize(edit.width() + 100, edit.height());
    // box() follows the new width, so this expects the end of the text 100 pixels further right,
    // with more of its beginning scrolled in from the left.
    expectEndAtRightEdge();
    expectCaretInBox();
}

// Where each character shows agrees with the widths of the text before it, and a click puts
// the caret at the character under the mouse.
TEST_F(EditTest, ClicksAndPositionsAgreeWithWhereTheCharactersShow)
{
    const QString text = LongText(20000);
    edit.setText(text);
    // A caret at 9000 leaves text out of sight on both sides, so positions cannot agree merely
    // because the box starts at 0.
    edit.setCursorPosition(9000);
    const QFontMetricsF metrics(edit.font());
    // The characters at both edges may be cut off, and a click on one could scroll the box; the
    // range therefore starts one character in and stops two short of the right.
    const qsizetype first = edit.positionAt(box().topLeft()) + 1;
    const qsizetype last = edit.positionAt(box().topRight()) - 2;
    // Guards the loop below, which would pass without checking anything if the range were empty.
    ASSERT_GT(last - first, 5);
    const QRect from = edit.characterRect(first);
    for (qsizetype p = first; p <= last; ++p) {
        SCOPED_TRACE(p);
        const QRect at = edit.characterRect(p);
        // The distance from the first character checked must equal the width of the text between
        // the two. Measuring that text as a whole keeps rounding from adding up, so one pixel of
        // tolerance is enough at any distance.
        EXPECT_NEAR(at.left() - from.left(), metrics.horizontalAdvance(text.mid(first, p - first)),
                    1);
        // A quarter of the way in is nearer to the left edge of the character than to its right,
        // so the caret belongs before p and not after it.
        const QPoint inside(at.left() + at.width() / 4, at.center().y());
        EXPECT_EQ(edit.positionAt(inside), p);
        QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, inside);
        EXPECT_EQ(edit.cursorPosition(), p);
        EXPECT_EQ(edit.characterRect(p), at); // the click did not scroll
    }
}

TEST_F(EditTest, MouseSelectsByDragShiftClickDoubleAndTripleClick)
{
    // The number fills the box many times over, so a search for its ends that stopped at the
    // visible text would find the wrong word.
    const QString digits(100000, QLatin1Char('7'));
    edit.setText(QStringLiteral("12 ") + digits + QStringLiteral(" 34"));
    edit.setCursorPosition(50000);
    // Both positions are taken from the view around 50000, since a press needs a character that
    // shows: a is two characters in from the left and b five after it.
    const qsizetype a = edit.positionAt(box().topLeft()) + 2;
    const qsizetype b = a + 5;

    QTest::mousePress(&edit, Qt::LeftButton, Qt::NoModifier, edit.characterRect(a).topLeft());
    QTest::mouseMove(&edit, edit.characterRect(b).topLeft());
    QTest::mouseRelease(&edit, Qt::LeftButton, Qt::NoModifier, edit.characterRect(b).topLeft());
    EXPECT_EQ(edit.selectionStart(), a);
    EXPECT_EQ(edit.selectionLength(), b - a);

    // The plain click drops the selection of the drag and sets the anchor at a, from which the
    // Shift click then extends to b.
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, edit.characterRect(a).topLeft());
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::ShiftModifier, edit.characterRect(b).topLeft());
    EXPECT_EQ(edit.selectionStart(), a);
    EXPECT_EQ(edit.selectionLength(), b - a);

    // A double click takes the whole number, far as its ends are; a third click everything.
    const QPoint onA = edit.characterRect(a).center();
    // The three clicks fall on one point, one right after the other, as a triple click is
    // recognised by its place and time. Nothing that takes long should come between them.
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, onA);
    QTest::mouseDClick(&edit, Qt::LeftButton, Qt::NoModifier, onA);
    QTest::mouseRelease(&edit, Qt::LeftButton, Qt::NoModifier, onA);
    // The word starts after "12 ", at 3, and runs for 100000 characters. The third click adds the
    // three characters on either side, 100006 in all.
    EXPECT_EQ(edit.selectionStart(), 3);
    EXPECT_EQ(edit.selectionLength(), digits.size());
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, onA);
    EXPECT_EQ(edit.selectionLength(), edit.text().size());
}

// Counts the pixels in which the pictures of two widgets differ. Pictures of different sizes give
// -1, which fails a check for 0 but passes a check for anything else.
int DifferingPixels(QWidget &a, QWidget &b)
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

// The first and last columns where anything but the background shows, in the rows of line,
// from the margins left and right of box; -1 where there is none.
std::pair<int, int> InkedColumns(Edit &edit, QRect box, QRect line)
{
    // The picture must hold no caret and no selection, as anything that is not exactly the base
    // colour counts as ink, the soft edges of letters included.
    const QImage image = edit.grab().toImage();
    const QRgb background = edit.palette().color(QPalette::Base).rgb();
    std::pair<int, int> inked(-1, -1);
    // Two columns beyond each side are looked at so that text drawn past the margins is noticed.
    // The margins must be at least that wide, or the pixels would lie outside the picture.
    for (int x = box.left() - 2; x <= box.right() + 2; ++x) {
        for (int y = line.top(); y <= line.bottom(); ++y) {
            if (image.pixel(x, y) != background) {
                // Columns are visited from left to right, so the last one written here is the
                // rightmost, while first keeps the column that was found first.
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
    // Font and size must match, as either would change the pixels without any fault in the
    // scrolling.
    shortEdit.setFont(edit.font());
    shortEdit.resize(edit.size());
    ShowUnfocused(shortEdit);

    edit.setText(text);
    // Three times the number of characters in view, and 12 more: with 40 in view that makes 132.
    // The short text thus still overflows its box, and both boxes are drawn scrolled.
    const qsizetype around = 3 * (text.size() - edit.positionAt(box().topLeft())) + 12;
    shortEdit.setText(text.right(around));
    EXPECT_EQ(DifferingPixels(edit, shortEdit), 0) << "the end after setText";

    edit.home(false);
    // The short box now takes the beginning of the text, and needs its own home since setText has
    // left it at its end.
    shortEdit.setText(text.left(around));
    shortEdit.home(false);
    EXPECT_EQ(DifferingPixels(edit, shortEdit), 0) << "the start after Home";

    const qsizetype middle = 12000;
    // The caret comes from the start of the text, so it goes past the right edge and the box
    // scrolls until it stands there. The selection of 11995 to 11998 then lies inside the view and
    // does not scroll it again.
    edit.setCursorPosition(middle);
    edit.setSelection(middle - 5, 3);
    // Position 12000 of the long text is position around in this one. The short box goes home
    // first so that its caret arrives from the left too; coming from the end, it would stop at the
    // left edge and show other characters.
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
        // The added digit makes sure that the text ends in something that leaves ink; a space
        // would leave none.
        const QString text = LongText(length) + QStringLiteral("8");
        edit.setText(text);
        const QRect last = edit.characterRect(text.size() - 1);
        const int lastInked = InkedColumns(edit, box(), last).second;
        // The last ink has to lie in the right half of the last character, or at most one pixel
        // past it. Text cut short or drawn a character too far to the left would fail here.
        EXPECT_GE(lastInked, last.center().x());
        EXPECT_LE(lastInked, last.right() + 1);
    }

    // The text starts with the digit 1, whose first ink must lie in the left half of its
    // rectangle.
    edit.home(false);
    const QRect first = edit.characterRect(0);
    const int firstInked = InkedColumns(edit, box(), first).first;
    EXPECT_GE(firstInked, first.left());
    EXPECT_LE(firstInked, first.center().x());
}

// Sends one composition event at once: preedit is text still being composed, commit is text to be
// inserted for good. replaceFrom counts from the caret, so -2 with a length of 2 replaces the two
// characters before it.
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
    // An empty format over both characters of the preedit asks for no underline or other marking,
    // so that its pixels can equal those of plain typed text.
    const QInputMethodEvent::Attribute plain(QInputMethodEvent::TextFormat, 0, 2,
                                             QVariant::fromValue<QTextFormat>(QTextCharFormat()));
    SendInputMethod(edit, QStringLiteral("34"), QString(), {plain});
    // The preedit is drawn but does not belong to the text until it is committed.
    EXPECT_EQ(edit.text(), QStringLiteral("1256"));
    EXPECT_EQ(DifferingPixels(edit, typed), 0);
    EXPECT_EQ(caret().left(), typed.characterRect(4).left()); // at the end of the preedit

    // An empty preedit together with a commit string ends the composition and inserts the text
    // where the preedit stood, which leaves the caret at 4.
    SendInputMethod(edit, QString(), QStringLiteral("34"));
    EXPECT_EQ(Shown(edit), QStringLiteral("1234|56"));
    typed.setCursorPosition(4);
    EXPECT_EQ(DifferingPixels(edit, typed), 0);
}

TEST_F(EditTest, APreeditOnAScrolledTextShowsWhereItsCaretIs)
{
    edit.setText(LongText(20000));
    // Puts the caret before the first character of the preedit; the length of 1 says that it is
    // visible. Without such an attribute the caret stands after the preedit.
    const QInputMethodEvent::Attribute atStart(QInputMethodEvent::Cursor, 0, 1);
    SendInputMethod(edit, QStringLiteral("abcdefgh"), QString());
    expectCaretInBox();
    EXPECT_NEAR(caret().left(), box().right() + 1 - caretWidth(), 1);
    // The same preedit with its caret moved eight characters back: the box has to follow the caret
    // inside the composition, not just the position in the text.
    SendInputMethod(edit, QStringLiteral("abcdefgh"), QString(), {atStart});
    expectCaretInBox();
    SendInputMethod(edit, QString(), QStringLiteral("abcdefgh"));
    EXPECT_TRUE(edit.text().endsWith(QStringLiteral("abcdefgh")));
    expectEndAtRightEdge();
}

TEST_F(EditTest, InputMethodReplacesTextBeforeTheCaretAndSetsTheSelection)
{
    SetShown(edit, QStringLiteral("12,3|4"));
    // The ",3" before the caret gives way to "x". One undo brings back both the removed and the
    // inserted part, so the replacement must be a single step.
    SendInputMethod(edit, QString(), QStringLiteral("x"), {}, -2, 2);
    EXPECT_EQ(Shown(edit), QStringLiteral("12x|4"));
    edit.undo();
    EXPECT_EQ(Shown(edit), QStringLiteral("12,3|4"));

    // Anchor at 1 and length 2 put the caret at 3. The text is short enough for the window an
    // input method sees to start at 0, so these are positions in the text as well.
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
    // The window holds 512 characters on each side of the caret, here 488 to 1512. The anchor at
    // 100 lies before it and is told as 0, while the absolute position and the selected text are
    // not cut to the window.
    const qsizetype from = 1000 - 512;
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImSurroundingText).toString(), text.mid(from, 1024));
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImCursorPosition).toInt(), 512);
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 0); // before the window
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 1000);
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImTextBeforeCursor).toString(), text.mid(from, 512));
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImTextAfterCursor).toString(), text.mid(1000, 512));
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImCurrentSelection).toString(), text.mid(100, 900));

    edit.end(false);
    // At the end of the text the window starts at 5000 - 512 = 4488 and has nothing after the
    // caret. A selection at 509 in the window must therefore come out at 4997 in the text.
    const int caretInWindow = edit.inputMethodQuery(Qt::ImCursorPosition).toInt();
    EXPECT_EQ(caretInWindow, 512);
    EXPECT_EQ(edit.inputMethodQuery(Qt::ImTextAfterCursor).toString(), QString());
    const QInputMethodEvent::Attribute lastThree(QInputMethodEvent::Selection, caretInWindow - 3,
                                                 3);
    SendInputMethod(edit, QString(), QString(), {lastThree});
    EXPECT_EQ(edit.selectionStart(), text.size() - 3);
    EXPECT_EQ(edit.selectionLength(), 3);
}

TEST_F(EditTest, TheAccessibleTextReadsSelectsAndEditsTheText)
{
    edit.setText(LongText(20000));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface *text = accessible->textInterface();
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    EXPECT_EQ(text->characterCount(), 20000);
    EXPECT_EQ(text->text(3, 9), QStringLiteral("345,67"));
    // A range that runs backwards, or past the 20000 characters, gives an empty string rather than
    // the part that exists.
    EXPECT_EQ(text->text(5, 3), QString());
    EXPECT_EQ(text->text(19990, 20001), QString());

    // The offsets are a start and an end, not a start and a length: 2 to 6 takes in the space and
    // "345". The first argument is the number of the selection, and there is at most one.
    text->setSelection(0, 2, 6);
    EXPECT_EQ(edit.selectedText(), QStringLiteral(" 345"));
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(2, 6));
    EXPECT_EQ(text->selectionCount(), 1);
    // Takes away the selection but not the selected text.
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    // Moving the caret also makes sure that character 7 is in view, as the rectangle asked for
    // below would otherwise be empty.
    text->setCursorPosition(7);
    EXPECT_EQ(text->cursorPosition(), 7);
    // Assistive tools work in screen coordinates, so the box is mapped to the screen before the
    // rectangles are compared.
    const QRect screen(edit.mapToGlobal(QPoint(0, 0)), edit.size());
    const QRect shown = text->characterRect(7);
    EXPECT_TRUE(screen.contains(shown)) << "character 7 at " << shown.x() << "," << shown.y();
    EXPECT_EQ(text->offsetAtPoint(shown.topLeft() + QPoint(1, shown.height() / 2)), 7);
    EXPECT_TRUE(text->characterRect(19999).isEmpty()); // scrolled out of sight

    // Inserting gives "ab12 345,", deleting 2 to 5 takes out "12 " and leaves "ab345,", and
    // replacing 0 to 1 gives "xb345,". As with the selection, the second number is an end.
    editable->insertText(0, QStringLiteral("ab"));
    editable->deleteText(2, 5);
    editable->replaceText(0, 1, QStringLiteral("x"));
    EXPECT_TRUE(edit.text().startsWith(QStringLiteral("xb345,")));
    EXPECT_EQ(accessible->text(QAccessible::Value), edit.text());
}

QAction *MenuAction(QMenu *menu, const char *text)
{
    for (QAction *action : menu->actions()) {
        // Qt puts the shortcut of a menu item after a tab in its text. The part before it is
        // compared with the & of the mnemonic included, so names must be given as "Cu&t" and not
        // "Cut".
        if (action->text().section(u'\t', 0, 0) == QString::fromUtf8(text))
            return action;
    }
    ADD_FAILURE() << "no action " << text;
    return nullptr;
}

QMenu *OpenContextMenu(Edit &edit)
{
    // The event is handled before sendEvent returns, so the menu has to open without waiting for a
    // choice. The result is null when no menu came up, and a menu must be closed before the next
    // is opened.
    QContextMenuEvent event(QContextMenuEvent::Mouse, edit.rect().center(),
                            edit.mapToGlobal(edit.rect().center()));
    QApplication::sendEvent(&edit, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

TEST_F(EditTest, TheContextMenuOffersWhatCanBeDoneAndDoesIt)
{
    // The clipboard is filled before the menu opens, because Paste is offered only when there is
    // something to paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    SetShown(edit, QStringLiteral("1[23|45"));
    QMenu *menu = OpenContextMenu(edit);
    ASSERT_NE(menu, nullptr);
    const char *const enabled[] {"Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
    for (const char *name : enabled)
        EXPECT_TRUE(MenuAction(menu, name)->isEnabled()) << name;
    // A text set by the program is not a step to undo, so both start out disabled.
    EXPECT_FALSE(MenuAction(menu, "&Undo")->isEnabled());
    EXPECT_FALSE(MenuAction(menu, "&Redo")->isEnabled());
    MenuAction(menu, "&Paste")->trigger();
    menu->close();
    EXPECT_EQ(Shown(edit), QStringLiteral("1ab|45"));

    menu = OpenContextMenu(edit);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(MenuAction(menu, "Cu&t")->isEnabled());
    EXPECT_FALSE(MenuAction(menu, "Delete")->isEnabled());
    MenuAction(menu, "&Copy")->trigger(); // nothing selected: all of it
    menu->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1ab45"));

    menu = OpenContextMenu(edit);
    ASSERT_NE(menu, nullptr);
    MenuAction(menu, "&Undo")->trigger();
    menu->close();
    EXPECT_EQ(Shown(edit), QStringLiteral("1[23|45"));

    // With no text and an empty clipboard there is nothing to copy, paste or select.
    edit.clear();
    QGuiApplication::clipboard()->clear();
    menu = OpenContextMenu(edit);
    ASSERT_NE(menu, nullptr);
    for (const char *name : {"&Copy", "&Paste", "Select All"})
        EXPECT_FALSE(MenuAction(menu, name)->isEnabled()) << name;
    menu->close();
}

TEST_F(EditTest, PasteReplacesTheSelectionAsOneStepThatUndoTakesBack)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("9,9"));
    SetShown(edit, QStringLiteral("1[23|45"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("19,9|45"));
    // A single undo must restore the removed "23", take out "9,9" and bring back the selection
    // with its direction.
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("1[23|45"));
    // Cutting with nothing selected leaves the text and the clipboard alone.
    edit.setCursorPosition(2);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12345"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("9,9"));
}

// One key press on a box in a known state. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct KeyCase
{
    const char *name;
    const char *before; // as Shown marks it
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *after;
};

// GoogleTest finds this by argument type and prints the name where it would otherwise print the
// bytes of the struct.
void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.name;
}

class EditKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(EditKeys, EditOrMoveAsTheyShould)
{
    // This suite does not use the EditTest fixture, so the application has to be made here, before
    // the box.
    TestApplication();
    const KeyCase &c = GetParam();
    Edit edit;
    SetShown(edit, QString::fromUtf8(c.before));
    // The key goes straight to the box, which therefore needs neither to be shown nor to have the
    // focus.
    QTest::keyClick(&edit, c.key, c.modifiers);
    EXPECT_EQ(Shown(edit), QString::fromUtf8(c.after));
}

std::vector<KeyCase> KeyCases()
{
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    // The rows with escapes hold characters of more than one QChar: e with two combining marks is
    // three, and U+1F600 is two, and the caret must pass each as a whole. The rows with Ctrl
    // expect "12,5" to be one word, with the spaces around a sign skipped.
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
    // Return and Enter are both signalled, Escape is not, which makes two signals for the three
    // keys.
    QSignalSpy returns(&edit, &Edit::returnPressed);
    edit.setText(QStringLiteral("12"));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&edit, &press);
        // An event left unaccepted goes on to the parent, which is how a dialog gets to press its
        // default button or to close.
        EXPECT_FALSE(press.isAccepted()) << key;
    }
    EXPECT_EQ(returns.count(), 2);
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
}

// Pasted control characters and line or paragraph separators show as spaces, one for one.
TEST_F(EditTest, ControlCharactersAndSeparatorsShowAsSpaces)
{
    Edit spaced;
    spaced.resize(edit.size());
    ShowUnfocused(spaced);
    spaced.setText(QStringLiteral("1 2"));
    // The list also has U+FFFC, which stands for an embedded object in Qt's text layout. The text
    // is put together from a QChar, so the null character is kept and does not end the string.
    for (const char16_t shownAsSpace : {u'\0', u'\t', u'\x1f', u'\u2028', u'\u2029', u'\ufffc'}) {
        SCOPED_TRACE(int(shownAsSpace));
        edit.setText(QStringLiteral("1") + QChar(shownAsSpace) + QStringLiteral("2"));
        EXPECT_EQ(DifferingPixels(edit, spaced), 0);
    }
}

// Pasting an empty clipboard replaces the selection with nothing, and leaves a caret alone.
TEST_F(EditTest, PastingNothingRemovesTheSelection)
{
    // The second paste finds nothing selected and must not add a step to the history: the one undo
    // at the end has to reach back to the first paste and bring "23" back.
    QGuiApplication::clipboard()->clear();
    SetShown(edit, QStringLiteral("1[23|45"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("1|45"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("1|45"));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("1[23|45"));
}

TEST_F(EditTest, RedoBringsBackWhatUndoTookBack)
{
    SetShown(edit, QStringLiteral("12|"));
    QTest::keyClick(&edit, Qt::Key_3);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("12|"));
    // Undo has to keep the typed 3 for redo, and redo puts the caret after it again.
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Shown(edit), QStringLiteral("123|"));
}

TEST_F(EditTest, TextChangedIsSignalledForEachChangeOfTheTextOnly)
{
    // Set before the spy exists, so it is not counted. Of what follows, typing 3 changes the text,
    // Left moves just the caret, and setText gives the text that is already there, which leaves
    // one signal.
    edit.setText(QStringLiteral("12"));
    QSignalSpy changes(&edit, &Edit::textChanged);
    QTest::keyClick(&edit, Qt::Key_3);
    QTest::keyClick(&edit, Qt::Key_Left);
    edit.setText(QStringLiteral("123"));
    // Stops the test if there was no signal, since front() must not be called on an empty list.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().front().toString(), QStringLiteral("123"));
}

// Select All is offered while some of the text is left out of the selection.
TEST_F(EditTest, TheContextMenuOffersSelectAllUnlessAllIsSelected)
{
    // Everything may be selected forwards or backwards, and in both cases the item must be off.
    for (const auto &[shown, offered] : {std::pair {"[12|", false}, std::pair {"|12[", false},
                                         std::pair {"1[2|", true}, std::pair {"1|2", true}}) {
        SCOPED_TRACE(shown);
        SetShown(edit, QString::fromUtf8(shown));
        QMenu *menu = OpenContextMenu(edit);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(MenuAction(menu, "Select All")->isEnabled(), offered);
        menu->close();
    }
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
        // Widgets get focus events only in an active window, so the tests must not start before it
        // is. ASSERT cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // The focus starts on the button, so that setting it on the box later is a real change
        // that carries the reason under test.
        button->setFocus(Qt::OtherFocusReason);
    }

    toolkit::Application &application = TestApplication(); // before any widget
    // Declared before the button and the box, as both are created with it as their parent; it
    // deletes them when it goes.
    QWidget window;
    QPushButton *button = new QPushButton(QStringLiteral("OK"), &window);
    Edit *edit = new Edit(&window);
};

// A marked text, the reason with which the focus comes, and the marked text expected afterwards.
struct FocusInCase
{
    const char *name;
    const char *before; // as Shown marks it
    Qt::FocusReason reason;
    const char *after;
};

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
    // The text and caret are set while the button still has the focus, so what changes afterwards
    // is due to the focus alone.
    SetShown(*edit, QString::fromUtf8(c.before));
    edit->setFocus(c.reason);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(Shown(*edit), QString::fromUtf8(c.after));
}

// Tab, Backtab and a shortcut select everything; a mouse click sets its own caret, and a window
// that becomes active again must leave the caret as the user left it.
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
    // The selection goes but the caret stays at 3, where it was, rather than returning to the
    // anchor.
    button->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Shown(*edit), QStringLiteral("123|45"));
}

TEST_F(EditInWindow, TheSelectionStaysWhileAnotherWindowIsActive)
{
    SetShown(*edit, QStringLiteral("1[23|45"));
    edit->setFocus(Qt::MouseFocusReason);
    QWidget other;
    other.show();
    other.activateWindow();
    // Without this wait the check below could run before the focus has left the box, and would
    // pass without having tested anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(Shown(*edit), QStringLiteral("1[23|45"));
}

// Opening the menu takes the focus to it: the items still act on the selection.
TEST_F(EditInWindow, TheContextMenuOfAFocusedBoxCutsItsSelection)
{
    QGuiApplication::clipboard()->clear();
    SetShown(*edit, QStringLiteral("1[23|45"));
    edit->setFocus(Qt::MouseFocusReason);
    QMenu *menu = OpenContextMenu(*edit);
    ASSERT_NE(menu, nullptr);
    // The selection must have outlived the loss of focus to the menu, or Cut would be disabled and
    // the text stay as it was.
    MenuAction(menu, "Cu&t")->trigger();
    menu->close();
    EXPECT_EQ(Shown(*edit), QStringLiteral("1|45"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("23"));
}

} // namespace

namespace {

// Keys through the edit box end and join undo steps as the history itself does.
TEST_F(EditTest, UndoStopsWhereTheKeysMovedTheCaretAndTakesBackspacesTogether)
{
    QTest::keyClicks(&edit, QStringLiteral("123"));
    // Left and Right bring the caret back to where it was, yet they end the step: "45" becomes a
    // step of its own instead of joining "123".
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Right);
    QTest::keyClicks(&edit, QStringLiteral("45"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // The first undo brings back both characters taken by Backspace, the second takes out "45" and
    // the third "123". Three steps thus cover seven changes.
    const char *const undone[] = {"12345|", "123|", "|"};
    for (const char *expected : undone) {
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Shown(edit), QString::fromUtf8(expected));
    }
}

// A change the program makes to the caret, the selection or the text ends a composition: no
// preedit stays painted where it stood, and the box shows what a box that never had one shows.
struct PreeditCase
{
    const char *name;
    // Runs on a box that holds "12|34" with the preedit "56" at the caret.
    std::function<void(Edit &)> change;
    const char *after; // as Shown marks it
};

void PrintTo(const PreeditCase &c, std::ostream *out)
{
    *out << c.name;
}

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
    // Proves that the preedit was drawn at all; without this, the comparison at the end would also
    // pass if it had never shown.
    ASSERT_NE(DifferingPixels(edit, plain), 0) << "the preedit shows";

    c.change(edit);
    // The plain box is set straight to the expected state and never had a composition, so any
    // pixel that differs is a remnant of the preedit.
    SetShown(plain, QString::fromUtf8(c.after));
    EXPECT_EQ(Shown(edit), QString::fromUtf8(c.after));
    EXPECT_EQ(DifferingPixels(edit, plain), 0);
    // An unfocused box paints no caret, so the pictures cannot tell whether it is in the right
    // place.
    EXPECT_EQ(caret(), plain.inputMethodQuery(Qt::ImCursorRectangle).toRect());
}

std::vector<PreeditCase> PreeditCases()
{
    // Each expected text is without "56": the composition is dropped, not committed. Insert, for
    // instance, puts its 9 at the caret in "12|34" and gives "129|34".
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
