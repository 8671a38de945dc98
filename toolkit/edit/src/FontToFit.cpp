// SPDX-License-Identifier: MIT
#include "FontToFit.h"

#include <algorithm>

#include <QFontInfo>
#include <QFontMetrics>

namespace toolkit::detail {

QFont FontToFit(const QFont &font, int height)
{
    const int natural = QFontMetrics(font).height();
    if (natural <= height)
        return font;
    QFont fitted = font;
    const auto fits = [&](int size) {
        fitted.setPixelSize(size);
        return QFontMetrics(fitted).height() <= height;
    };
    // The line height grows about in step with the pixel size; start from that guess and step
    // down or up, since hinting and rounding differ from size to size.
    const int pixels = QFontInfo(font).pixelSize();
    int size = std::max(1, pixels * height / natural);
    while (size > 1 && !fits(size))
        --size;
    while (size + 1 < pixels && fits(size + 1))
        ++size;
    fitted.setPixelSize(size);
    return fitted;
}

} // namespace toolkit::detail
