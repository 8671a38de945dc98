// SPDX-License-Identifier: MIT
#include "toolkit/AccessibleText.h"

#include <algorithm>

#include "TextBoundaries.h"

namespace toolkit::detail {

namespace {

// The unit as a half-open range. position must lie from 0 to the text's size, which TextAround
// checks before anything gets here.
TextSpan UnitAt(QStringView text, qsizetype position, QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case QAccessible::CharBoundary: {
        if (position >= text.size())
            return {text.size(), text.size()};
        // position may fall inside a grapheme, such as on a combining mark, so the range starts
        // from the grapheme's beginning.
        const qsizetype start = GraphemeStart(text, position);
        return {start, NextGrapheme(text, start)};
    }
    case QAccessible::WordBoundary:
        // Without this the clamp below would give -1 for an empty text.
        if (text.isEmpty())
            return {0, 0};
        return WordAt(text, std::min(position, text.size() - 1));
    default:
        return {0, text.size()};
    }
}

TextSpan UnitAround(QStringView text, qsizetype position, QAccessible::TextBoundaryType boundary,
                    TextRelation relation)
{
    // The neighbours are found from the edges of this unit. In "abc" at 1 the character is 1 to 2,
    // so "before" looks up offset 0 and "after" offset 2. A line covers 0 to 3, which leaves the
    // empty ranges 0 to 0 and 3 to 3.
    const TextSpan at = UnitAt(text, position, boundary);
    switch (relation) {
    case TextRelation::before:
        return at.start > 0 ? UnitAt(text, at.start - 1, boundary) : TextSpan {0, 0};
    case TextRelation::after:
        return at.end < text.size() ? UnitAt(text, at.end, boundary)
                                    : TextSpan {text.size(), text.size()};
    case TextRelation::at:
        break;
    }
    return at;
}

} // namespace

int ResolveOffset(int offset, int length, int caret)
{
    if (offset == -1)
        return length;
    if (offset == -2)
        return caret;
    return offset;
}

QString TextBetween(const QString &text, int startOffset, int endOffset)
{
    // Together these give 0 <= start <= end <= size, which sliced() requires.
    if (startOffset < 0 || endOffset > text.size() || startOffset > endOffset)
        return QString();
    return text.sliced(startOffset, endOffset - startOffset);
}

QString TextAround(const QString &text, int offset, QAccessible::TextBoundaryType boundary,
                   TextRelation relation, int *startOffset, int *endOffset)
{
    // An offset equal to the size is accepted, as the caret can stand there.
    if (offset < 0 || offset > text.size()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    const TextSpan span = UnitAround(text, offset, boundary, relation);
    *startOffset = int(span.start);
    *endOffset = int(span.end);
    return text.sliced(span.start, span.end - span.start);
}

void PlainAttributeRun(int offset, int length, int *startOffset, int *endOffset)
{
    // The end counts as inside, so a caret after the last character still gets the whole run.
    const bool inside = offset >= 0 && offset <= length;
    *startOffset = inside ? 0 : -1;
    *endOffset = inside ? length : -1;
}

} // namespace toolkit::detail
