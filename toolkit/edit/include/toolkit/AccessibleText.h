// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QString>

namespace toolkit::detail {

// What a screen reader's text queries mean on one line of text. Offsets count UTF-16 units.

// offset as a position of the text: -1 stands for its end and -2 for the caret, as AT-SPI and
// IAccessible2 use them; any other offset is itself, in range or not.
int ResolveOffset(int offset, int length, int caret);

// The text from startOffset to endOffset (both already resolved); empty when that is no range of
// the text.
QString TextBetween(const QString &text, int startOffset, int endOffset);

enum class TextRelation { before, at, after };

// The character, word or line at offset (already resolved), or the one before or after it, with
// its range in startOffset and endOffset. A character is a grapheme, a word a run of the word
// rules of the edit box (a number with its separator is one word); sentences, paragraphs and
// lines are the whole text, which is one line. At the end of the text "at" gives no character
// and the last word; where nothing lies before or after, the range is empty at that end. An
// offset outside the text gives an empty text and -1 in both ends. Never loops, whatever it is
// asked.
QString TextAround(const QString &text, int offset, QAccessible::TextBoundaryType boundary,
                   TextRelation relation, int *startOffset, int *endOffset);

// The run of text attributes that holds offset (already resolved): the whole text, which has
// none of its own. Readers split what they read by these runs, so an empty run hides the text.
// An offset outside the text gives -1 in both ends.
void PlainAttributeRun(int offset, int length, int *startOffset, int *endOffset);

} // namespace toolkit::detail
