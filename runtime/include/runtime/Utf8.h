// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace runtime {

// The length in bytes of the well-formed UTF-8 sequence that starts text at offset at (1 to 4),
// or 0 when none starts there: a stray continuation byte, a sequence cut short, an overlong form,
// a surrogate or a value above U+10FFFF. at < text.size().
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) noexcept;

// True when text is well-formed UTF-8 throughout.
bool IsUtf8(std::string_view text) noexcept;

} // namespace runtime
