// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include <QHash>
#include <QString>

#include "Outcome.h"
#include "ScriptLine.h"
#include "calculator-oracle/CalculatorOracle.h"

namespace calcsoak {

// Holds one scripted action's outcome against the calculator's rules (CalculatorOracle), given
// the state and focus before it. Where the focus is on no control the rules know, only what
// holds after every action is checked.
class ActionCheck
{
public:
    // captionOf maps each button's object name to its caption; windowName is the window's.
    ActionCheck(QHash<QString, QString> captionOf, QString windowName,
                runtime::FormatSettings format);

    // What is wrong with after, or nothing.
    std::optional<std::string> operator()(const calcscript::Outcome &before,
                                          const calcscript::Action &action,
                                          const calcscript::Outcome &after) const;

private:
    std::optional<calcoracle::Expectation> expect(const calcscript::Outcome &before,
                                                  const calcscript::Action &action) const;
    std::optional<calcoracle::Focus> focusOf(const calcscript::Outcome &before) const;

    QHash<QString, QString> m_captionOf;
    QString m_windowName;
    calcoracle::CalculatorOracle m_oracle;
};

} // namespace calcsoak
