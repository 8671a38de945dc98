// SPDX-License-Identifier: MIT
#include "Characters.h"

#include <QKeyEvent>

namespace toolkit::detail {

namespace {

// Turns a key event into the code points that the key handlers see, and converts between QString's
// UTF-16 and UTF-32 for that purpose. An empty result means that the key types nothing.
constexpr Qt::KeyboardModifiers commandModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsControlCharacter(char32_t c)
{
    // Covers the ranges 0x00-0x1F and 0x7F-0x9F, so Delete's "\x7f" counts.
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

Char ControlKeyCharacter(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    default:
        return 0;
    }
}

} // namespace

std::u32string CodePoints(const QString &text)
{
    std::u32string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        // A pair such as D83D DE00 becomes the single code point 0x1F600, and the extra increment
        // skips its low half.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.push_back(QChar::surrogateToUcs4(unit, text.at(i + 1)));
            ++i;
        } else {
            result.push_back(unit.unicode());
        }
    }
    return result;
}

QString FromCodePoints(const std::u32string &characters)
{
    return QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size()));
}

TypedCharacters CharactersOf(const QKeyEvent &event, const QString &decimalSeparator)
{
    if (event.modifiers() & commandModifiers)
        return {};
    // Must come before the text check below, which would discard Return because its text is itself
    // a control character.
    if (const Char c = ControlKeyCharacter(event.key()))
        return {std::u32string(1, c), true};
    const bool keypadDecimal = (event.modifiers() & Qt::KeypadModifier)
        && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
    // Marked as differing from the event, so the caller sends a new event even if no handler
    // changes anything.
    if (keypadDecimal)
        return {CodePoints(decimalSeparator), false};
    std::u32string characters = CodePoints(event.text());
    for (const char32_t c : characters) {
        if (IsControlCharacter(c))
            return {};
    }
    return {std::move(characters), true};
}

} // namespace toolkit::detail
