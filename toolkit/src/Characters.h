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
// gives decimalSeparator; any other key gives its text, unless Ctrl, Alt or Meta is held or the
// text holds a control character (X11 gives Delete "\x7f" and Ctrl+V "\x16": keys, not text).
TypedCharacters CharactersOf(const QKeyEvent &event, const QString &decimalSeparator);

// The code points of text; an unpaired surrogate stands for itself.
std::u32string CodePoints(const QString &text);

QString FromCodePoints(const std::u32string &characters);

} // namespace toolkit::detail
