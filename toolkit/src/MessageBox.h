// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include <QMessageBox>

#include "toolkit/Dialogs.h"

namespace toolkit::detail {

// The most characters a box draws of its text; longer texts lose their middle.
inline constexpr qsizetype messageDisplayLimit = 120;

// text with its middle replaced by "…" so that it has at most limit characters.
QString ElideMiddle(const QString &text, qsizetype limit);

// The box that ShowWarning and ShowError open, built apart so that it can be checked without
// being shown: plain text, one "OK" button that is default and escape, application modal,
// centred on the screen when shown; Ctrl+C copies the whole text, however much is drawn.
std::unique_ptr<QMessageBox> MakeMessageBox(DialogKind kind, const QString &caption,
                                            const QString &text, QWidget *parent);

} // namespace toolkit::detail
