// SPDX-License-Identifier: MIT
#include "RandomActions.h"

#include <array>
#include <string_view>

namespace calcsoak {

namespace {

using namespace std::string_view_literals;

// Generates random calculator actions, one for each call of next(). A weighted roll chooses
// between clicks, single typed characters, named keys and pastes, and nextText() fills a paste
// with a number, a long run of digits, nothing or a scramble. Every draw goes through below() to
// the one generator m_random, so adding, removing or reordering a draw changes the actions that
// follow for a given seed.
const std::array<const char16_t *, 16> captions = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7",
                                                   u"8", u"9", u"+", u"-", u"*", u"/", u"=", u"C"};

// Characters a key types: digits, the separators, operators, blanks, letters of several
// scripts, markup, and characters that take two UTF-16 units.
constexpr std::u32string_view typed = U"0123456789,.+-*/eE \u00a0abcxyzçé<>&'\"\\"
                                      U"\u0661\u066b\uff11\uff0c\u00b2\u2028\U0001F600\U0001D7CF"sv;

// What a paste may hold besides: control characters, NUL among them.
constexpr std::u32string_view control = U"\0\t\n\r\x01\x08\x1b\x1f\x7f"sv;

} // namespace

RandomActions::RandomActions(std::uint64_t seed) : m_random(seed) { }

std::uint64_t RandomActions::below(std::uint64_t bound)
{
    // The result runs from 0 to bound - 1; bound must not be 0.
    return m_random() % bound;
}

bool RandomActions::chance(unsigned percent)
{
    return below(100) < percent;
}

calcscript::Action RandomActions::next()
{
    // The thresholds are cumulative: 62% button clicks, 3% display clicks, 15% typing, 13% keys
    // and 7% pastes. A roll of 64, for example, clicks the display.
    const std::uint64_t roll = below(100);
    if (roll < 62) // a button; the digits are ten of the sixteen
        return calcscript::Click {QString::fromUtf16(captions[below(captions.size())])};
    if (roll < 65)
        return calcscript::Click {QStringLiteral("display")};
    if (roll < 80) {
        // One character an action, because ActionCheck passes the whole text to the oracle as a
        // single key. It may still be two UTF-16 units long.
        const char32_t c = typed[below(typed.size())];
        return calcscript::Type {QString::fromUcs4(&c, 1)};
    }
    if (roll < 93) {
        // Enter and Backspace are listed twice, which gives each two chances in seven.
        constexpr std::array keys = {calcscript::KeyName::enter,     calcscript::KeyName::enter,
                                     calcscript::KeyName::escape,    calcscript::KeyName::backspace,
                                     calcscript::KeyName::backspace, calcscript::KeyName::tab,
                                     calcscript::KeyName::space};
        return calcscript::Press {keys[below(keys.size())]};
    }
    return calcscript::Paste {nextText()};
}

QString RandomActions::nextText()
{
    // Cumulative again: 45% plain numbers, 15% numbers amid blanks, 2% long digit runs, 3% empty
    // and 35% scrambles.
    const std::uint64_t roll = below(100);
    if (roll < 45)
        return number();
    if (roll < 60)
        return QStringLiteral(" \t").left(int(below(3))) + number()
            + QStringLiteral("\r\n ").left(int(below(4)));
    // Gives 500 to 4999 digits. The heap bound in Memory.cpp counts on texts of at most 5000
    // characters, so raise the two together.
    if (roll < 62) // long enough to overflow the format, or to be all zeros
        return digits(int(500 + below(4500)));
    if (roll < 65)
        return QString();
    return scramble();
}

QString RandomActions::digits(int count)
{
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + char16_t(below(10)));
    return text;
}

QString RandomActions::number()
{
    QString text;
    if (chance(20))
        text += chance(50) ? u'-' : u'+';
    // Usually 0 to 7 digits, and up to 29 one time in ten. Each part may come out empty, so
    // results such as "-,5", a lone "e" or an empty string are possible.
    text += digits(int(below(chance(10) ? 30 : 8)));
    if (chance(40)) {
        text += chance(80) ? u',' : u'.';
        text += digits(int(below(chance(10) ? 30 : 6)));
    }
    if (chance(10)) {
        text += chance(50) ? u'e' : u'E';
        if (chance(50))
            text += chance(50) ? u'-' : u'+';
        text += digits(int(below(4)));
    }
    return text;
}

QString RandomActions::scramble()
{
    std::u32string text;
    const std::uint64_t length = below(24);
    for (std::uint64_t i = 0; i < length; ++i)
        text += chance(80) ? typed[below(typed.size())] : control[below(control.size())];
    // The explicit size keeps text after an embedded NUL, which control can supply; without it the
    // conversion would stop there.
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

} // namespace calcsoak
