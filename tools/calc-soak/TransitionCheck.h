// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include <QHash>
#include <QString>

#include "Outcome.h"
#include "ScriptLine.h"
#include "runtime/FormatSettings.h"

namespace calcsoak {

// Checks one action's effect on the calculator against what a user's action must do, given the
// state and focus before it. Clicks, operators, "C" and Escape, pastes and "=" have one exact
// outcome ("=" is worked out from the runtime's conversions and arithmetic); a key that edits
// the display where the caret stands may change the display only. Always: the operation is a
// valid code, a warning comes only from "=" in the cleared state, and a failed "=" changes
// nothing.
class TransitionCheck
{
public:
    // captionOf maps each button's object name to its caption.
    TransitionCheck(QHash<QString, QString> captionOf, runtime::FormatSettings format);

    // What is wrong with after, or nothing.
    std::optional<std::string> operator()(const calcscript::Outcome &before,
                                          const calcscript::Action &action,
                                          const calcscript::Outcome &after) const;

private:
    struct Expected;
    std::optional<Expected> expect(const calcscript::Outcome &before,
                                   const calcscript::Action &action) const;
    Expected click(const calcscript::Outcome &before, const QString &caption) const;
    Expected equals(const calcscript::Outcome &before) const;
    std::optional<QString> focusedCaption(const calcscript::Outcome &before) const;

    QHash<QString, QString> m_captionOf;
    runtime::FormatSettings m_format;
};

} // namespace calcsoak
