// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <toolkit/Application.h>
#include <calculator/Unit1.h>

#include <QGuiApplication>
#include <QIcon>

#include <iostream>

int main(int argc, char **argv)
{
    if (const auto answered = AnswerInformationRequest(argc, argv, std::cout))
        return *answered;

    toolkit::Application application(argc, argv);
    application.setTitle(QStringLiteral("Calculadora"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CALC_APP_ID));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));

    FrmCalc = new TFrmCalc;
    return application.run(FrmCalc);
}
