// SPDX-License-Identifier: MIT
// With a large application font the window keeps its size and the display draws its text
// smaller rather than cut: a comma that loses its tail reads as a full stop.
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleOptionFrame>

#include "TestApplication.h"
#include "calculator/Unit1.h"
#include "toolkit/Edit.h"

namespace {

// Where the display clips its text: its contents inside the frame.
QRect TextClip(toolkit::Edit &edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.contentsRect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    option.state |= QStyle::State_Sunken;
    return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
}

// The rows of clip that hold ink of the text: pixels much darker than the background.
std::pair<int, int> InkRows(const QImage &image, const QRect &clip)
{
    int top = -1;
    int bottom = -1;
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        for (int x = clip.left(); x <= clip.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

// Every size draws its own way (hinting, rounding, the line's height against the box's): a font
// fitted a pixel too large cuts the comma's tail at some sizes only.
class LargeText : public testing::TestWithParam<int>
{
};

TEST_P(LargeText, TheDisplayShowsTheCommaWholeInAWindowOfTheSameSize)
{
    TestApplication();
    qApp->setStyleSheet(QStringLiteral("QWidget { font-size: %1pt; }").arg(GetParam()));
    {
        TFrmCalc form;
        form.show();
        form.EDisplay()->setText(QStringLiteral("12,5"));
        EXPECT_EQ(form.size(), QSize(186, 174));
        const QImage image = form.EDisplay()->grab().toImage();
        const QRect clip = TextClip(*form.EDisplay());
        const auto [top, bottom] = InkRows(image, clip);
        ASSERT_GE(top, 0) << "no text drawn";
        // Ink on the clip's first or last row is a glyph cut there; the comma's tail is the
        // lowest ink of "12,5".
        EXPECT_GT(top, clip.top());
        EXPECT_LT(bottom, clip.bottom());
    }
    qApp->setStyleSheet(QString());
}

INSTANTIATE_TEST_SUITE_P(Points, LargeText, testing::Values(22, 28, 36, 48),
                         [](const auto &row) { return std::to_string(row.param) + "pt"; });

} // namespace
