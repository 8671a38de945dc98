// SPDX-License-Identifier: MIT
#include "Isolate.h"

#include "runtime/Utf8.h"

namespace runtime::detail {

namespace {

// U+2066 LEFT-TO-RIGHT ISOLATE, U+2067 RIGHT-TO-LEFT ISOLATE, U+2068 FIRST STRONG ISOLATE and
// U+2069 POP DIRECTIONAL ISOLATE in UTF-8.
constexpr std::string_view isolatePrefix = "\xE2\x81";
constexpr std::string_view firstStrongIsolate = "\xE2\x81\xA8";
constexpr std::string_view popDirectionalIsolate = "\xE2\x81\xA9";

char32_t Decode(std::string_view sequence)
{
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1)
        return lead;
    char32_t c = lead & (0x7F >> sequence.size());
    for (const char byte : sequence.substr(1))
        c = (c << 6) | (static_cast<unsigned char>(byte) & 0x3F);
    return c;
}

// The blocks of the scripts written from right to left (Hebrew, Arabic, Syriac, Thaana, N'Ko,
// ... and their presentation forms), and the controls that set a direction.
bool CanTurnDirection(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF)
        || (c >= 0xFE70 && c <= 0xFEFE) || (c >= 0x10800 && c <= 0x10FFF)
        || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x061C || c == 0x200F
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool HoldsWhatCanTurnDirection(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length > 1 && CanTurnDirection(Decode(text.substr(at, length))))
            return true;
        at += length == 0 ? 1 : length;
    }
    return false;
}

std::string Repeated(std::string_view piece, std::size_t times)
{
    std::string result;
    result.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        result.append(piece);
    return result;
}

} // namespace

std::string Isolated(std::string_view text)
{
    if (!HoldsWhatCanTurnDirection(text))
        return std::string(text);
    std::size_t open = 0;     // isolates the text opened and has not closed yet
    std::size_t unopened = 0; // isolates the text closes that it never opened
    for (std::size_t at = text.find(isolatePrefix); at != std::string_view::npos;
         at = text.find(isolatePrefix, at + 1)) {
        if (at + 2 >= text.size())
            break;
        const auto last = static_cast<unsigned char>(text[at + 2]);
        if (last >= 0xA6 && last <= 0xA8) {
            ++open;
        } else if (last == 0xA9) {
            if (open > 0)
                --open;
            else
                ++unopened;
        }
    }
    std::string result = Repeated(firstStrongIsolate, 1 + unopened);
    result.append(text).append(Repeated(popDirectionalIsolate, 1 + open));
    return result;
}

} // namespace runtime::detail
