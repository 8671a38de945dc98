// SPDX-License-Identifier: MIT
#pragma once

namespace toolkit::detail {

// Makes Qt's accessibility show every toolkit::Form that is a window of its own as a frame
// titled by its window title; once is enough.
void InstallFormAccessibility();

} // namespace toolkit::detail
