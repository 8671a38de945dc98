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
    // The line height grows about in step with the pixel size; start from that guess and step
    // down, since hinting and rounding differ from size to size.
    const int pixels = QFontInfo(font).pixelSize();
    for (int size = std::max(1, pixels * height / natural); size >= 1; --size) {
        fitted.setPixelSize(size);
        if (QFontMetrics(fitted).height() <= height)
            return fitted;
    }
    return fitted;
}

} // namespace toolkit::detail
