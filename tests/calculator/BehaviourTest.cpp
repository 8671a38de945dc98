// SPDX-License-Identifier: MIT
#include <string>
#include <tuple>

#include "CalculatorWindow.h"
#include "runtime/Failures.h"

namespace {

using toolkit::DialogKind;

// How a sequence is entered: by clicking the buttons (other characters typed into the
// display), or by typing everything, "=" as Enter and "C" as Escape.
enum class Entry { clicks, keys };

struct Sequence
{
    const char *name;
    const char *separator;
    const char *input; // button captions; "\b" is Backspace; other characters are typed
    const char *display;
    TOperation operation;
    const char *first;
    DialogKind dialog = DialogKind::warning;
    const char *dialogText = nullptr; // no dialog
    const char *failureType = "";
};

void PrintTo(const Sequence &s, std::ostream *out)
{
    *out << s.name;
}

constexpr const char *emptyOperand = "'' is not a valid floating point value.";
constexpr const char *cleared = "Você Selecionou o botao de limpar Calculadora!";
const std::string zeroDivide = std::string(runtime::kZeroDivideMessage) + ".";
constexpr auto warning = DialogKind::warning;
constexpr auto error = DialogKind::error;

// name, separator, input -> display, Operation, FirstOperand, dialog
const Sequence sequences[] = {
    // The start state is subtraction with an empty first operand.
    {"StartIsSubtractionFromEmpty", ",", "5=", "5", opSubtract, "", error, emptyOperand,
     "EConvertError"},
    {"NoChaining", ",", "2+3+4=", "7", opAdd, "3"},
    {"Subtraction", ",", "10-3=", "7", opSubtract, "10"},
    {"EqualsRepeatsThePendingOperation", ",", "10-3==", "3", opSubtract, "10"},
    {"EqualsThreeTimes", ",", "10-3===", "7", opSubtract, "10"},
    {"DigitAfterAResultIsAppended", ",", "2+3=4", "54", opAdd, "2"},
    {"ResultBecomesTheFirstOperand", ",", "2+3=*4=", "20", opMultiply, "5"},
    {"SecondOperatorStoresTheEmptyDisplay", ",", "5++3=", "3", opAdd, "", error, emptyOperand,
     "EConvertError"},
    {"EqualsOnAnEmptyDisplay", ",", "5+=", "", opAdd, "5", error, emptyOperand, "EConvertError"},
    {"ClearedWarns", ",", "C=", "", opCleared, "", warning, cleared},
    {"ClearedLastsUntilAnOperator", ",", "C7=", "7", opCleared, "", warning, cleared},
    {"OperatorEndsTheClearedState", ",", "C7+2=", "9", opAdd, "7"},
    {"ClearMidEntry", ",", "12+3C", "", opCleared, ""},
    {"MinusSelectsSubtractionAndShowsNoSign", ",", "9-", "", opSubtract, "9"},
    {"NegativeResultIsReused", ",", "3-5=*3=", "-6", opMultiply, "-2"},
    {"BackspaceEdits", ",", "12\b+3=", "4", opAdd, "1"},
    {"LettersDoNothing", ",", "1a2+3=", "15", opAdd, "12"},
    {"ZeroDivide", ",", "7/0=", "0", opDivide, "7", error, zeroDivide.c_str(), "EZeroDivide"},
    {"InvalidOp", ",", "0/0=", "0", opDivide, "0", error, "Invalid floating point operation.",
     "EInvalidOp"},
    {"ResultOutsideTheRange", ",", "922337203685477+1=", "1", opAdd, "922337203685477", error,
     "Invalid floating point operation.", "EInvalidOp"},
    // Only the comma is typed into the display, whatever the separator.
    {"CommaFraction_Comma", ",", "1,5*2=", "3", opMultiply, "1,5"},
    {"CommaFraction_FullStop", ".", "1,5*2=", "2", opMultiply, "1,5", error,
     "'1,5' is not a valid floating point value.", "EConvertError"},
    {"FullStopDoesNothing_Comma", ",", "1.5*2=", "30", opMultiply, "15"},
    {"FullStopDoesNothing_FullStop", ".", "1.5*2=", "30", opMultiply, "15"},
    // Results are written with the separator, and read back with it.
    {"Result_Comma", ",", "10/4=", "2,5", opDivide, "10"},
    {"Result_FullStop", ".", "10/4=", "2.5", opDivide, "10"},
    {"Result_ArabicSeparator", "٫", "10/4=", "2٫5", opDivide, "10"},
    {"ResultReused_Comma", ",", "10/4=*2=", "5", opMultiply, "2,5"},
    {"ResultReused_FullStop", ".", "10/4=*2=", "5", opMultiply, "2.5"},
    {"ResultReused_ArabicSeparator", "٫", "10/4=*2=", "5", opMultiply, "2٫5"},
};

bool IsButton(QChar c)
{
    return QStringLiteral("0123456789+-*/=C").contains(c);
}

void Click(CalculatorWindow &window, QChar c)
{
    if (IsButton(c)) {
        window.click(c);
        return;
    }
    // Typing needs the display's focus, with the caret where the digits went.
    window.form.EDisplay()->setFocus(Qt::MouseFocusReason);
    window.form.EDisplay()->end(false);
    if (c == QLatin1Char('\b'))
        window.key(Qt::Key_Backspace);
    else
        window.type(c);
}

void Type(CalculatorWindow &window, QChar c)
{
    if (c == QLatin1Char('='))
        window.key(Qt::Key_Return);
    else if (c == QLatin1Char('C'))
        window.key(Qt::Key_Escape);
    else if (c == QLatin1Char('\b'))
        window.key(Qt::Key_Backspace);
    else
        window.type(c);
}

class SequenceTest : public testing::TestWithParam<std::tuple<Sequence, Entry>>
{
};

TEST_P(SequenceTest, EndsInItsState)
{
    const auto &[sequence, entry] = GetParam();
    CalculatorWindow window(sequence.separator);
    for (const QChar c : QString::fromUtf8(sequence.input)) {
        if (entry == Entry::clicks)
            Click(window, c);
        else
            Type(window, c);
    }

    EXPECT_EQ(window.display(), QString::fromUtf8(sequence.display));
    EXPECT_EQ(window.form.operation(), sequence.operation);
    EXPECT_EQ(window.form.firstOperand(), QString::fromUtf8(sequence.first));
    const std::vector<toolkit::DialogRecord> &dialogs = window.recorder.records();
    if (!sequence.dialogText) {
        EXPECT_TRUE(dialogs.empty()) << dialogs.front().text.toStdString();
        return;
    }
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, sequence.dialog);
    EXPECT_EQ(dialogs[0].text, QString::fromUtf8(sequence.dialogText));
    EXPECT_EQ(dialogs[0].caption,
              sequence.dialog == warning ? QStringLiteral("Warning")
                                         : QStringLiteral("Calculadora"));
    EXPECT_EQ(dialogs[0].failureType, QString::fromUtf8(sequence.failureType));
}

INSTANTIATE_TEST_SUITE_P(Calculator, SequenceTest,
                         testing::Combine(testing::ValuesIn(sequences),
                                          testing::Values(Entry::clicks, Entry::keys)),
                         [](const auto &testInfo) {
                             return std::string(std::get<0>(testInfo.param).name)
                                 + (std::get<1>(testInfo.param) == Entry::clicks ? "_Clicks"
                                                                                 : "_Keys");
                         });

} // namespace
