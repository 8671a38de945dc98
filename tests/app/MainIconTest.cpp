// SPDX-License-Identifier: MIT
// The window's icon, drawn from the program's own picture, against the PNGs the icon theme gets
// from the same picture: the desktop and the window must show the same icon at every size the
// theme has, and the sizes between them drawn as the large one is, each pixel repeated.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <QImage>

#include "../../app/MainIcon.h"
#include "TestApplication.h"

namespace {

QImage Pixels(const QImage &image)
{
    // Premultiplied, every fully transparent pixel is the same whatever colour it was given.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct ThemeIcon
{
    int size;
    const char *png; // the theme's icon this size is compared with, reduced to it
};

void PrintTo(const ThemeIcon &row, std::ostream *out)
{
    *out << row.size << " px";
}

class MainIcon : public testing::TestWithParam<ThemeIcon>
{
};

TEST_P(MainIcon, IsTheIconThemesPicture)
{
    TestApplication();
    const int size = GetParam().size;
    const QImage shipped(QString::fromUtf8(GetParam().png));
    ASSERT_FALSE(shipped.isNull());
    const QIcon icon = LoadMainIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage expected =
        shipped.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_EQ(Pixels(icon.pixmap(QSize(size, size)).toImage()), Pixels(expected));
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainIcon,
                         testing::Values(ThemeIcon {32, CALC_ICON_32},
                                         ThemeIcon {64, CALC_ICON_256},
                                         ThemeIcon {128, CALC_ICON_256},
                                         ThemeIcon {256, CALC_ICON_256}),
                         [](const auto &row) { return std::to_string(row.param.size) + "px"; });

} // namespace
