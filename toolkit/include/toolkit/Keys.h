// SPDX-License-Identifier: MIT
#pragma once

namespace toolkit {

// A typed character as the key handlers see it: one Unicode code point; carriage return (13),
// backspace (8), escape (27) and tab (9) stand for their keys. A handler sets it to 0 to stop it.
using Char = char32_t;

// A key-down code as the key handlers see it: a Qt::Key value. A handler sets it to 0 to stop it.
using KeyCode = int;

} // namespace toolkit
