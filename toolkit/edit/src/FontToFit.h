// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace toolkit::detail {

// font when a line of it is at most height pixels high, else the same font at the largest pixel
// size whose line fits, so that no glyph is cut at the top or bottom of a box of fixed height.
// Never below one pixel.
QFont FontToFit(const QFont &font, int height);

} // namespace toolkit::detail
