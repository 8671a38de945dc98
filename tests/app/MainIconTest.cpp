// SPDX-License-Identifier: MIT
// The window's icon, drawn from the program's own picture, against the PNG the icon theme gets
// from the same picture: the desktop and the window must show the same icon.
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

TEST(MainIcon, IsTheIconThemesPicture)
{
    TestApplication();
    const QImage shipped(QStringLiteral(CALC_ICON_32));
    ASSERT_FALSE(shipped.isNull());
    const QIcon icon = LoadMainIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(Pixels(icon.pixmap(shipped.size()).toImage()), Pixels(shipped));
}

} // namespace
