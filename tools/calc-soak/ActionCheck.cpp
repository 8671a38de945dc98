// SPDX-License-Identifier: MIT
#include "ActionCheck.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace calcsoak {

using calcoracle::CalculatorOracle;
using calcoracle::CalculatorState;
using calcoracle::Dialog;
using calcoracle::Focus;
using calcscript::Outcome;

namespace {

// Judges one performed action by reducing the outcomes before and after it to the oracle's terms:
// calculator state, focus and dialogs. The action and the earlier outcome go through expect, which
// asks the oracle what is due, and operator() compares the later outcome with that. A keyboard
// action whose focus cannot be identified has no expectation, so only the oracle's invariants are
// checked. Nothing is remembered between calls: the caller must pass the outcome that directly
// precedes the action.
CalculatorState StateOf(const Outcome &outcome)
{
    return {outcome.operation, outcome.firstOperand, outcome.display};
}

// An outcome with both a warning and a failure gives two dialogs, which the oracle reports as a
// violation.
std::vector<Dialog> DialogsOf(const Outcome &outcome)
{
    std::vector<Dialog> dialogs;
    if (outcome.warning)
        dialogs.push_back({Dialog::Kind::warning, *outcome.warning, QString()});
    if (outcome.failure)
        dialogs.push_back({Dialog::Kind::error, outcome.failure->message, outcome.failure->type});
    return dialogs;
}

} // namespace

ActionCheck::ActionCheck(QHash<QString, QString> captionOf, QString windowName,
                         runtime::FormatSettings format)
    : m_captionOf(std::move(captionOf)), m_windowName(std::move(windowName)),
      m_oracle(std::move(format))
{
}

std::optional<Focus> ActionCheck::focusOf(const Outcome &before) const
{
    if (!before.focus || *before.focus == m_windowName)
        return Focus {Focus::Holder::window, QString()};
    if (*before.focus == u"EDisplay")
        return Focus {Focus::Holder::display, QString()};
    // Looking up by iterator keeps an unknown name apart from a button whose caption is empty.
    const auto found = m_captionOf.constFind(*before.focus);
    if (found == m_captionOf.cend())
        return std::nullopt;
    return Focus {Focus::Holder::button, *found};
}

std::optional<calcoracle::Expectation> ActionCheck::expect(const Outcome &before,
                                                           const calcscript::Action &action) const
{
    // Clicks and pastes are settled before the focus is looked up, so they keep an exact
    // expectation even when the focus is unknown.
    const CalculatorState state = StateOf(before);
    if (const auto *click = std::get_if<calcscript::Click>(&action)) {
        if (click->target == u"display") // a click into the display, then End
            return m_oracle.nothing(state);
        return m_oracle.click(state, click->target);
    }
    if (const auto *paste = std::get_if<calcscript::Paste>(&action))
        return m_oracle.displayEdit(state, paste->text); // over the whole text
    const std::optional<Focus> focus = focusOf(before);
    if (!focus)
        return std::nullopt;
    // RandomActions types one character an action.
    if (const auto *type = std::get_if<calcscript::Type>(&action))
        return m_oracle.key(state, *focus, type->text);
    // Press is the one kind left here; std::get would throw std::bad_variant_access for a kind
    // added to Action without its own branch above.
    return m_oracle.key(state, *focus,
                        calcscript::NamedKeyOf(std::get<calcscript::Press>(action).key).typed);
}

std::optional<std::string> ActionCheck::operator()(const Outcome &before,
                                                   const calcscript::Action &action,
                                                   const Outcome &after) const
{
    const std::vector<Dialog> dialogs = DialogsOf(after);
    if (const std::optional<calcoracle::Expectation> expected = expect(before, action))
        return CalculatorOracle::check(*expected, StateOf(after), dialogs);
    return CalculatorOracle::checkInvariants(StateOf(before), StateOf(after), dialogs);
}

} // namespace calcsoak
