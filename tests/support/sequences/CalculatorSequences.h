// SPDX-License-Identifier: MIT
#pragma once

// The calculator's behaviour as sequences of buttons and typed characters, each with the state
// and the dialog it ends in. The window (tests/calculator) and the oracle
// (tests/calculator-oracle) are both held to this one table.

#include <ostream>
#include <string>

#include "calculator/Unit1.h"
#include "runtime/Failures.h"
#include "toolkit/Dialogs.h"

namespace sequences {

using toolkit::DialogKind;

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

inline void PrintTo(const Sequence &s, std::ostream *out)
{
    *out << s.name;
}

inline constexpr const char *emptyOperand = "'' is not a valid floating point value.";
inline constexpr const char *cleared = "Você Selecionou o botao de limpar Calculadora!";
inline const std::string zeroDivide = std::string(runtime::kZeroDivideMessage) + ".";
inline constexpr auto warning = DialogKind::warning;
inline constexpr auto error = DialogKind::error;

// name, separator, input -> display, Operation, FirstOperand, dialog
inline const Sequence kSequences[] = {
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
    // Where the separator is not the comma, it reaches the display as the comma does.
    {"FullStopFraction_FullStop", ".", "1.5*2=", "3", opMultiply, "1.5"},
    {"ArabicSeparatorFraction", "٫", "1٫5*2=", "3", opMultiply, "1٫5"},
    {"FullStopDoesNothing_ArabicSeparator", "٫", "1.5*2=", "30", opMultiply, "15"},
    // Results are written with the separator, and read back with it.
    {"Result_Comma", ",", "10/4=", "2,5", opDivide, "10"},
    {"Result_FullStop", ".", "10/4=", "2.5", opDivide, "10"},
    {"Result_ArabicSeparator", "٫", "10/4=", "2٫5", opDivide, "10"},
    {"ResultReused_Comma", ",", "10/4=*2=", "5", opMultiply, "2,5"},
    {"ResultReused_FullStop", ".", "10/4=*2=", "5", opMultiply, "2.5"},
    {"ResultReused_ArabicSeparator", "٫", "10/4=*2=", "5", opMultiply, "2٫5"},
};

} // namespace sequences
