// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

#include "Outcome.h"
#include "ScriptLine.h"
#include "toolkit/Dialogs.h"

class QWidget;
class TFrmCalc;

namespace calcscript {

// Drives a shown calculator window as a user's mouse and keyboard would: a click is a mouse
// press and release on the button under it, and a key is sent to whatever holds the focus, so
// it takes the form's key routing like any key. While the driver lives, dialogs are recorded
// instead of shown, and reported in the outcome of the action that raised them.
class ScenarioDriver
{
public:
    // Finds the sixteen buttons by caption and the display by name; throws std::runtime_error
    // when one is missing.
    explicit ScenarioDriver(TFrmCalc &form);

    // Waits until the window is exposed and the display has the focus; false when that does
    // not happen within a few seconds.
    bool waitUntilReady();

    Outcome perform(const Action &action);

private:
    void click(const Click &click);
    void type(const Type &type);
    void press(const Press &press);
    void paste(const Paste &paste);
    void clickDisplay();
    Outcome observe();

    TFrmCalc &m_form;
    QHash<QString, QWidget *> m_clickTargets; // by caption, and "display"
    toolkit::DialogRecorder m_dialogs;
};

} // namespace calcscript
