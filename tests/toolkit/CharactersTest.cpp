// SPDX-License-Identifier: MIT
#include <string>

#include <QKeyEvent>

#include <gtest/gtest.h>

#include "Characters.h"

namespace {

using toolkit::detail::CharactersOf;

// One row of the parameter table. The first four fields make the QKeyEvent, and characters is what
// CharactersOf must return for it, empty when the key types nothing. The rows are
// aggregate-initialised, so their values follow the order of these fields.
struct KeyCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text; // as X11 delivers it
    // One element for each code point: the NonBmp row has two UTF-16 units in text but one element
    // here.
    std::u32string characters;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const KeyCase &c, std::ostream *out)
{
    *out << c.name;
}

// key, modifiers and text as the X11 platform plugin delivers them -> characters typed
std::vector<KeyCase> KeyCases()
{
    const auto none = Qt::NoModifier;
    // Control characters split by key: Return, Backspace, Escape and Tab keep theirs, while
    // Delete's 0x7f and those made with Ctrl give nothing. Modifiers matter apart from the text:
    // "5" with Alt gives nothing, yet "€" with GroupSwitchModifier is typed.
    return {
        {"Digit", Qt::Key_7, none, QStringLiteral("7"), U"7"},
        {"ShiftedPlus", Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"), U"+"},
        {"Letter", Qt::Key_A, none, QStringLiteral("a"), U"a"},
        {"AccentedLetter", Qt::Key_Aacute, none, QStringLiteral("á"), U"á"},
        {"AltGrEuro", Qt::Key_unknown, Qt::GroupSwitchModifier, QStringLiteral("€"), U"€"},
        {"Space", Qt::Key_Space, none, QStringLiteral(" "), U" "},
        {"Return", Qt::Key_Return, none, QStringLiteral("\r"), U"\r"},
        {"ShiftReturn", Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"), U"\r"},
        {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), U"\r"},
        {"Backspace", Qt::Key_Backspace, none, QStringLiteral("\b"), U"\b"},
        {"Escape", Qt::Key_Escape, none, QStringLiteral("\x1b"), U"\x1b"},
        {"Tab", Qt::Key_Tab, none, QStringLiteral("\t"), U"\t"},
        {"NonBmp", Qt::Key_unknown, none, QString::fromUcs4(U"\U0001F600", 1), U"\U0001F600"},
        // C1 controls are no text either; the no-break space after them is.
        {"FirstC1Control", Qt::Key_unknown, none, QStringLiteral("\u0080"), U""},
        {"NextLine", Qt::Key_unknown, none, QStringLiteral("\u0085"), U""},
        {"LastC1Control", Qt::Key_unknown, none, QStringLiteral("\u009f"), U""},
        {"NoBreakSpace", Qt::Key_unknown, none, QStringLiteral("\u00a0"), U"\u00a0"},
        // The edit box's own keys: X11 puts control characters in their text.
        {"Delete", Qt::Key_Delete, none, QStringLiteral("\x7f"), U""},
        {"KeypadDeleteNumLockOff", Qt::Key_Delete, Qt::KeypadModifier, QStringLiteral("\x7f"), U""},
        {"Left", Qt::Key_Left, none, QString(), U""},
        {"Home", Qt::Key_Home, none, QString(), U""},
        {"CtrlV", Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"), U""},
        {"CtrlC", Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), U""},
        {"CtrlShiftZ", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x1a"),
         U""},
        {"AltDigit", Qt::Key_5, Qt::AltModifier, QStringLiteral("5"), U""},
        {"CtrlReturn", Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"), U""},
        {"MetaPlus", Qt::Key_Plus, Qt::MetaModifier, QStringLiteral("+"), U""},
    };
}

class CharactersOfKey : public testing::TestWithParam<KeyCase>
{
};

TEST_P(CharactersOfKey, AreTheHandlersCharacters)
{
    const KeyCase &c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    // No row is a keypad decimal key, so this separator must not turn up in any result.
    const toolkit::detail::TypedCharacters typed = CharactersOf(event, QStringLiteral(","));
    EXPECT_EQ(typed.characters, c.characters);
    // Holds for the rows that type nothing too: an empty result does not clear the flag.
    EXPECT_TRUE(typed.asInEvent);
}

// ValuesIn copies the rows, so the temporary vector may go. The lambda names each test after its
// row instead of its index.
INSTANTIATE_TEST_SUITE_P(Keys, CharactersOfKey, testing::ValuesIn(KeyCases()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Key_Period or Key_Comma together with KeypadModifier makes the decimal key; its own text is then
// ignored in favour of the separator passed in.
TEST(CharactersOfKeypadDecimal, IsTheLocaleSeparatorWhateverTheLayoutPutsThere)
{
    const QKeyEvent period(QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier,
                           QStringLiteral("."));
    const QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","));
    EXPECT_EQ(CharactersOf(period, QStringLiteral(",")).characters, U",");
    // The event says "." but "," is typed, so the characters are no longer those of the event.
    EXPECT_FALSE(CharactersOf(period, QStringLiteral(",")).asInEvent);
    EXPECT_EQ(CharactersOf(comma, QStringLiteral(".")).characters, U".");
    // A separator outside ASCII is passed on in the same way.
    EXPECT_EQ(CharactersOf(period, QStringLiteral("٫")).characters, U"٫");
    // The main keyboard's full stop is only a full stop.
    const QKeyEvent mainPeriod(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier,
                               QStringLiteral("."));
    EXPECT_EQ(CharactersOf(mainPeriod, QStringLiteral(",")).characters, U".");
}

} // namespace
