// SPDX-License-Identifier: MIT
#pragma once

class QCoreApplication;

namespace toolkit::detail {

// Installs Qt's own catalogue (qtbase) for the user's language in application, when the user's
// language is neither English nor C and the catalogue is installed; otherwise does nothing.
// Texts the toolkit shares with Qt's widgets (the edit box's context menu) are then translated;
// the layout stays left to right in every language.
void InstallQtTranslation(QCoreApplication &application);

} // namespace toolkit::detail
