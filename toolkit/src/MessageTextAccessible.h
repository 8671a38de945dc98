// SPDX-License-Identifier: MIT
#pragma once

class QLabel;
class QString;

namespace toolkit::detail {

// Makes a screen reader read label as text, the whole of text, however little of it the label
// draws: its name and a read-only text interface that answers every query. The label no longer
// takes the focus.
void ExposeWholeMessage(QLabel *label, const QString &text);

} // namespace toolkit::detail
