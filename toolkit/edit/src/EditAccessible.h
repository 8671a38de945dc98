// SPDX-License-Identifier: MIT
#pragma once

namespace toolkit::detail {

// Makes Qt's accessibility give every toolkit::Edit an editable-text interface; once is enough.
void InstallEditAccessibility();

} // namespace toolkit::detail
