// SPDX-License-Identifier: MIT
#include <cstdio>
#include <memory>

#include <QGuiApplication>

#include "CommandLine.h"
#include "MainIcon.h"
#include "calculator/Unit1.h"
#include "toolkit/Application.h"

// Handles the informational options first, then creates the application object, the window and its
// icon in that order and hands control to the event loop.
int main(int argc, char **argv)
{
    if (const auto answered = AnswerInformationRequest(argc, argv, stdout))
        return *answered;

    toolkit::Application application(argc, argv);
    application.setTitle(QStringLiteral("Calculadora"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CALC_APP_ID));

    // Declared after application, hence destroyed before it.
    const auto window = std::make_unique<TFrmCalc>();
    FrmCalc = window.get();
    SetApplicationIcon(FrmCalc);
    return application.run(FrmCalc);
}
