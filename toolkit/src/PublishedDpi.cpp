// SPDX-License-Identifier: MIT
#include "PublishedDpi.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include "ScalingSettings.h"
#include "StartupEnvironment.h"
#include "XcbReplies.h"

namespace toolkit::detail {

namespace {

// Picks the font DPI Qt starts with from what the X server publishes, and holds it in QT_FONT_DPI.
// HoldPublishedDpi reads the XSETTINGS and X resource values over a short-lived connection of its
// own, ChooseFontDpi turns them into a number and perhaps a refusal text, and the number goes into
// the environment. That must happen before the QGuiApplication is created, or Qt will not see it.
// ReportRefusedDpiChanges comes after, since it needs the application and its X connection to
// watch for later values out of range.
constexpr int designDpi = 96;
constexpr int minimumDpi = int(minimumScale * designDpi),
              maximumDpi = int(maximumScale * designDpi);

std::string OutsideRange()
{
    return ": it is no number from " + std::to_string(minimumDpi) + " to "
        + std::to_string(maximumDpi);
}

// Reads the XSETTINGS layout: a byte order, a serial, a count, then each setting as a type, its
// name and the serial of its last change, then its value; every part padded to 4 bytes.
class SettingsReader
{
public:
    explicit SettingsReader(std::string_view bytes) : m_bytes(bytes) { }

    // The other accessors check no bounds, so each read must be covered by a call to this first.
    // The sum is 64-bit, so 32-bit lengths taken from the data cannot wrap it.
    bool has(std::uint64_t count) const { return m_at + count <= m_bytes.size(); }
    std::uint8_t byte(std::uint64_t offset) const
    {
        return static_cast<std::uint8_t>(m_bytes[m_at + offset]);
    }
    std::uint32_t card(std::uint64_t offset, int size) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            // With size 4 the shifts run 24, 16, 8, 0 when the most significant byte comes first,
            // else 0, 8, 16, 24. Bytes 00 01 80 00 in the first order give 98304, which is 96 *
            // 1024.
            const int shift = 8 * (m_mostSignificantFirst ? size - 1 - i : i);
            value |= std::uint32_t(byte(offset + std::uint64_t(i))) << shift;
        }
        return value;
    }
    std::string_view text(std::uint64_t offset, std::uint64_t length) const
    {
        return m_bytes.substr(m_at + offset, length);
    }
    void skip(std::uint64_t count) { m_at += count; }
    void setMostSignificantFirst(bool first) { m_mostSignificantFirst = first; }

private:
    std::string_view m_bytes;
    std::uint64_t m_at = 0;
    bool m_mostSignificantFirst = false;
};

std::uint64_t Padded(std::uint64_t length)
{
    // 7 becomes 8, while 8 and 0 stay as they are.
    return (length + 3) / 4 * 4;
}

// The whole of text as a number written with a full stop, whatever the locale, or nothing.
std::optional<double> Number(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "96dpi" parses but leaves end
    // short and is refused; empty text is an error.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool Usable(double dpi)
{
    return dpi >= minimumDpi && dpi <= maximumDpi; // false for nan too
}

// Whether Qt will run on X11 rather than as a Wayland client, as far as the environment says.
bool QtRunsOnX11()
{
    if (!IsSet("DISPLAY"))
        return false;
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    // Only the start is compared, so "xcb;wayland" counts as X11 and "wayland;xcb" does not.
    if (platform && *platform)
        return std::strncmp(platform, "xcb", 3) == 0;
    return !IsSet("WAYLAND_DISPLAY");
}

// Managers publish a few kilobytes; more is read no further.
constexpr std::uint32_t maxPropertyWords = 256 * 1024;

std::optional<std::string> Property(xcb_connection_t *connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, maxPropertyWords),
        nullptr));
    // When the property has another type, the server answers with that type and no bytes. In
    // format 8 this yields an empty string, in which both parsers find nothing.
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8)
        return std::nullopt;
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       std::size_t(xcb_get_property_value_length(reply.get())));
}

struct XSettingsManager
{
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_atom_t settings = XCB_ATOM_NONE;
};

// The owner of the XSETTINGS selection of the screen DISPLAY names, as Qt finds it.
XSettingsManager FindXSettingsManager(xcb_connection_t *connection, int screen)
{
    // The selection is per screen: _XSETTINGS_S0 for screen 0.
    const xcb_atom_t selection = Atom(connection, "_XSETTINGS_S" + std::to_string(screen));
    const auto owner = Owned(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {};
    return {owner->owner, Atom(connection, "_XSETTINGS_SETTINGS")};
}

std::optional<std::int32_t> ManagersXftDpi(xcb_connection_t *connection,
                                           const XSettingsManager &manager)
{
    // The same atom names the property and its type.
    const auto settings = Property(connection, manager.window, manager.settings, manager.settings);
    return settings ? XSettingsXftDpi(*settings) : std::nullopt;
}

PublishedDpi ReadPublishedDpi(xcb_connection_t *connection, int screenNumber)
{
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the root of the numbered screen; rem reaches 0 if there are fewer screens, and
    // nothing is published then.
    for (int i = 0; i < screenNumber && roots.rem; ++i)
        xcb_screen_next(&roots);
    if (!roots.rem)
        return {};
    PublishedDpi published;
    const XSettingsManager manager = FindXSettingsManager(connection, screenNumber);
    if (manager.window != XCB_WINDOW_NONE) {
        // Kept apart from the value, because a manager that publishes no Xft/DPI still affects
        // ChooseFontDpi.
        published.xsettingsManager = true;
        published.xsettingsXftDpi = ManagersXftDpi(connection, manager);
    }
    const auto resources =
        Property(connection, roots.data->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING);
    if (resources)
        published.resourcesXftDpi = ResourcesXftDpi(*resources);
    return published;
}

// Tells of each Xft/DPI outside the range the manager publishes, once for each new value.
class RefusedDpiReporter : public QObject, public QAbstractNativeEventFilter
{
public:
    RefusedDpiReporter(xcb_connection_t *connection, const XSettingsManager &manager,
                       std::string held)
        : QObject(qGuiApp), m_connection(connection), m_manager(manager), m_held(std::move(held))
    {
        qGuiApp->installNativeEventFilter(this);
    }
    ~RefusedDpiReporter() override
    {
        // Deleted with the application, which has let go of its instance by then.
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks events sent by another client, and is masked off to leave the type.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
        if (notify->window != m_manager.window || notify->atom != m_manager.settings)
            return false;
        const auto dpi = ManagersXftDpi(m_connection, m_manager);
        // An accepted value does not reset m_reported: the same refused value coming back after a
        // good one stays silent, but a different refused one is told.
        if (dpi && dpi != m_reported) {
            if (const auto line = RefusedXSettingsDpi(*dpi)) {
                Warn(*line + "; keeping " + m_held + " dpi");
                m_reported = dpi;
            }
        }
        return false; // Qt reads the settings as well
    }

private:
    xcb_connection_t *m_connection;
    XSettingsManager m_manager;
    std::string m_held;
    std::optional<std::int32_t> m_reported;
};

} // namespace

// The result is the raw setting, in 1024ths of a dot per inch; malformed data gives nothing.
std::optional<std::int32_t> XSettingsXftDpi(std::string_view settings)
{
    SettingsReader reader(settings);
    if (!reader.has(12) || reader.byte(0) > 1)
        return std::nullopt;
    // Has to precede the first card(), which depends on the byte order.
    reader.setMostSignificantFirst(reader.byte(0) == 1);
    const std::uint32_t count = reader.card(8, 4);
    reader.skip(12);
    enum Type : std::uint8_t { integer = 0, string = 1, color = 2 };
    // The count comes from the data, so the loop also ends where the bytes do.
    for (std::uint32_t i = 0; i < count && reader.has(4); ++i) {
        const std::uint8_t type = reader.byte(0);
        const std::uint32_t nameLength = reader.card(2, 2);
        // For "Xft/DPI" this is 4 + 8 + 4 = 16 bytes, with the value after them.
        if (!reader.has(4 + Padded(nameLength) + 4))
            return std::nullopt;
        const std::string_view name = reader.text(4, nameLength);
        reader.skip(4 + Padded(nameLength) + 4); // the name and its serial
        std::uint64_t valueSize = 0;
        if (type == integer)
            valueSize = 4;
        else if (type == string && reader.has(4))
            valueSize = 4 + Padded(reader.card(0, 4));
        else if (type == color)
            valueSize = 8;
        // Zero means an unknown type or a string cut off before its length. Without a size the
        // next setting cannot be found, so reading stops; an empty string still has size 4.
        if (valueSize == 0 || !reader.has(valueSize))
            return std::nullopt;
        if (type == integer && name == "Xft/DPI")
            return static_cast<std::int32_t>(reader.card(0, 4));
        reader.skip(valueSize);
    }
    return std::nullopt;
}

std::optional<std::string> ResourcesXftDpi(std::string_view resources)
{
    // The tab is part of the match, so a line with a space after the colon is passed over. The
    // first matching line wins.
    constexpr std::string_view name = "Xft.dpi:\t";
    while (!resources.empty()) {
        // find gives npos on a last line without a newline; min turns that into the remaining
        // length, and the clamp below keeps the step past the newline within the text.
        const std::size_t end = std::min(resources.find('\n'), resources.size());
        const std::string_view line = resources.substr(0, end);
        if (line.starts_with(name))
            return std::string(line.substr(name.size()));
        resources.remove_prefix(std::min(end + 1, resources.size()));
    }
    return std::nullopt;
}

std::optional<std::string> RefusedXSettingsDpi(std::int32_t xftDpi)
{
    // Qt takes whole dots per inch.
    const std::int32_t dpi = xftDpi / 1024;
    if (Usable(dpi))
        return std::nullopt;
    return "ignoring the XSETTINGS manager's Xft/DPI of " + std::to_string(dpi) + " dpi"
        + OutsideRange();
}

DpiChoice ChooseFontDpi(const PublishedDpi &published)
{
    const std::string fallback = "; using " + std::to_string(designDpi);
    if (published.xsettingsXftDpi) {
        // A refused manager's value leads straight to the default; the X resources are not
        // consulted.
        if (auto refused = RefusedXSettingsDpi(*published.xsettingsXftDpi))
            return {designDpi, *refused + fallback};
        return {*published.xsettingsXftDpi / 1024, std::nullopt};
    }
    if (published.resourcesXftDpi) {
        const std::optional<double> dpi = Number(*published.resourcesXftDpi);
        if (!dpi || !Usable(*dpi))
            return {designDpi,
                    "ignoring Xft.dpi: " + *published.resourcesXftDpi + " in the X resources"
                        + OutsideRange() + fallback};
        // Rounds where the XSETTINGS branch truncates: "96.5" gives 97. The limits are whole
        // numbers, so rounding cannot leave the range.
        return {int(std::lround(*dpi)), std::nullopt};
    }
    if (published.xsettingsManager)
        return {designDpi, std::nullopt};
    // With nothing published there is no choice, and HoldPublishedDpi leaves QT_FONT_DPI unset.
    return {};
}

std::optional<std::string> HoldPublishedDpi()
{
    if (IsSet("QT_FONT_DPI") || !QtRunsOnX11())
        return std::nullopt;
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        // xcb_connect returns an object even on failure, and it must still be released.
        xcb_disconnect(connection);
        return std::nullopt; // Qt will say why
    }
    const DpiChoice choice = ChooseFontDpi(ReadPublishedDpi(connection, screen));
    xcb_disconnect(connection);
    if (choice.fontDpi)
        setenv("QT_FONT_DPI", std::to_string(*choice.fontDpi).c_str(), 1);
    return choice.refused;
}

void ReportRefusedDpiChanges()
{
    // Qt follows no published change while QT_FONT_DPI holds it.
    const char *held = std::getenv("QT_FONT_DPI");
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    char *host = nullptr;
    int display = 0, screen = 0;
    // The parse stands last because it allocates host on success, which is freed below; the
    // earlier tests return before anything is allocated.
    if (!held || !*held || !x11 || !xcb_parse_display(nullptr, &host, &display, &screen))
        return;
    std::free(host);
    const XSettingsManager manager = FindXSettingsManager(x11->connection(), screen);
    // Owned by the application through its QObject parent. It watches this one manager window, so
    // a manager started later goes unobserved.
    if (manager.window != XCB_WINDOW_NONE)
        new RefusedDpiReporter(x11->connection(), manager, held);
}

} // namespace toolkit::detail
