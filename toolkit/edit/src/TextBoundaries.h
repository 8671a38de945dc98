// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

namespace toolkit::detail {

// Grapheme and word boundaries near a position of a text that may be very long. Each looks at a
// window of the text around the position, which grows until it holds the answer, so the cost
// follows the distance to the boundary rather than the length of the text.

// The first grapheme boundary after position, or the end of the text.
qsizetype NextGrapheme(QStringView text, qsizetype position);
// The last grapheme boundary before position, or 0.
qsizetype PreviousGrapheme(QStringView text, qsizetype position);
// position when it is a grapheme boundary, else the start of the grapheme that holds it.
qsizetype GraphemeStart(QStringView text, qsizetype position);

// The start of the first word after position, or the end of the text.
qsizetype NextWordStart(QStringView text, qsizetype position);
// The start of the last word before position, or 0.
qsizetype PreviousWordStart(QStringView text, qsizetype position);

struct TextSpan
{
    qsizetype start;
    qsizetype end;
};
// The word (or run of spaces or punctuation) that holds the character at position.
TextSpan WordAt(QStringView text, qsizetype position);

} // namespace toolkit::detail
