// SPDX-License-Identifier: MIT
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PublishedDpi.h"

namespace {

using toolkit::detail::ChooseFontDpi;
using toolkit::detail::PublishedDpi;
using toolkit::detail::ResourcesXftDpi;
using toolkit::detail::XSettingsXftDpi;

// Checks how a font DPI is found and chosen: XSettingsXftDpi reads it from the binary settings
// block, ResourcesXftDpi takes it as text from the X resources, and ChooseFontDpi weighs the two
// and refuses values out of range. Settings builds the binary blocks through chained calls that
// end in bytes(), which puts the header before the entries gathered so far. Integer settings are
// in 1024ths, so 192 * dpi means 192 dots per inch.
constexpr std::int32_t dpi = 1024; // Xft/DPI's unit

// XSETTINGS as a manager writes them, in either byte order.
class Settings
{
public:
    // A count of 0 makes the header state the real number of entries; any other count is written
    // as given, so that a test can make the header disagree with what follows.
    explicit Settings(bool mostSignificantFirst = false, std::uint32_t count = 0)
        : m_msbFirst(mostSignificantFirst), m_countGiven(count)
    {
    }

    Settings &integer(const std::string &name, std::int32_t value)
    {
        head(0, name);
        // The cast keeps the two's complement bits, so a negative value is written as a signed
        // 32-bit reader expects it.
        card(std::uint32_t(value), 4);
        return *this;
    }
    Settings &text(const std::string &name, const std::string &value)
    {
        head(1, name);
        // The length is that of the text alone; the padding after it is not counted, and a reader
        // has to work it out.
        card(std::uint32_t(value.size()), 4);
        padded(value);
        return *this;
    }
    Settings &color(const std::string &name)
    {
        head(2, name);
        // Four channels of 2 bytes make 8 bytes, already whole words, so no padding follows.
        for (const std::uint32_t channel : {0xffffu, 0u, 0u, 0xffffu}) // red, green, blue, alpha
            card(channel, 2);
        return *this;
    }
    std::string bytes() const
    {
        // A second Settings serves as the header's buffer, so card writes it in the same byte
        // order as the entries. The header is 12 bytes: the byte order, 3 of padding, the serial
        // and the count.
        Settings header(m_msbFirst);
        header.m_bytes.push_back(m_msbFirst ? '\1' : '\0');
        header.m_bytes.append(3, '\0');
        header.card(7, 4); // serial
        header.card(m_countGiven ? m_countGiven : m_count, 4);
        return header.m_bytes + m_bytes;
    }

private:
    // Starts an entry with what all types share: type, a padding byte, name length, padded name
    // and serial. The caller must append the value right after it.
    void head(std::uint8_t type, const std::string &name)
    {
        ++m_count;
        m_bytes.push_back(char(type));
        m_bytes.push_back('\0');
        card(std::uint32_t(name.size()), 2);
        padded(name);
        card(3, 4); // serial of the last change
    }
    void card(std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i) {
            // The first byte takes the highest bits or the lowest: 7 in 4 bytes is 00 00 00 07
            // with the most significant first, else 07 00 00 00.
            const int shift = 8 * (m_msbFirst ? size - 1 - i : i);
            m_bytes.push_back(char((value >> shift) & 0xff));
        }
    }
    void padded(const std::string &text)
    {
        m_bytes += text;
        // The outer remainder makes the padding 0, not 4, for a length that is already whole
        // words: "Xft/DPI" has 7 bytes and gets 1, a name of 8 gets none.
        m_bytes.append((4 - text.size() % 4) % 4, '\0');
    }

    bool m_msbFirst;
    std::uint32_t m_countGiven;
    std::uint32_t m_count = 0;
    std::string m_bytes;
};

TEST(PublishedDpi, XftDpiIsFoundAmongTheManagersSettingsInEitherByteOrder)
{
    // A string, a colour and another integer come first, so the reader must step over a value of
    // each type by its right size to reach Xft/DPI.
    const auto many = [](bool msbFirst) {
        return Settings(msbFirst)
            .text("Net/ThemeName", "Adwaita")
            .color("Gtk/Colour")
            .integer("Xft/Antialias", 1)
            .integer("Xft/DPI", 192 * dpi)
            .bytes();
    };
    EXPECT_EQ(XSettingsXftDpi(many(false)), 192 * dpi);
    EXPECT_EQ(XSettingsXftDpi(many(true)), 192 * dpi);
    // The reader returns the number as published, even a senseless one; judging its range is left
    // to ChooseFontDpi.
    EXPECT_EQ(XSettingsXftDpi(Settings().integer("Xft/DPI", -96 * dpi).bytes()), -96 * dpi);
    EXPECT_EQ(XSettingsXftDpi(Settings().integer("Xft/DPI", INT32_MAX).bytes()), INT32_MAX);
}

TEST(PublishedDpi, SettingsWithoutAnIntegerXftDpiOrCutShortGiveNone)
{
    // Xft/DPI comes last, so the block's final 4 bytes are its value and dropping one byte cuts
    // just that.
    const std::string whole =
        Settings().text("Net/ThemeName", "x").integer("Xft/DPI", 96 * dpi).bytes();
    // The cuts follow the layout: 12 bytes of header, 4 of type, padding and name length, 16 of
    // the padded 13-letter name and 4 of serial. Cutting at 20 leaves 4 letters of the name;
    // cutting at 36 ends just before the string's length, which becomes 0xffffffff, a number that
    // wraps round if padding is added to it in 32 bits.
    const std::vector<std::string> none = {
        "",
        Settings().bytes(),
        Settings().integer("Xft/Hinting", 1).bytes(),
        Settings().text("Xft/DPI", "196608").bytes(), // a string, not the integer Qt reads
        whole.substr(0, whole.size() - 1),            // its value cut
        whole.substr(0, 20),                          // inside the first name
        std::string(1, '\2') + whole.substr(1),       // no byte order
        Settings(false, 1000000).integer("Xft/Hinting", 1).bytes(), // more settings than bytes
        // A string whose length runs past the end.
        Settings().text("Net/ThemeName", "x").bytes().substr(0, 12 + 4 + 16 + 4)
            + std::string("\xff\xff\xff\xff", 4),
    };
    for (const std::string &settings : none) {
        // PrintToString escapes the unprintable bytes, so a failure shows which block it was.
        SCOPED_TRACE(testing::PrintToString(settings));
        EXPECT_EQ(XSettingsXftDpi(settings), std::nullopt);
    }
    // Only the settings before the count's end are read.
    EXPECT_EQ(XSettingsXftDpi(Settings(false, 1).integer("A", 1).integer("Xft/DPI", 1).bytes()),
              std::nullopt);
}

TEST(PublishedDpi, XftDpiIsTheValueOfItsOwnLineInTheResources)
{
    EXPECT_EQ(ResourcesXftDpi("Xft.antialias:\t1\nXft.dpi:\t192\nXft.rgba:\trgb\n"), "192");
    // The last line needs no newline, and the value comes back as written, not parsed.
    EXPECT_EQ(ResourcesXftDpi("Xft.dpi:\t1e9"), "1e9");
    // An empty value is still a value, unlike a missing line, and ChooseFontDpi refuses it.
    EXPECT_EQ(ResourcesXftDpi("Xft.dpi:\t"), "");
    // As xrdb writes them; Qt reads no other form.
    EXPECT_EQ(ResourcesXftDpi("Xft.dpi: 192\n"), std::nullopt);
    EXPECT_EQ(ResourcesXftDpi("*Xft.dpi:\t192\n"), std::nullopt);
    EXPECT_EQ(ResourcesXftDpi("Xft.dpix:\t192\n"), std::nullopt);
    EXPECT_EQ(ResourcesXftDpi(""), std::nullopt);
}

struct Choice
{
    PublishedDpi published;
    std::optional<int> fontDpi;
    bool refused;
};

TEST(PublishedDpi, TheValueQtWouldTakeIsHeldFrom24To768DpiAndAnyOtherRefusedFor96)
{
    const auto manager = [](std::optional<std::int32_t> xftDpi,
                            std::optional<std::string> resources = std::nullopt) {
        return PublishedDpi {true, xftDpi, resources};
    };
    const auto resources = [](std::string value) { return PublishedDpi {false, {}, value}; };
    // Integers are cut to whole dots before the range check: 768 * 1024 + 1023 still counts as
    // 768, while 24 * 1024 - 1 counts as 23 and is refused. Resource text is checked before it is
    // rounded: 143.6 becomes 144, but 23.9 is refused although it would round to 24. With nothing
    // published at all, no font DPI is held.
    const Choice choices[] = {
        // published                             held  refused
        {manager(192 * dpi), 192, false},
        {manager(192 * dpi + 1023), 192, false}, // Qt takes whole dots per inch
        {manager(24 * dpi), 24, false},
        {manager(768 * dpi + 1023), 768, false},
        {manager(24 * dpi - 1), 96, true},
        {manager(769 * dpi), 96, true},
        {manager(0), 96, true},
        {manager(-96 * dpi), 96, true},
        {manager(INT32_MAX), 96, true},
        {manager(INT32_MIN), 96, true},
        // The manager's value wins over the resources', as in Qt.
        {manager(120 * dpi, "100000"), 120, false},
        {manager(0, "192"), 96, true},
        {manager(std::nullopt, "144"), 144, false},
        // A manager without the setting may publish it later.
        {manager(std::nullopt), 96, false},
        {resources("192"), 192, false},
        {resources("143.6"), 144, false},
        {resources("24"), 24, false},
        {resources("768"), 768, false},
        {resources("23.9"), 96, true},
        {resources("100000"), 96, true},
        {resources("1e9"), 96, true},
        {resources("-192"), 96, true},
        {resources("nan"), 96, true},
        {resources("192dpi"), 96, true},
        {resources(""), 96, true},
        {PublishedDpi {}, std::nullopt, false},
    };
    for (const Choice &choice : choices) {
        SCOPED_TRACE(testing::Message()
                     << "manager " << choice.published.xsettingsManager << ", Xft/DPI "
                     << choice.published.xsettingsXftDpi.value_or(-1) << ", Xft.dpi "
                     << choice.published.resourcesXftDpi.value_or("none"));
        const auto held = ChooseFontDpi(choice.published);
        EXPECT_EQ(held.fontDpi, choice.fontDpi);
        EXPECT_EQ(held.refused.has_value(), choice.refused) << held.refused.value_or("");
        // The refusal carries a message, which must tell the user the accepted range.
        if (held.refused) {
            EXPECT_NE(held.refused->find("from 24 to 768"), std::string::npos) << *held.refused;
        }
    }
}

} // namespace
