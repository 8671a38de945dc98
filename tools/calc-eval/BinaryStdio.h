// SPDX-License-Identifier: MIT
#pragma once

namespace calceval {

// Puts standard input and output in binary mode where the C library has a text mode (Windows):
// no carriage return is added before a line feed, and a ^Z byte is data, not the end of the
// input, so that the answers are the same bytes on every platform. Nothing elsewhere.
void UseBinaryStdio();

} // namespace calceval
