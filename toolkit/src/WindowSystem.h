// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace toolkit::detail {

// Whether a program should run through XWayland rather than as a native Wayland client of a
// compositor that offers waylandGlobals (the interface names it announces): only when the
// compositor does not draw window frames itself (no zxdg_decoration_manager_v1, as on GNOME)
// and an X server is there. Otherwise Qt would draw a frame of its own, with a maximise button
// that a fixed-size window does not have and its title cut short; under XWayland the
// compositor frames the window as it frames every other, with the title whole.
bool PrefersXWayland(const std::vector<std::string> &waylandGlobals, bool xServerAvailable);

// Before the QApplication is made: when the user chose no platform (QT_QPA_PLATFORM unset) and
// the program was started under a Wayland compositor that PrefersXWayland says to leave, asks
// Qt for xcb first, with wayland after it should that fail. A -platform argument still wins.
void ChooseWindowSystem();

} // namespace toolkit::detail
