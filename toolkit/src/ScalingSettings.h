// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace toolkit::detail {

// The range of scales a window is drawn at that any screen can use: a quarter of the design
// size to eight times it, as a factor and as the fonts' dots per inch (96 at a factor of 1).
constexpr double minimumScale = 0.25, maximumScale = 8;

// Before the QApplication is made: removes a QT_SCALE_FACTOR or QT_FONT_DPI from the environment
// that is no number, or asks for a scale outside that range (0, -1, nan, 1e9), so that Qt draws
// at the screen's own scale instead of at a size it cannot draw or place. Returns a line for
// each variable removed, saying so.
std::vector<std::string> RefuseOutlandishScaling();

} // namespace toolkit::detail
