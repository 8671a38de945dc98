// SPDX-License-Identifier: MIT
#include "SafeText.h"

#include "runtime/Utf8.h"

namespace calceval {

namespace {

// Walks the text one UTF-8 sequence at a time and copies, doubles or escapes each. Because a real
// backslash is doubled, it cannot be mistaken for the start of an escape.
void AppendEscaped(unsigned char byte, std::string &out)
{
    constexpr char hex[] = "0123456789ABCDEF";
    out.append("\\x").push_back(hex[byte >> 4]);
    out.push_back(hex[byte & 0xF]);
}

// UTF-8 writes U+0080 to U+009F as C2 80 to C2 9F; C2 A0, the no-break space, is already outside.
bool IsC1Control(std::string_view sequence)
{
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2
        && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

} // namespace

void AppendSafeText(std::string_view text, std::string &out)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = runtime::Utf8SequenceLength(text, at);
        // Length 0 marks a malformed byte: it is taken alone, so the loop still advances.
        const std::string_view sequence = text.substr(at, length == 0 ? 1 : length);
        const auto first = static_cast<unsigned char>(sequence[0]);
        if (first == '\\') {
            out.append("\\\\");
        } else if (length == 0 || first < 0x20 || first == 0x7F) {
            AppendEscaped(first, out);
        } else if (IsC1Control(sequence)) {
            for (const char byte : sequence)
                AppendEscaped(static_cast<unsigned char>(byte), out);
        } else {
            out.append(sequence);
        }
        at += sequence.size();
    }
}

} // namespace calceval
