// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <QString>

#include "toolkit/Keys.h"

class QKeyEvent;

namespace toolkit::detail {

struct TypedCharacters
{
    std::u32string characters; // empty: the key types no character
    bool asInEvent = true;     // false when they differ from the event's own text
};

// The characters a key types, as the key handlers see them: Return and keypad Enter give 13,
// Backspace 8, Escape 27, Tab 9 (none of them with Ctrl, Alt or Meta); the keypad's decimal key
// (by its key and the keypad modifier, or by its keysym) gives decimalSeparator; any other key
// gives its text with each character's ASCII counterpart (AsciiCounterpart), unless Ctrl, Alt or
// Meta is held or the text holds a control character (X11 gives Delete "\x7f" and Ctrl+V "\x16":
// keys, not text).
TypedCharacters CharactersOf(const QKeyEvent &event, const QString &decimalSeparator);

// What the handlers see for a typed or committed character: a full-width form (U+FF01 to U+FF5E,
// U+3000) as the ASCII character it is a form of, "＋" as "+"; a decimal digit of any script
// (Unicode category Nd) as the ASCII digit of its value, "१" and "١" as "1"; any other as it is.
Char AsciiCounterpart(Char c);
std::u32string AsciiCounterparts(const std::u32string &characters);

// The code points of text; an unpaired surrogate stands for itself.
std::u32string CodePoints(const QString &text);

QString FromCodePoints(const std::u32string &characters);

} // namespace toolkit::detail
