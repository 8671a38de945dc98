// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <optional>

// The program reads no arguments of its own: Qt's options (-platform, -style, ...) stay for
// QApplication and anything else is ignored. The two exceptions users expect of any Linux
// program are answered here, before a display is opened, so they work on a bare terminal:
//   calculadora --version   -> "calculadora 1.0.0" on out, returns 0
//   calculadora --help      -> usage on out, returns 0
//   calculadora -style x y  -> std::nullopt (start the calculator)
// Arguments after "--" are never looked at.
std::optional<int> AnswerInformationRequest(int argc, const char *const *argv, std::FILE *out);
