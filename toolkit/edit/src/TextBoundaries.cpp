// SPDX-License-Identifier: MIT
#include "TextBoundaries.h"

#include <algorithm>

#include <QTextBoundaryFinder>

namespace toolkit::detail {

namespace {

using BoundaryType = QTextBoundaryFinder::BoundaryType;

enum class Direction { forward, backward };

// Boundaries this close to a cut made in the text may depend on characters beyond the cut.
constexpr qsizetype kContext = 16;

char32_t CodePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

bool IsRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Characters the rules look through, however many there are, to the characters around them:
// marks, emoji modifiers, joiners and other format characters; and the second half of a
// surrogate pair, which belongs to the first.
bool IsLookedThrough(QStringView text, qsizetype i)
{
    if (text[i].isLowSurrogate())
        return true;
    const char32_t c = CodePointAt(text, i);
    if (c >= 0x1F3FB && c <= 0x1F3FF) // emoji modifiers
        return true;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

// Moves a cut before i back until no boundary further than kContext after it depends on the
// text before it: the rules look back through what IsLookedThrough names to two characters,
// and pair regional indicators from the start of their run.
qsizetype WindowStart(QStringView text, qsizetype i)
{
    for (int pass = 0; pass < 2 && i > 0; ++pass) {
        while (i > 0 && (IsLookedThrough(text, i) || IsRegionalIndicator(CodePointAt(text, i))))
            --i;
        if (i > 0)
            --i;
    }
    return i;
}

// Moves a cut before i forward until no boundary further than kContext before it depends on
// the text after it: the rules look ahead through what IsLookedThrough names to two characters.
qsizetype WindowEnd(QStringView text, qsizetype i)
{
    for (int pass = 0; pass < 2 && i < text.size(); ++pass) {
        while (i < text.size() && IsLookedThrough(text, i))
            ++i;
        if (i < text.size())
            ++i;
    }
    return i;
}

// The first boundary of type beyond position in direction that accept takes, or the end of
// the text in that direction.
template<class Accept>
qsizetype FindBoundary(BoundaryType type, QStringView text, qsizetype position, Direction direction,
                       Accept accept)
{
    const bool forward = direction == Direction::forward;
    for (qsizetype reach = 64;; reach *= 4) {
        const qsizetype begin = WindowStart(text, std::max<qsizetype>(0, position - reach));
        const qsizetype end = WindowEnd(text, std::min(text.size(), position + reach));
        const bool cutBefore = begin > 0;
        const bool cutAfter = end < text.size();
        QTextBoundaryFinder finder(type, text.sliced(begin, end - begin));
        finder.setPosition(position - begin);
        for (;;) {
            const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
            if (found < 0)
                break;
            const qsizetype at = begin + found;
            if ((cutBefore && at < begin + kContext) || (cutAfter && at > end - kContext))
                break;
            if (accept(finder.boundaryReasons()))
                return at;
        }
        if (!cutBefore && !cutAfter)
            return forward ? text.size() : 0;
    }
}

bool AnyBoundary(QTextBoundaryFinder::BoundaryReasons)
{
    return true;
}

bool WordStart(QTextBoundaryFinder::BoundaryReasons reasons)
{
    return reasons.testFlag(QTextBoundaryFinder::StartOfItem);
}

} // namespace

qsizetype NextGrapheme(QStringView text, qsizetype position)
{
    if (position >= text.size())
        return text.size();
    return FindBoundary(QTextBoundaryFinder::Grapheme, text, position, Direction::forward,
                        AnyBoundary);
}

qsizetype PreviousGrapheme(QStringView text, qsizetype position)
{
    if (position <= 0)
        return 0;
    return FindBoundary(QTextBoundaryFinder::Grapheme, text, position, Direction::backward,
                        AnyBoundary);
}

qsizetype GraphemeStart(QStringView text, qsizetype position)
{
    if (position <= 0 || position >= text.size())
        return std::clamp<qsizetype>(position, 0, text.size());
    return PreviousGrapheme(text, NextGrapheme(text, position));
}

qsizetype NextWordStart(QStringView text, qsizetype position)
{
    if (position >= text.size())
        return text.size();
    return FindBoundary(QTextBoundaryFinder::Word, text, position, Direction::forward, WordStart);
}

qsizetype PreviousWordStart(QStringView text, qsizetype position)
{
    if (position <= 0)
        return 0;
    return FindBoundary(QTextBoundaryFinder::Word, text, position, Direction::backward, WordStart);
}

TextSpan WordAt(QStringView text, qsizetype position)
{
    if (text.isEmpty())
        return {0, 0};
    position = std::clamp<qsizetype>(position, 0, text.size() - 1);
    const qsizetype start = FindBoundary(QTextBoundaryFinder::Word, text, position + 1,
                                         Direction::backward, AnyBoundary);
    const qsizetype end =
        FindBoundary(QTextBoundaryFinder::Word, text, start, Direction::forward, AnyBoundary);
    return {start, end};
}

} // namespace toolkit::detail
