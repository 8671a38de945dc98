// SPDX-License-Identifier: MIT
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LineEditor.h"

namespace {

using toolkit::detail::LineEditor;

// The text with the selection marked: [ at the anchor and | at the caret, or | alone.
std::string Shown(const LineEditor &editor)
{
    // The markers go into a copy, so looking at the editor never changes it. Positions count
    // UTF-16 units, as QString indexes do.
    QString shown = editor.text();
    if (editor.hasSelection()) {
        // With an empty selection left out by the branch above, the two ends differ, and their
        // order tells which marker belongs at which end.
        const bool forward = editor.anchor() < editor.cursor();
        // The later marker goes in first, because an insert shifts everything behind it. For
        // "123456" with the anchor at 4 and the caret at 1, this gives "1234[56", and position 1
        // is still right for the next insert: "1|234[56".
        shown.insert(editor.selectionEnd(), QLatin1Char(forward ? '|' : '['));
        shown.insert(editor.selectionStart(), QLatin1Char(forward ? '[' : '|'));
    } else {
        shown.insert(editor.cursor(), QLatin1Char('|'));
    }
    return shown.toStdString();
}

// Sends the text through type() one QChar at a time, as separate key presses, so that any joining
// into one undo step is done by the editor. A character outside the BMP would arrive as two
// halves, so callers pass plain BMP text.
void TypeEach(LineEditor &editor, const QString &text)
{
    for (QChar c : text)
        editor.type(QString(c));
}

// Five steps are made here: the typed "12", the inserted "+", the typed "34", the two backspaces
// and the typed "56". Each kind of edit closes the run before it.
TEST(LineEditor, TypedCharactersAndBackspacesUndoTogetherAndAnInsertAlone)
{
    LineEditor editor;
    TypeEach(editor, QStringLiteral("12"));
    editor.insert(QStringLiteral("+"));
    TypeEach(editor, QStringLiteral("34"));
    editor.backspace();
    editor.backspace();
    TypeEach(editor, QStringLiteral("56"));
    EXPECT_EQ(Shown(editor), "12+56|");

    // One entry for each undo, newest step first: "56" goes, both backspaces give back "34", then
    // "34", "+" and "12" go.
    const char *const undone[] {"12+|", "12+34|", "12+|", "12|", "|"};
    for (const char *expected : undone) {
        editor.undo();
        EXPECT_EQ(Shown(editor), expected);
    }
    EXPECT_FALSE(editor.canUndo());
    editor.undo(); // nothing left: no change
    EXPECT_EQ(Shown(editor), "|");

    // The same states in the opposite direction. The fourth redo repeats the backspaces, which is
    // why "12+|" appears twice.
    const char *const redone[] {"12|", "12+|", "12+34|", "12+|", "12+56|"};
    for (const char *expected : redone) {
        editor.redo();
        EXPECT_EQ(Shown(editor), expected);
    }
    EXPECT_FALSE(editor.canRedo());
}

// After the undo the caret is back at 2, right where the typed "12" ended, so its position alone
// would let "5" join that run. The undo must take "5" and leave "12".
TEST(LineEditor, TypingAfterAnUndoStartsANewStep)
{
    LineEditor editor;
    TypeEach(editor, QStringLiteral("12"));
    editor.insert(QStringLiteral("34"));
    editor.undo();
    TypeEach(editor, QStringLiteral("5"));
    EXPECT_EQ(Shown(editor), "125|");
    editor.undo();
    EXPECT_EQ(Shown(editor), "12|");
}

TEST(LineEditor, TypingAfterTheCaretMovedStartsANewStep)
{
    LineEditor editor;
    TypeEach(editor, QStringLiteral("123"));
    editor.moveCursor(1);
    TypeEach(editor, QStringLiteral("ab"));
    EXPECT_EQ(Shown(editor), "1ab|23");
    // The first undo puts the caret back at 1, where "ab" began, and the second still takes "123"
    // as a whole although the caret had moved away from its end.
    editor.undo();
    EXPECT_EQ(Shown(editor), "1|23");
    editor.undo();
    EXPECT_EQ(Shown(editor), "|");
}

TEST(LineEditor, UndoRestoresTheCaretAndTheSelectionOfBeforeTheStep)
{
    LineEditor editor;
    editor.setText(QStringLiteral("123456"));
    editor.setSelection(4, -3); // caret at 1, anchor at 4
    editor.insert(QStringLiteral("x"));
    EXPECT_EQ(Shown(editor), "1x|56");
    editor.undo();
    EXPECT_EQ(Shown(editor), "1|234[56");
    // Redo leaves the caret behind the inserted text and doesn't bring back the selection that the
    // insert replaced.
    editor.redo();
    EXPECT_EQ(Shown(editor), "1x|56");

    // A typing run keeps the caret of before its first character.
    editor.setSelection(0, 2);
    // The "a" replaces the selected "1x" and the "b" continues the same step, so one undo returns
    // "1x" together with its selection.
    TypeEach(editor, QStringLiteral("ab"));
    EXPECT_EQ(Shown(editor), "ab|56");
    editor.undo();
    EXPECT_EQ(Shown(editor), "[1x|56");
}

TEST(LineEditor, ANewEditDropsWhatCouldBeRedone)
{
    LineEditor editor;
    editor.insert(QStringLiteral("12"));
    editor.insert(QStringLiteral("34"));
    editor.undo();
    ASSERT_TRUE(editor.canRedo());
    editor.insert(QStringLiteral("5"));
    EXPECT_FALSE(editor.canRedo());
    // With nothing to redo, the call must leave both text and caret alone.
    editor.redo();
    EXPECT_EQ(Shown(editor), "125|");
    // Two undos reach the empty text, for "5" and for "12". The dropped "34" must not take up a
    // step between them.
    editor.undo();
    editor.undo();
    EXPECT_EQ(Shown(editor), "|");
}

TEST(LineEditor, SetTextForgetsTheHistoryAndPutsTheCaretAtTheEnd)
{
    LineEditor editor;
    TypeEach(editor, QStringLiteral("12"));
    editor.setText(QStringLiteral("345"));
    EXPECT_EQ(Shown(editor), "345|");
    EXPECT_FALSE(editor.canUndo());
    // Typing right after setText() begins a step of its own, and its undo goes back to the set
    // text, not to the "12" before it.
    TypeEach(editor, QStringLiteral("6"));
    editor.undo();
    EXPECT_EQ(Shown(editor), "345|");
    EXPECT_FALSE(editor.canUndo());

    // The same text again: no change is counted, but the history still goes.
    editor.insert(QStringLiteral("7"));
    const quint64 revision = editor.revision();
    editor.setText(QStringLiteral("3457"));
    EXPECT_EQ(editor.revision(), revision);
    EXPECT_FALSE(editor.canUndo());
}

// The calculator sets the text on every operator, = and C: nothing typed before may come back.
TEST(LineEditor, NothingComesBackByRedoAfterSetText)
{
    LineEditor editor;
    TypeEach(editor, QStringLiteral("12"));
    editor.insert(QStringLiteral("3"));
    // This leaves "3" waiting to be redone, which setText() then has to drop along with the undo
    // steps.
    editor.undo();
    editor.setText(QString());
    EXPECT_FALSE(editor.canRedo());
    editor.redo();
    EXPECT_EQ(Shown(editor), "|");
}

// Here the undone step is itself a typing run. The "3" lands where the "2" was, but must neither
// revive that run nor join the "+" before it, so one undo leaves "1+".
TEST(LineEditor, TypingAfterUndoingATypedRunStartsANewStep)
{
    LineEditor editor;
    TypeEach(editor, QStringLiteral("1"));
    editor.insert(QStringLiteral("+"));
    TypeEach(editor, QStringLiteral("2"));
    editor.undo();
    TypeEach(editor, QStringLiteral("3"));
    EXPECT_EQ(Shown(editor), "1+3|");
    editor.undo();
    EXPECT_EQ(Shown(editor), "1+|");
}

// Typing over a selection that starts where the last typing ended is a step of its own, which
// undo takes back with the selected text.
TEST(LineEditor, TypingOverASelectionStartsANewStep)
{
    LineEditor editor;
    editor.setText(QStringLiteral("34"));
    editor.moveCursor(0);
    TypeEach(editor, QStringLiteral("12"));
    // Selects the "3", with the anchor at 2, exactly where the typed "12" ended. A check of the
    // position alone would take the "5" for more of that run.
    editor.setSelection(2, 1);
    TypeEach(editor, QStringLiteral("5"));
    EXPECT_EQ(Shown(editor), "125|4");
    editor.undo();
    EXPECT_EQ(Shown(editor), "12[3|4");
}

TEST(LineEditor, EditsReplaceTheSelection)
{
    LineEditor editor;
    editor.setText(QStringLiteral("123456"));
    editor.setSelection(1, 3);
    editor.insert(QStringLiteral("ab"));
    EXPECT_EQ(Shown(editor), "1ab|56");
    editor.setSelection(0, 2);
    editor.backspace();
    EXPECT_EQ(Shown(editor), "|b56");
    // The text is "b56" now, so this selects the "5", and deleteForward() takes that and leaves
    // the "6" behind it.
    editor.setSelection(1, 1);
    editor.deleteForward();
    EXPECT_EQ(Shown(editor), "b|6");
    editor.selectAll();
    editor.removeTo(0); // the selection goes, not the text up to the position
    EXPECT_EQ(Shown(editor), "|");
    // The selection comes back as selectAll() made it, with the anchor at the start and the caret
    // at the end.
    editor.undo();
    EXPECT_EQ(Shown(editor), "[b6|");
}

TEST(LineEditor, BackspaceTakesACodePointAndDeleteAGrapheme)
{
    // The smile is one code point but two UTF-16 units, and the accented letter is three code
    // points in one grapheme. The positions below follow from that: 3 is 1 + 2, and, once the
    // smile is gone, 4 is 1 + 3.
    const QString smile = QString::fromUtf8("\U0001F600");
    const QString accented = QString::fromUtf8("e\u0301\u0302");
    LineEditor editor;
    editor.setText(QStringLiteral("1") + smile + accented + QStringLiteral("2"));

    editor.moveCursor(3); // after the smile
    editor.backspace();
    EXPECT_EQ(editor.text(), QStringLiteral("1") + accented + QStringLiteral("2"));
    EXPECT_EQ(editor.cursor(), 1);
    // Takes the letter and both marks in one go, where a backspace from behind them takes just the
    // last mark.
    editor.deleteForward();
    EXPECT_EQ(Shown(editor), "1|2");
    editor.undo();
    editor.moveCursor(4); // after both marks
    editor.backspace();   // one mark at a time, as the letter is being corrected
    EXPECT_EQ(editor.text(), QString::fromUtf8("1e\u03012"));
    EXPECT_EQ(editor.lastChange().removed, QString(QChar(0x0302)));
}

// The pair fills the whole text, so the look back from the caret at 2 ends at the start of the
// text. Taking one unit would leave half a character.
TEST(LineEditor, BackspaceTakesASurrogatePairAtTheStartWhole)
{
    LineEditor editor;
    editor.setText(QString::fromUtf8("\U0001F600"));
    editor.backspace();
    EXPECT_EQ(Shown(editor), "|");
}

TEST(LineEditor, RemoveToTakesTheTextBetweenTheCaretAndThePosition)
{
    LineEditor editor;
    editor.setText(QStringLiteral("12345"));
    editor.moveCursor(2);
    editor.removeTo(4);
    EXPECT_EQ(Shown(editor), "12|5");
    // The position is brought up to 0, so the "12" before the caret goes.
    editor.removeTo(-10);
    EXPECT_EQ(Shown(editor), "|5");
    editor.removeTo(0); // nothing between them: no step
    // The first undo returns "12" and the second "34". Had the empty removal above been kept as a
    // step, these two would end at "12|5".
    editor.undo();
    editor.undo();
    EXPECT_EQ(Shown(editor), "12|345");
}

TEST(LineEditor, PositionsAreKeptInsideTheText)
{
    LineEditor editor;
    editor.setText(QStringLiteral("123"));
    editor.moveCursor(99);
    EXPECT_EQ(editor.cursor(), 3);
    // The length counts from the anchor after it is brought to 0, giving a caret at 2. Counted
    // from -5 it would end before the text.
    editor.setSelection(-5, 2);
    EXPECT_EQ(Shown(editor), "[12|3");
    editor.setSelection(2, 50);
    EXPECT_EQ(Shown(editor), "12[3|");
    // The start comes back to 3, where there is nothing to remove, so "x" is appended. The "3"
    // selected at that moment stays: replace() works on the range it is given, not on the
    // selection.
    editor.replace(5, 1, QStringLiteral("x"));
    EXPECT_EQ(Shown(editor), "123x|");
}

TEST(LineEditor, LastChangeSaysWhatEachEditDid)
{
    LineEditor editor;
    editor.setText(QStringLiteral("1234"));
    editor.setSelection(1, 2);
    TypeEach(editor, QStringLiteral("ab"));
    // Although "a" and "b" form one undo step, lastChange() tells of the latest edit alone: "b"
    // put in at 2. The undo is then reported as one change that swaps "ab" for "23" at 1.
    EXPECT_EQ(editor.lastChange().position, 2);
    EXPECT_EQ(editor.lastChange().removed, QString());
    EXPECT_EQ(editor.lastChange().inserted, QStringLiteral("b"));
    editor.undo();
    EXPECT_EQ(editor.lastChange().position, 1);
    EXPECT_EQ(editor.lastChange().removed, QStringLiteral("ab"));
    EXPECT_EQ(editor.lastChange().inserted, QStringLiteral("23"));
}

// Where undo stops, as line edits stop: the edits of a case, then what each undo leaves, to
// the start of the history.
struct UndoCase
{
    // Also becomes part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char *name;
    std::function<void(LineEditor &)> edits;
    // The list has to be complete: after its last entry the test expects canUndo() to be false.
    std::vector<std::string> undone;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UndoCase. Without it, a failure would show the parameter as raw bytes.
void PrintTo(const UndoCase &c, std::ostream *out)
{
    *out << c.name;
}

class LineEditorUndo : public testing::TestWithParam<UndoCase>
{
};

TEST_P(LineEditorUndo, StopsWhereALineEditStops)
{
    const UndoCase &c = GetParam();
    LineEditor editor;
    c.edits(editor);
    for (const std::string &expected : c.undone) {
        // Stops the case at the first missing step, since the comparisons after it would tell
        // nothing more.
        ASSERT_TRUE(editor.canUndo()) << "before " << expected;
        editor.undo();
        EXPECT_EQ(Shown(editor), expected);
    }
    EXPECT_FALSE(editor.canUndo());
}

std::vector<UndoCase> UndoCases()
{
    const auto typed = [](const char *text) {
        return [=](LineEditor &editor) { TypeEach(editor, QString::fromUtf8(text)); };
    };
    return {
        {"ACaretMovedAwayAndBackEndsTheTypingStep",
         [&](LineEditor &editor) {
             typed("123")(editor);
             // The caret ends up at 3 again, where the typing stopped, so comparing positions
             // would miss the move. The move itself has to end the run.
             editor.moveCursor(1);
             editor.moveCursor(3);
             typed("4")(editor);
         },
         {"123|", "|"}},
        {"ASelectionMadeAndUndoneEndsTheTypingStep",
         [&](LineEditor &editor) {
             typed("123")(editor);
             editor.setSelection(3, -2);
             editor.moveCursor(3);
             typed("4")(editor);
         },
         {"123|", "|"}},
        {"SelectAllEndsTheTypingStep",
         [&](LineEditor &editor) {
             typed("12")(editor);
             editor.selectAll();
             // The caret already stands at 2 after selectAll(), so this just drops the selection,
             // and still "3" is a new step.
             editor.moveCursor(2);
             typed("3")(editor);
         },
         {"12|", "|"}},
        {"ACaretMoveToWhereItStandsKeepsTheStep",
         [&](LineEditor &editor) {
             typed("12")(editor);
             // The counterpart of the cases above: no selection and no change of position, so the
             // run goes on and one undo takes all of "123".
             editor.moveCursor(2);
             typed("3")(editor);
         },
         {"|"}},
        {"BackspacesOneAfterAnotherUndoTogether",
         [&](LineEditor &editor) {
             typed("12345")(editor);
             for (int i = 0; i < 3; ++i)
                 editor.backspace();
         },
         {"12345|", "|"}},
        {"DeletesOneAfterAnotherUndoTogether",
         [&](LineEditor &editor) {
             typed("12345")(editor);
             editor.moveCursor(1);
             // The caret stays at 1 while "2" and then "3" go, and one undo brings both back.
             editor.deleteForward();
             editor.deleteForward();
         },
         {"1|2345", "|"}},
        {"BackspacesJoinTheBackspaceThatTookASelection",
         [&](LineEditor &editor) {
             typed("12345")(editor);
             // Anchor at 5, caret at 3. The first backspace takes "45" and the second "3"; their
             // shared undo restores the selection of before the first.
             editor.setSelection(5, -2);
             editor.backspace();
             editor.backspace();
         },
         {"123|45[", "|"}},
        {"ACaretMoveEndsARunOfBackspaces",
         [&](LineEditor &editor) {
             typed("1234")(editor);
             editor.backspace();
             editor.moveCursor(0);
             editor.moveCursor(3);
             editor.backspace();
         },
         {"123|", "1234|", "|"}},
        {"BackspaceDeleteAndTypingAreStepsOfTheirOwn",
         [&](LineEditor &editor) {
             typed("1234")(editor);
             // The one caret move of this case. From "12|34" the edits give "1|34", "1|4", "15|4"
             // and "1|4", each starting where the last one ended, so it is the change of kind that
             // separates the steps.
             editor.moveCursor(2);
             editor.backspace();
             editor.deleteForward();
             typed("5")(editor);
             editor.backspace();
         },
         {"15|4", "1|4", "1|34", "12|34", "|"}},
    };
}

// The lambda names each test after its case in place of the default index, so one case can be
// picked out with a filter and keeps its name when others are added.
INSTANTIATE_TEST_SUITE_P(Runs, LineEditorUndo, testing::ValuesIn(UndoCases()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
