// SPDX-License-Identifier: MIT
#include "Soak.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>

#include "ActionCheck.h"
#include "JsonLine.h"
#include "RandomActions.h"
#include "ScenarioDriver.h"
#include "calculator/Unit1.h"
#include "toolkit/Application.h"

namespace calcsoak {

namespace {

// Runs a seeded stream of random actions against the calculator form and tallies failures,
// warnings and violations, with memory readings around the run. Each pass performs one action
// through the driver and checks its outcome against the one before, which it then replaces. Taking
// a reading changes the calculator too, so it hands back the state it leaves for the next check.
// Every violation is counted but only the first ten are described, which bounds the report however
// long the run is.
constexpr std::size_t violationsKept = 10;

// Reads the state straight from the form, without performing an action. With no focused widget the
// focus stays unset, which ActionCheck treats as focus on the window.
calcscript::Outcome Observe(const TFrmCalc &form)
{
    calcscript::Outcome outcome;
    outcome.display = form.EDisplay()->text();
    outcome.operation = int(form.operation());
    outcome.firstOperand = form.firstOperand();
    if (const QWidget *focus = QApplication::focusWidget())
        outcome.focus = focus->objectName();
    return outcome;
}

// Buttons are found at any depth below the form. Those sharing an object name leave a single
// entry, since insert replaces the earlier caption.
QHash<QString, QString> CaptionsByName(const TFrmCalc &form)
{
    QHash<QString, QString> captions;
    for (const QAbstractButton *button : form.findChildren<QAbstractButton *>())
        captions.insert(button->objectName(), button->text());
    return captions;
}

std::string Describe(const calcscript::Action &action)
{
    std::string text;
    if (const auto *click = std::get_if<calcscript::Click>(&action)) {
        text = "click ";
        calcscript::AppendJsonString(text, click->target);
    } else if (const auto *type = std::get_if<calcscript::Type>(&action)) {
        text = "type ";
        calcscript::AppendJsonString(text, type->text);
    } else if (const auto *paste = std::get_if<calcscript::Paste>(&action)) {
        text = "paste ";
        // Cut to 80 UTF-16 units, so that a long pasted text does not swamp the violation's
        // description.
        calcscript::AppendJsonString(text, paste->text.left(80));
    } else {
        const calcscript::NamedKey &key =
            calcscript::NamedKeyOf(std::get<calcscript::Press>(action).key);
        text = "key " + key.name.toString().toStdString();
    }
    return text;
}

// Clears the calculator and empties the display and the clipboard, so that what memory holds
// at each measurement does not depend on the texts the last actions left behind.
MemoryUse SettleAndMeasure(calcscript::ScenarioDriver &driver, calcscript::Outcome &state)
{
    driver.perform(calcscript::Press {calcscript::KeyName::escape});
    // The paste's outcome is the one kept, being the later of the two; the next action is judged
    // from it.
    state = driver.perform(calcscript::Paste {QString()});
    return MeasureMemory();
}

} // namespace

SoakReport RunSoak(TFrmCalc &form, calcscript::ScenarioDriver &driver, const SoakOptions &options)
{
    SoakReport report;
    RandomActions actions(options.seed);
    // The captions and format settings are taken once here, so the check relies on both staying
    // the same for the whole run.
    const ActionCheck check(CaptionsByName(form), form.objectName(),
                            toolkit::Application::instance()->formatSettings());
    calcscript::Outcome before = Observe(form);
    report.start = SettleAndMeasure(driver, before);
    // Used when the loop never reaches the warm-up index: with 5000 actions and a warm-up of
    // 10000, growth is measured from the start.
    report.warm = report.start;
    for (long i = 0; i < options.actions; ++i) {
        // Runs before action i, so a warm-up of 10000 means actions 0 to 9999 are done. Without
        // the refreshed before, the next check would blame the action for the clearing.
        if (i == options.warmUpActions)
            report.warm = SettleAndMeasure(driver, before);
        const calcscript::Action action = actions.next();
        calcscript::Outcome after = driver.perform(action);
        report.failures += after.failure ? 1 : 0;
        report.warnings += after.warning ? 1 : 0;
        if (const std::optional<std::string> violation = check(before, action, after)) {
            ++report.violations;
            if (report.firstViolations.size() < violationsKept) {
                report.firstViolations.push_back("action " + std::to_string(i) + ", "
                                                 + Describe(action) + ": " + *violation
                                                 + "\n  before " + calcscript::JsonLine(before)
                                                 + "  after " + calcscript::JsonLine(after));
            }
        }
        // Moved only now, because the check and the violation's text above still read after.
        before = std::move(after);
        ++report.actions;
    }
    report.end = SettleAndMeasure(driver, before);
    return report;
}

} // namespace calcsoak
