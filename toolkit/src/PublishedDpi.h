// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::detail {

// The Xft/DPI integer in the _XSETTINGS_SETTINGS property an XSETTINGS manager publishes, in
// 1024ths of a dot per inch; nothing when the settings hold none or are cut short.
std::optional<std::int32_t> XSettingsXftDpi(std::string_view settings);

// The text after "Xft.dpi:\t" on a line of the X resources (the root window's RESOURCE_MANAGER),
// where there is such a line.
std::optional<std::string> ResourcesXftDpi(std::string_view resources);

// What the X server holds that Qt's X11 platform takes the dots per inch from, at start and,
// for the XSETTINGS manager's, whenever it changes.
struct PublishedDpi
{
    bool xsettingsManager = false;               // someone owns _XSETTINGS_S<screen>
    std::optional<std::int32_t> xsettingsXftDpi; // its Xft/DPI, in 1024ths
    std::optional<std::string> resourcesXftDpi;  // Xft.dpi in RESOURCE_MANAGER
};

// The dots per inch to hold Qt to (as QT_FONT_DPI), and a line for a value refused.
struct DpiChoice
{
    std::optional<int> fontDpi;
    std::optional<std::string> refused;
};

// The value Qt would take, in its order (the XSETTINGS manager's Xft/DPI over the resources'
// Xft.dpi), when it asks for 24 to 768 dpi (a quarter to eight times the design scale); else
// 96, the design scale, with a line. Nothing where neither is published and no manager runs.
// Held even when nobody publishes one: a manager's later change would scale only some windows.
DpiChoice ChooseFontDpi(const PublishedDpi &published);

// The line for an XSETTINGS manager's Xft/DPI outside that range; nothing for one inside.
std::optional<std::string> RefusedXSettingsDpi(std::int32_t xftDpi);

// Before the QApplication is made, where Qt will run on the X server of DISPLAY and the user set
// no QT_FONT_DPI: reads what is published there and sets QT_FONT_DPI as ChooseFontDpi says, so
// that a value no screen can use (0, negative, a million dpi) never reaches Qt. Returns the line
// for a value refused.
std::optional<std::string> HoldPublishedDpi();

// Once the QApplication is made, on X11 with QT_FONT_DPI set: a line on standard error each time
// the XSETTINGS manager that Qt watches publishes an Xft/DPI outside the range (which Qt, held by
// QT_FONT_DPI, does not follow).
void ReportRefusedDpiChanges();

} // namespace toolkit::detail
