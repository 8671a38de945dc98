// SPDX-License-Identifier: MIT
#include "toolkit/SystemFormat.h"

#include <QLocale>

namespace toolkit {

// Takes the decimal separator alone from the system locale; an empty one leaves the default that
// FormatSettings starts with.
runtime::FormatSettings SystemFormatSettings()
{
    runtime::FormatSettings format;
    const QString separator = QLocale::system().decimalPoint();
    if (!separator.isEmpty())
        format.decimalSeparator = separator.toStdString();
    return format;
}

} // namespace toolkit
