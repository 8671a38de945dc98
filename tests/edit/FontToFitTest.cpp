// SPDX-License-Identifier: MIT
// A font too tall for the display's box is drawn at the largest pixel size whose line fits, at
// every size: the line's height does not grow in step with the size, so a guess from one size
// is a pixel off at another.
#include <ostream>
#include <string>

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "FontToFit.h"
#include "TestApplication.h"

namespace {

struct Fitting
{
    int points;
    int boxHeight;
};

void PrintTo(const Fitting &row, std::ostream *out)
{
    *out << row.points << " pt in " << row.boxHeight << " px";
}

class FontToFit : public testing::TestWithParam<Fitting>
{
};

TEST_P(FontToFit, IsTheLargestPixelSizeWhoseLineFitsTheBox)
{
    TestApplication();
    QFont font;
    font.setPointSize(GetParam().points);
    const int box = GetParam().boxHeight;
    const QFont fitted = toolkit::detail::FontToFit(font, box);
    EXPECT_LE(QFontMetrics(fitted).height(), box);
    QFont larger = fitted;
    larger.setPixelSize(QFontInfo(fitted).pixelSize() + 1);
    EXPECT_GT(QFontMetrics(larger).height(), box) << "fitted at " << QFontInfo(fitted).pixelSize();
}

TEST(FontToFitKeeps, AFontWhoseLineFits)
{
    TestApplication();
    QFont font;
    font.setPointSize(9);
    EXPECT_EQ(toolkit::detail::FontToFit(font, 19), font);
}

// 19 pixels: the display's text box.
INSTANTIATE_TEST_SUITE_P(Sizes, FontToFit,
                         testing::Values(Fitting {22, 19}, Fitting {28, 19}, Fitting {36, 19},
                                         Fitting {48, 19}, Fitting {48, 40}),
                         [](const auto &row) {
                             return std::to_string(row.param.points) + "ptIn"
                                 + std::to_string(row.param.boxHeight) + "px";
                         });

} // namespace
