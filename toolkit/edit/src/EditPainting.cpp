// SPDX-License-Identifier: MIT
#include "toolkit/Edit.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

#include "FontToFit.h"
#include "LineEditor.h"
#include "VisibleLine.h"

namespace toolkit {

namespace {

// Room between the frame and the text, as line edits leave it.
constexpr int kHorizontalMargin = 2;
// Measures, lays out and paints the box, and blinks its caret. updateGeometryOfText() gives the
// VisibleLine its font, caret width and width whenever size, font or style changes; painting then
// uses that state. textBox() and textOrigin() fix where the line stands, and mouse and input
// method code use them too, so a change to them moves clicks and glyphs together.
constexpr int kVerticalMargin = 1;

} // namespace

void Edit::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    // initFrom() fills in rect and state from the widget, so these changes have to follow it.
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

QRect Edit::textBox() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.marginsRemoved(QMargins(kHorizontalMargin, 0, kHorizontalMargin, 0));
}

QPointF Edit::textOrigin() const
{
    const QRect box = textBox();
    // Scrolling moves the origin left by the offset. The added 1 puts an odd spare pixel above the
    // line: a box of 20 and a line of 15 leave 3 above and 2 below.
    return QPointF(box.left() - m_line->offset(),
                   box.top() + (box.height() - lineHeight() + 1) / 2);
}

int Edit::lineHeight() const
{
    // Measures the fitted font the line is drawn in, which can be smaller than the widget's own.
    return QFontMetrics(m_line->font()).height();
}

void Edit::updateGeometryOfText()
{
    // The box keeps its height whatever the font: a font too tall for it is drawn smaller, so
    // that large text shows every glyph whole.
    m_line->setFont(detail::FontToFit(font(), textBox().height()));
    m_line->setCaretWidth(style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    m_line->setWidth(textBox().width());
    // Runs after font, caret width and width are set, since what has to scroll depends on them.
    m_line->scrollToShow(m_editor->text(), m_editor->cursor(), m_preedit.get());
    update();
}

QSize Edit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    // Room for 17 letters x and a line at least 14 high: an x of 7 and a font height of 12 give
    // 123 by 16 before the style adds its frame.
    const QSize text(metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * kHorizontalMargin,
                     std::max(metrics.height(), 14) + 2 * kVerticalMargin);
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize Edit::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const QSize text(metrics.maxWidth() + 2 * kHorizontalMargin,
                     metrics.height() + 2 * kVerticalMargin);
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

void Edit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    // Set only after the panel is drawn, so that scrolled text cannot paint over the frame.
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this));
    const detail::LineStretch shown = m_line->layOut(m_editor->text(), m_preedit.get());
    const QPointF origin = textOrigin();
    QTextCharFormat selection;
    selection.setBackground(panel.palette.brush(QPalette::Highlight));
    selection.setForeground(panel.palette.brush(QPalette::HighlightedText));
    painter.setPen(panel.palette.color(QPalette::Text));
    shown.draw(painter, origin, m_editor->selectionStart(), m_editor->selectionEnd(), selection);
    if (m_caretShown && !m_editor->hasSelection())
        shown.drawCaret(painter, origin, m_editor->cursor(), m_line->caretWidth());
}

void Edit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateGeometryOfText();
}

void Edit::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        updateGeometryOfText();
        // The size hints depend on font and style, so the layout has to ask for them again.
        updateGeometry();
        break;
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void Edit::restartBlinking()
{
    m_blink.stop();
    // Shown at once with the focus, so the caret stays visible while it is being moved.
    m_caretShown = hasFocus();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers a whole cycle: 1000 toggles the caret every 500 ms. Below 2 no timer
    // runs and the caret stays steady.
    if (m_caretShown && flashTime >= 2)
        m_blink.start(flashTime / 2, this);
}

void Edit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_blink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    update();
}

} // namespace toolkit
