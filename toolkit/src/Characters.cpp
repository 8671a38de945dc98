// SPDX-License-Identifier: MIT
#include "Characters.h"

#include <QKeyEvent>

namespace toolkit::detail {

namespace {

// Shift and the keypad modifier are left out: keys held with them still type text.
constexpr Qt::KeyboardModifiers commandModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Covers 0 to 0x1F, 0x7F and 0x80 to 0x9F; Ctrl+V's 0x16 is one, a space (0x20) and U+00A0 are
// not.
bool IsControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The keysyms of the keypad's decimal key (XKB_KEY_KP_Decimal, XKB_KEY_KP_Separator). Qt on
// Wayland, up to 6.4 at least, reports keypad keys without Qt::KeypadModifier; the keysym, which
// both X11 and Wayland give as the native virtual key, still tells.
constexpr quint32 keypadDecimalKeysym = 0xFFAE;
constexpr quint32 keypadSeparatorKeysym = 0xFFAC;

bool IsKeypadDecimal(const QKeyEvent &event)
{
    const bool keypadKey = (event.modifiers() & Qt::KeypadModifier)
        && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
    return keypadKey || event.nativeVirtualKey() == keypadDecimalKeysym
        || event.nativeVirtualKey() == keypadSeparatorKeysym;
}

// 0 means that the key has no fixed character, so CharactersOf goes on to its other cases.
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
        // A surrogate pair becomes one code point and the extra step skips its second half: D83D
        // DE00 gives the single U+1F600.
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
    // Tested before everything else, so that Ctrl+Enter or Alt+Backspace gives no character at
    // all, not 13 or 8.
    if (event.modifiers() & commandModifiers)
        return {};
    // Must come before the text is read: the text of these keys is a control character, which the
    // loop below would reject.
    if (const Char c = ControlKeyCharacter(event.key()))
        return {std::u32string(1, c), true};
    // Marked as differing from the event even if the texts happen to agree, so Form::routeKey
    // sends the separator in an event of its own.
    if (IsKeypadDecimal(event))
        return {CodePoints(decimalSeparator), false};
    const std::u32string text = CodePoints(event.text());
    // One control character discards the whole text, not just itself.
    for (const char32_t c : text) {
        if (IsControlCharacter(c))
            return {};
    }
    std::u32string characters = AsciiCounterparts(text);
    // Compared before the return moves characters away.
    const bool asInEvent = characters == text;
    return {std::move(characters), asInEvent};
}

Char AsciiCounterpart(Char c)
{
    // U+FF01 to U+FF5E are the full-width forms of "!" to "~", U+3000 that of the space.
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFEE0;
    if (c == 0x3000)
        return U' ';
    // ASCII digits skip the lookup and are returned unchanged below. U+0967 has the digit value 1
    // and becomes U'0' + 1, "1".
    if (c >= 0x80 && QChar::category(c) == QChar::Number_DecimalDigit) {
        const int value = QChar::digitValue(c);
        if (value >= 0 && value <= 9)
            return U'0' + static_cast<Char>(value);
    }
    return c;
}

std::u32string AsciiCounterparts(const std::u32string &characters)
{
    std::u32string result = characters;
    for (Char &c : result)
        c = AsciiCounterpart(c);
    return result;
}

} // namespace toolkit::detail
