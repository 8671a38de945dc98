// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include <QString>

namespace calcscript {

// What the calculator shows and holds after one action of a script.
struct Outcome
{
    struct Failure
    {
        QString message; // exactly as the error box shows it
        QString type;    // the failure's type name, such as "EConvertError"
    };

    QString display;
    int operation = 0;            // the TOperation code, 0 to 4
    QString firstOperand;         // as stored, untrimmed
    std::optional<QString> focus; // object name of the control holding the focus
    std::optional<QString> warning;
    std::optional<Failure> failure;
};

} // namespace calcscript
