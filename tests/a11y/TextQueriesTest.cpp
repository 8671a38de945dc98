// SPDX-License-Identifier: MIT
// What a screen reader gets when it asks the display for the character, word or line at, before
// or after an offset, or for the run of text attributes at an offset, as the accessibility bridge
// asks it. Offset -1 stands for the end and -2 for the caret. A query that loops makes the test
// run into its CTest timeout.
#include <gtest/gtest.h>

#include <QAccessible>

#include "TestApplication.h"
#include "toolkit/Edit.h"

namespace {

using Boundary = QAccessible::TextBoundaryType;
enum class Query { before, at, after, attributes };

// The range is half-open and counts UTF-16 code units, as QString does: the pair in "1😀" is [1,
// 3), though a reader sees one character.
struct Answer
{
    QString text;
    int start;
    int end;

    // Compares the text and both offsets, so an answer with the right text at the wrong place
    // still fails.
    bool operator==(const Answer &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, which then
// read like "12,5" [0, 4) instead of a dump of bytes.
std::ostream &operator<<(std::ostream &out, const Answer &answer)
{
    return out << '"' << answer.text.toStdString() << "\" [" << answer.start << ", " << answer.end
               << ')';
}

Answer Ask(QAccessibleTextInterface *text, Query query, int offset, Boundary boundary)
{
    Answer answer {QString(), -9, -9};
    switch (query) {
    case Query::before:
        answer.text = text->textBeforeOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Query::at:
        answer.text = text->textAtOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Query::after:
        answer.text = text->textAfterOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Query::attributes:
        answer.text = text->attributes(offset, &answer.start, &answer.end);
        break;
    }
    return answer;
}

// An edit box holding shown: the text, with | at the caret and [ at the anchor of a selection.
class Display
{
public:
    // Needs one | in shown; without it the caret would be -1. Neither mark can be part of the text
    // itself, since both are removed.
    explicit Display(const QString &shown)
    {
        QString text = shown;
        // Each mark is looked up after the one before it is gone, so anchor is already a position
        // in the plain text, while caret still counts a [ that stands before it. "1[2,|5" gives
        // caret 4 and anchor 1; the [ comes off the caret, 3 - 1 = 2 characters are selected, and
        // the caret ends at 3. With the anchor behind the caret the length is negative.
        const qsizetype caret = text.indexOf(QLatin1Char('|'));
        text.remove(QLatin1Char('|'));
        const qsizetype anchor = text.indexOf(QLatin1Char('['));
        text.remove(QLatin1Char('['));
        // The text goes in before the selection or the caret, whose positions only exist once it
        // is there.
        m_edit.setText(text);
        if (anchor >= 0)
            m_edit.setSelection(anchor, (anchor < caret ? caret - 1 : caret) - anchor);
        else
            m_edit.setCursorPosition(caret);
    }

    // Null when the edit box has no accessible interface or that one has no text part, so callers
    // assert before use. Qt's accessibility cache owns the interface: do not delete it, and do not
    // use it after this Display is gone.
    QAccessibleTextInterface *text()
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&m_edit);
        return accessible ? accessible->textInterface() : nullptr;
    }

    toolkit::Edit *edit() { return &m_edit; }
    QString plain() const { return m_edit.text(); }
    int caret() const { return int(m_edit.cursorPosition()); }

private:
    // The application comes before the widget.
    bool m_application = (TestApplication(), true);
    // Members are constructed in the order of their declaration. Moved above m_application, this
    // widget would be built without a QApplication, and Qt aborts the program then.
    toolkit::Edit m_edit;
};

struct Case
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char *name;
    const char *shown;
    Query query;
    Boundary boundary;
    int offset;
    Answer expected;
};

// Keeps GoogleTest from printing a row as raw bytes when it lists or reports a parameter.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// Decodes UTF-8 because one row holds an emoji: four bytes in the source, two code units in the
// QString, hence its range of length 2.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// clang-format off
const Case cases[] = {
    // name                          shown       query         boundary                 offset  expected
    // A character is the one at the offset; at the end there is none.
    {"CharAtStart",                  "12,5|",    Query::at,     QAccessible::CharBoundary,  0,  {S("1"), 0, 1}},
    {"CharAtSeparator",              "12,5|",    Query::at,     QAccessible::CharBoundary,  2,  {S(","), 2, 3}},
    {"CharAtEnd",                    "12,5|",    Query::at,     QAccessible::CharBoundary,  4,  {S(""), 4, 4}},
    {"CharAtMinusOneIsAtTheEnd",     "12,5|",    Query::at,     QAccessible::CharBoundary, -1,  {S(""), 4, 4}},
    {"CharAtMinusTwoIsAtTheCaret",   "1|2,5",    Query::at,     QAccessible::CharBoundary, -2,  {S("2"), 1, 2}},
    {"CharAtCaretOfASelection",      "1[2,|5",   Query::at,     QAccessible::CharBoundary, -2,  {S("5"), 3, 4}},
    {"CharBeforeTheEnd",             "12,5|",    Query::before, QAccessible::CharBoundary, -1,  {S("5"), 3, 4}},
    {"CharBeforeTheStart",           "12,5|",    Query::before, QAccessible::CharBoundary,  0,  {S(""), 0, 0}},
    {"CharAfterTheStart",            "12,5|",    Query::after,  QAccessible::CharBoundary,  0,  {S("2"), 1, 2}},
    {"CharAfterTheLast",             "12,5|",    Query::after,  QAccessible::CharBoundary,  3,  {S(""), 4, 4}},
    {"CharAfterTheEnd",              "12,5|",    Query::after,  QAccessible::CharBoundary,  4,  {S(""), 4, 4}},
    {"CharIsAWholeSurrogatePair",    "1😀|",     Query::at,     QAccessible::CharBoundary,  2,  {S("😀"), 1, 3}},
    // A word is a number with its separator; at the end, the last word.
    {"WordHoldsTheSeparator",        "12,5|",    Query::at,     QAccessible::WordBoundary,  2,  {S("12,5"), 0, 4}},
    {"WordAtTheEnd",                 "12,5|",    Query::at,     QAccessible::WordBoundary,  4,  {S("12,5"), 0, 4}},
    {"WordAtMinusOne",               "12,5|",    Query::at,     QAccessible::WordBoundary, -1,  {S("12,5"), 0, 4}},
    {"WordAtTheCaret",               "15|",      Query::at,     QAccessible::WordBoundary, -2,  {S("15"), 0, 2}},
    {"WordBeforeTheOnlyWord",        "15|",      Query::before, QAccessible::WordBoundary, -2,  {S(""), 0, 0}},
    {"WordAfterTheOnlyWord",         "15|",      Query::after,  QAccessible::WordBoundary,  0,  {S(""), 2, 2}},
    {"TrailingSeparatorIsItsOwn",    "12,|",     Query::at,     QAccessible::WordBoundary,  2,  {S(","), 2, 3}},
    {"WordBeforeATrailingSeparator", "12,|",     Query::before, QAccessible::WordBoundary, -1,  {S("12"), 0, 2}},
    {"WordAfterTheNumber",           "12,|",     Query::after,  QAccessible::WordBoundary,  0,  {S(","), 2, 3}},
    // Sentences, paragraphs and lines are the whole text, which is one line.
    {"LineAtTheEnd",                 "12,5|",    Query::at,     QAccessible::LineBoundary, -1,  {S("12,5"), 0, 4}},
    {"LineAtTheCaret",               "1|2,5",    Query::at,     QAccessible::LineBoundary, -2,  {S("12,5"), 0, 4}},
    {"LineBefore",                   "12,5|",    Query::before, QAccessible::LineBoundary,  2,  {S(""), 0, 0}},
    {"LineAfter",                    "12,5|",    Query::after,  QAccessible::LineBoundary,  2,  {S(""), 4, 4}},
    {"SentenceAt",                   "12,5|",    Query::at,     QAccessible::SentenceBoundary, 4, {S("12,5"), 0, 4}},
    {"ParagraphAt",                  "12,5|",    Query::at,     QAccessible::ParagraphBoundary, 0, {S("12,5"), 0, 4}},
    {"WholeText",                    "12,5|",    Query::at,     QAccessible::NoBoundary,    1,  {S("12,5"), 0, 4}},
    // The empty text has nothing anywhere; offsets outside the text get nothing.
    {"EmptyWord",                    "|",        Query::at,     QAccessible::WordBoundary, -2,  {S(""), 0, 0}},
    {"EmptyLine",                    "|",        Query::at,     QAccessible::LineBoundary, -1,  {S(""), 0, 0}},
    {"EmptyCharBefore",              "|",        Query::before, QAccessible::CharBoundary,  0,  {S(""), 0, 0}},
    {"PastTheEnd",                   "12,5|",    Query::at,     QAccessible::WordBoundary,  5,  {S(""), -1, -1}},
    {"BelowMinusTwo",                "12,5|",    Query::after,  QAccessible::CharBoundary, -3,  {S(""), -1, -1}},
    // The display's text has no attributes: one run, the whole text, holds every offset of it,
    // the end included, where a reader asks after typing. An empty run hides the text.
    {"AttributesInTheMiddle",        "12,5|",    Query::attributes, QAccessible::NoBoundary,  1, {S(""), 0, 4}},
    {"AttributesAtTheStart",         "|12,5",    Query::attributes, QAccessible::NoBoundary,  0, {S(""), 0, 4}},
    {"AttributesAtTheEnd",           "12,5|",    Query::attributes, QAccessible::NoBoundary,  4, {S(""), 0, 4}},
    {"AttributesAtMinusOne",         "1|2,5",    Query::attributes, QAccessible::NoBoundary, -1, {S(""), 0, 4}},
    {"AttributesAtTheCaretAtTheEnd", "12,5|",    Query::attributes, QAccessible::NoBoundary, -2, {S(""), 0, 4}},
    {"AttributesOfTheEmptyDisplay",  "|",        Query::attributes, QAccessible::NoBoundary, -1, {S(""), 0, 0}},
    {"AttributesAtTheEmptyCaret",    "|",        Query::attributes, QAccessible::NoBoundary, -2, {S(""), 0, 0}},
    {"AttributesPastTheEnd",         "12,5|",    Query::attributes, QAccessible::NoBoundary,  5, {S(""), -1, -1}},
    {"AttributesBelowMinusTwo",      "12,5|",    Query::attributes, QAccessible::NoBoundary, -3, {S(""), -1, -1}},
};
// clang-format on

class TextQuery : public testing::TestWithParam<Case>
{
};

TEST_P(TextQuery, Answers)
{
    const Case &c = GetParam();
    Display display(QString::fromUtf8(c.shown));
    QAccessibleTextInterface *text = display.text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Ask(text, c.query, c.offset, c.boundary), c.expected);
}

// The generator names each test after its row, as in Display/TextQuery.Answers/CharAtStart, so a
// single row can be picked with a filter and keeps its name when rows are added or moved.
INSTANTIATE_TEST_SUITE_P(Display, TextQuery, testing::ValuesIn(cases),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

const Boundary boundaries[] = {QAccessible::CharBoundary,     QAccessible::WordBoundary,
                               QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                               QAccessible::LineBoundary,     QAccessible::NoBoundary};

// Every query at every offset from -2 to one past the end gives a range of the text and that
// range's text; "at" a character or word holds the offset, "before" ends where "at" starts and
// "after" starts where "at" ends.
void ExpectEveryAnswerWellFormed(const QString &shown)
{
    SCOPED_TRACE(shown.left(40).toStdString());
    Display display(shown);
    QAccessibleTextInterface *text = display.text();
    ASSERT_NE(text, nullptr);
    const QString plain = display.plain();
    const int length = int(plain.size());
    for (const Boundary boundary : boundaries) {
        for (int offset = -2; offset <= length + 1; ++offset) {
            SCOPED_TRACE(testing::Message() << "boundary " << boundary << " offset " << offset);
            const int resolved = offset == -1 ? length : offset == -2 ? display.caret() : offset;
            const Answer at = Ask(text, Query::at, offset, boundary);
            const Answer before = Ask(text, Query::before, offset, boundary);
            const Answer after = Ask(text, Query::after, offset, boundary);
            if (resolved > length) {
                for (const Answer &answer : {at, before, after})
                    EXPECT_EQ(answer, (Answer {QString(), -1, -1}));
                continue;
            }
            for (const Answer &answer : {at, before, after}) {
                ASSERT_LE(0, answer.start);
                ASSERT_LE(answer.start, answer.end);
                ASSERT_LE(answer.end, length);
                EXPECT_EQ(answer.text, plain.sliced(answer.start, answer.end - answer.start));
            }
            const bool unit =
                boundary == QAccessible::CharBoundary || boundary == QAccessible::WordBoundary;
            if (unit && resolved < length) {
                EXPECT_LE(at.start, resolved);
                EXPECT_LT(resolved, at.end);
            }
            EXPECT_LE(before.end, at.start);
            EXPECT_GE(after.start, at.end);
        }
    }
    // The attribute run holds the offset, the end of the text too.
    for (int offset = -2; offset <= length; ++offset) {
        SCOPED_TRACE(testing::Message() << "attributes at offset " << offset);
        const int resolved = offset == -1 ? length : offset == -2 ? display.caret() : offset;
        const Answer run = Ask(text, Query::attributes, offset, QAccessible::NoBoundary);
        EXPECT_LE(run.start, resolved);
        EXPECT_GE(run.end, resolved);
        EXPECT_EQ(run.end - run.start, length) << "the text has one run";
    }
}

TEST(TextQueries, AreWellFormedEverywhere)
{
    // Thirteen characters a round, so 24 rounds give 312, with runs of digits, single separators
    // and a double one.
    QString longText;
    while (longText.size() < 300)
        longText += QStringLiteral("1234,5678,,90");
    // Between them these cover the empty text, a caret at either end, a selection, a trailing
    // separator, separators alone, and a surrogate pair with text after it, where offset 2 falls
    // inside the pair.
    for (const char *shown : {"|", "1|", "15|", "|12,5", "12,5|", "1[2,|5", "12,|", ",,|", "1😀2|"})
        ExpectEveryAnswerWellFormed(QString::fromUtf8(shown));
    ExpectEveryAnswerWellFormed(longText + QLatin1Char('|'));
}

// One word of 100000 digits with the caret behind it, so -2 and -1 both mean 100000. The word
// query has to find a start that far back, and the edit box has to hold the text uncut.
TEST(TextQueries, AnswerAtTheEndOfALongNumber)
{
    const QString number(100000, QLatin1Char('7'));
    Display display(number + QLatin1Char('|'));
    QAccessibleTextInterface *text = display.text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Ask(text, Query::at, -2, QAccessible::WordBoundary), (Answer {number, 0, 100000}));
    EXPECT_EQ(Ask(text, Query::before, -1, QAccessible::CharBoundary),
              (Answer {QStringLiteral("7"), 99999, 100000}));
    EXPECT_EQ(Ask(text, Query::after, -1, QAccessible::WordBoundary),
              (Answer {QString(), 100000, 100000}));
}

// The rest of the interface reads -2 as the caret and -1 as the end as well.
TEST(TextQueries, MinusTwoIsTheCaretAndMinusOneTheEndThroughout)
{
    // The caret is at 2 and the end at 4, so a call that mixes up -2 and -1, or takes either for
    // 0, gives a different result.
    Display display(QStringLiteral("12|,5"));
    // Fetched here rather than through Display::text(), as the editable interface is needed too.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(display.edit());
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(-2, -1), QStringLiteral(",5"));
    EXPECT_EQ(text->characterRect(-2), text->characterRect(2));
    int start = -9;
    int end = -9;
    text->attributes(-2, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 4));
    // The first argument is the index of the selection, not an offset; the range runs from the
    // caret at 2 to the end at 4.
    text->setSelection(0, -2, -1);
    EXPECT_EQ(display.edit()->selectedText(), QStringLiteral(",5"));
    // Sets a known caret again after the selection. "0" then goes in at 1, giving "102,5", and "9"
    // at the new end, 5, which shows that both offsets are resolved at each call.
    text->setCursorPosition(1);
    accessible->editableTextInterface()->insertText(-2, QStringLiteral("0"));
    accessible->editableTextInterface()->insertText(-1, QStringLiteral("9"));
    EXPECT_EQ(display.plain(), QStringLiteral("102,59"));
}

} // namespace
