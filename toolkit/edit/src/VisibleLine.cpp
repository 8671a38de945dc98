// SPDX-License-Identifier: MIT
#include "VisibleLine.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include "TextBoundaries.h"

namespace toolkit::detail {

namespace {

// The marks, embeddings, overrides and isolates that set a direction (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069).
bool IsDirectionControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E)
        || (u >= 0x2066 && u <= 0x2069);
}

// Control characters and separators would show as boxes, and direction controls would draw the
// text in another order than it is read; they show as spaces, one for one.
QString ShownText(QStringView text)
{
    QString shown = text.toString();
    // One space for one QChar keeps the length, so indices match those of the text; with line
    // separators gone, the layout also stays on one line.
    for (QChar &c : shown) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == QChar::ObjectReplacementCharacter || IsDirectionControl(c))
            c = QLatin1Char(' ');
    }
    return shown;
}

} // namespace

LineStretch::LineStretch(QStringView text, qsizetype start, qsizetype end, const QFont &font,
                         const Preedit *preedit)
    : m_start(start), m_end(end)
{
    QString shown = ShownText(text.sliced(start, end - start));
    QList<QTextLayout::FormatRange> formats;
    // Both ends count as inside, so a preedit at the very end of the text shows too. Its format
    // ranges count from its own start and are moved to where it is inserted.
    if (preedit && !preedit->text.isEmpty() && preedit->position >= start
        && preedit->position <= end) {
        m_preeditAt = preedit->position - start;
        m_preeditLength = preedit->text.size();
        m_preeditCursor = preedit->cursor;
        shown.insert(m_preeditAt, preedit->text);
        for (QTextLayout::FormatRange range : preedit->formats) {
            range.start += int(m_preeditAt);
            formats.append(range);
        }
    }
    // The layout is on the heap because m_line refers to it and must stay valid when the stretch
    // is moved.
    m_layout = std::make_unique<QTextLayout>(shown, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    // Trailing spaces count in the width, so the width tests in VisibleLine see them.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout->setTextOption(option);
    m_layout->setFormats(formats);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    m_line = m_layout->createLine();
    m_layout->endLayout();
}

int LineStretch::layoutIndex(qsizetype position) const
{
    // A position outside the stretch is clamped to its nearer end. With m_start 10 and a preedit
    // of three characters at 12, position 12 gives 2 and 13 gives 3 + 3 = 6.
    qsizetype index = std::clamp<qsizetype>(position, m_start, m_end) - m_start;
    if (m_preeditAt >= 0 && index > m_preeditAt)
        index += m_preeditLength;
    return int(index);
}

qsizetype LineStretch::textPosition(int layoutIndex) const
{
    qsizetype index = layoutIndex;
    // An index inside the preedit maps to the text position where the preedit stands: in the
    // example of layoutIndex, 3, 4 and 5 all give 12, and 6 gives 13.
    if (m_preeditAt >= 0 && index > m_preeditAt)
        index = index < m_preeditAt + m_preeditLength ? m_preeditAt : index - m_preeditLength;
    return m_start + index;
}

int LineStretch::caretIndex(qsizetype position) const
{
    const int index = layoutIndex(position);
    return m_preeditAt >= 0 && index == m_preeditAt ? index + m_preeditCursor : index;
}

qreal LineStretch::caretX(qsizetype position) const
{
    return m_line.cursorToX(caretIndex(position));
}

qreal LineStretch::x(qsizetype position) const
{
    return m_line.cursorToX(layoutIndex(position));
}

qsizetype LineStretch::positionAt(qreal x) const
{
    return textPosition(m_line.xToCursor(x, QTextLine::CursorBetweenCharacters));
}

qsizetype LineStretch::characterAt(qreal x) const
{
    return textPosition(m_line.xToCursor(x, QTextLine::CursorOnCharacter));
}

void LineStretch::draw(QPainter &painter, QPointF origin, qsizetype selectionStart,
                       qsizetype selectionEnd, const QTextCharFormat &selection) const
{
    QList<QTextLayout::FormatRange> selections;
    const int from = layoutIndex(selectionStart);
    const int to = layoutIndex(selectionEnd);
    if (selectionStart < m_end && selectionEnd > m_start && from < to)
        selections.append({from, to - from, selection});
    m_layout->draw(&painter, origin, selections);
}

void LineStretch::drawCaret(QPainter &painter, QPointF origin, qsizetype position, int width) const
{
    m_layout->drawCursor(&painter, origin, caretIndex(position), width);
}

void VisibleLine::setFont(const QFont &font)
{
    m_font = font;
    // At least 1, since charactersFor divides by it.
    m_averageWidth = std::max<qreal>(1, QFontMetricsF(font).averageCharWidth());
}

void VisibleLine::setWidth(qreal width)
{
    m_width = std::max<qreal>(0, width);
}

void VisibleLine::scrollToStart()
{
    m_start = 0;
    m_offset = 0;
}

qreal VisibleLine::caretRoom() const
{
    return std::max<qreal>(0, m_width - m_caretWidth);
}

qsizetype VisibleLine::charactersFor(qreal width) const
{
    // Twice what the average character needs, so that one layout nearly always does.
    return qsizetype(width / m_averageWidth * 2) + 8;
}

LineStretch VisibleLine::stretchFrom(QStringView text, qsizetype start, qreal width,
                                     const Preedit *preedit) const
{
    // To fill 80 pixels at 8 a character, the tries are 28, 112 and 448 characters, until the
    // stretch is wide enough or the text ends.
    for (qsizetype count = charactersFor(width);; count *= 4) {
        qsizetype end =
            text.size() - start <= count ? text.size() : GraphemeStart(text, start + count);
        // A grapheme longer than count makes GraphemeStart fall back to start; taking it whole
        // keeps the stretch from being empty.
        if (end <= start)
            end = NextGrapheme(text, start);
        LineStretch stretch(text, start, end, m_font, preedit);
        if (end == text.size() || stretch.width() >= width)
            return stretch;
    }
}

LineStretch VisibleLine::layOut(QStringView text, const Preedit *preedit) const
{
    // The first m_offset pixels lie left of the box, so they add to the width to fill. The text
    // may have become shorter since m_start was set, hence the min.
    return stretchFrom(text, std::min(m_start, text.size()), m_offset + m_width, preedit);
}

void VisibleLine::scrollToShow(QStringView text, qsizetype cursor, const Preedit *preedit)
{
    const qreal room = caretRoom();
    // An edit may have left m_start inside a grapheme or past the end. When it has to move, the
    // offset measured from it no longer holds.
    const qsizetype start = GraphemeStart(text, std::min(m_start, text.size()));
    if (start != m_start)
        m_offset = 0;
    m_start = start;
    if (cursor < m_start) {
        m_start = GraphemeStart(text, cursor);
        m_offset = 0;
    }
    const LineStretch shown = layOut(text, preedit);
    // The test against end comes first: caretX clamps a position beyond the stretch to its end,
    // which could seem to fit.
    if (cursor > shown.end() || shown.caretX(cursor) - m_offset > room) {
        showAtRightEdge(text, cursor, preedit);
        return;
    }
    m_offset = std::min(m_offset, shown.caretX(cursor));
    const bool scrolled = m_start > 0 || m_offset > 0;
    // After a deletion the text may end short of the right edge: with room for 99 pixels and only
    // 60 left to show, it is moved right to close the gap.
    if (scrolled && shown.end() == text.size() && shown.width() - m_offset < room)
        showAtRightEdge(text, text.size(), preedit);
}

void VisibleLine::showAtRightEdge(QStringView text, qsizetype position, const Preedit *preedit)
{
    const qreal room = caretRoom();
    for (qsizetype count = charactersFor(room);; count *= 4) {
        // The stretch ends at position and reaches back by count, which grows while the stretch is
        // narrower than the room and text remains before it.
        const qsizetype begin = position <= count ? 0 : GraphemeStart(text, position - count);
        const LineStretch stretch(text, begin, position, m_font, preedit);
        const qreal caret = stretch.caretX(position);
        if (caret < room && begin > 0)
            continue;
        const qreal left = caret - room;
        if (left <= 0) {
            scrollToStart();
            return;
        }
        // With the caret at 250 and room for 99, left is 151; if the character there starts at
        // 148, it becomes m_start and the offset is 3.
        m_start = GraphemeStart(text, stretch.characterAt(left));
        m_offset = std::max<qreal>(0, left - stretch.x(m_start));
        return;
    }
}

} // namespace toolkit::detail
