// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace toolkit::detail {

// Text that an input method is composing at the caret, shown but not yet part of the text.
struct Preedit
{
    qsizetype position = 0; // in the text
    QString text;
    int cursor = 0;                          // in text
    QList<QTextLayout::FormatRange> formats; // positions in text
};

// A stretch of a line of text laid out on its own, with the preedit text when it falls inside.
// Positions are those of the whole text; x is measured from the start of the stretch.
class LineStretch
{
public:
    LineStretch(QStringView text, qsizetype start, qsizetype end, const QFont &font,
                const Preedit *preedit);

    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_end; }
    qreal width() const { return m_line.naturalTextWidth(); }
    qreal ascent() const { return m_line.ascent(); }

    // Where the caret stands when it is at position, inside the preedit text when there is one.
    qreal caretX(qsizetype position) const;
    // The left edge of the character at position.
    qreal x(qsizetype position) const;
    // The caret position nearest to x.
    qsizetype positionAt(qreal x) const;
    // The position of the character that covers x.
    qsizetype characterAt(qreal x) const;

    // Draws the stretch with its left end at origin, [selectionStart, selectionEnd) in
    // selection's colours.
    void draw(QPainter &painter, QPointF origin, qsizetype selectionStart, qsizetype selectionEnd,
              const QTextCharFormat &selection) const;
    void drawCaret(QPainter &painter, QPointF origin, qsizetype position, int width) const;

private:
    int layoutIndex(qsizetype position) const;
    // Where the caret at position stands in the layout: inside the preedit when it is there.
    int caretIndex(qsizetype position) const;
    qsizetype textPosition(int layoutIndex) const;

    qsizetype m_start;
    qsizetype m_end;
    qsizetype m_preeditAt = -1; // in the layout, or -1 when the preedit is not inside
    qsizetype m_preeditLength = 0;
    int m_preeditCursor = 0;
    std::unique_ptr<QTextLayout> m_layout;
    QTextLine m_line;
};

// The part of a line of text that shows in a box of a given width, and how far the box has
// scrolled along the text. Only that part and a little around it is ever laid out, so a text
// of any length costs what shows. The box scrolls as a line edit does: as little as keeps the
// caret in it, and no further left than keeps it full to the end of the text.
class VisibleLine
{
public:
    void setFont(const QFont &font);
    void setWidth(qreal width);
    void setCaretWidth(int width) { m_caretWidth = width; }
    int caretWidth() const { return m_caretWidth; }
    void scrollToStart();

    void scrollToShow(QStringView text, qsizetype cursor, const Preedit *preedit);

    // What shows, laid out; its x = 0 is offset() left of the box.
    LineStretch layOut(QStringView text, const Preedit *preedit) const;
    qreal offset() const { return m_offset; }

private:
    // A stretch from start that is at least width wide, or reaches the end of the text.
    LineStretch stretchFrom(QStringView text, qsizetype start, qreal width,
                            const Preedit *preedit) const;
    // Scrolls so that the caret at position stands at the right edge of the box.
    void showAtRightEdge(QStringView text, qsizetype position, const Preedit *preedit);
    // How far from the left of the box the caret may stand and still show whole.
    qreal caretRoom() const;
    qsizetype charactersFor(qreal width) const;

    QFont m_font;
    qreal m_averageWidth = 8;
    qreal m_width = 0;
    int m_caretWidth = 1;
    qsizetype m_start = 0; // a grapheme boundary: the first character that shows, in part
    qreal m_offset = 0;    // how much of the stretch from m_start is scrolled past
};

} // namespace toolkit::detail
