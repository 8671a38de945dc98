// SPDX-License-Identifier: MIT
#include "TextBoundaries.h"

#include <algorithm>

#include <QTextBoundaryFinder>

namespace toolkit::detail {

namespace {

using BoundaryType = QTextBoundaryFinder::BoundaryType;

// Finds grapheme and word boundaries around a position without analysing the whole text. The
// public functions settle the ends of the text themselves and hand the rest to FindBoundary, which
// analyses a window around the position and widens it until a boundary far enough from the cuts
// turns up. An accept function decides which boundaries count: all of them, or just those where a
// word begins.
enum class Direction { forward, backward };

// Boundaries this close to a cut made in the text may depend on characters beyond the cut.
constexpr qsizetype kContext = 16;

// The first boundary of type beyond position in direction that accept takes, or the end of
// the text in that direction.
template<class Accept>
qsizetype FindBoundary(BoundaryType type, QStringView text, qsizetype position, Direction direction,
                       Accept accept)
{
    const bool forward = direction == Direction::forward;
    // The window reaches 64, then 256, then 1024 units to each side, so that a near boundary costs
    // little in a long text. The loop ends at the latest when the window covers the whole text.
    for (qsizetype reach = 64;; reach *= 4) {
        const qsizetype begin = std::max<qsizetype>(0, position - reach);
        const qsizetype end = std::min(text.size(), position + reach);
        const bool cutBefore = begin > 0;
        const bool cutAfter = end < text.size();
        QTextBoundaryFinder finder(type, text.sliced(begin, end - begin));
        finder.setPosition(position - begin);
        for (;;) {
            const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
            if (found < 0)
                break;
            const qsizetype at = begin + found;
            // With position 1000 and reach 64 in a long text, the window is 936 to 1064: a
            // boundary past 1048 is not relied on, and the search starts again from position with
            // reach 256.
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
    // One step forward and one back stays at position when it is a boundary already: in "abc", 1
    // goes to 2 and back to 1.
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
    // A position at the end counts as the last unit, which also keeps position + 1 below within
    // the text.
    position = std::clamp<qsizetype>(position, 0, text.size() - 1);
    // Starting one unit later lets a boundary at position itself be found: in "ab cd", position 3
    // gives start 3 and end 5.
    const qsizetype start = FindBoundary(QTextBoundaryFinder::Word, text, position + 1,
                                         Direction::backward, AnyBoundary);
    const qsizetype end =
        FindBoundary(QTextBoundaryFinder::Word, text, start, Direction::forward, AnyBoundary);
    return {start, end};
}

} // namespace toolkit::detail
