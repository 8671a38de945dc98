// SPDX-License-Identifier: MIT
#include <iostream>
#include <memory>

#include <QGuiApplication>
#include <QIcon>

#include "CommandLine.h"
#include "calculator/Unit1.h"
#include "toolkit/Application.h"

int main(int argc, char **argv)
{
    if (const auto answered = AnswerInformationRequest(argc, argv, std::cout))
        return *answered;

    toolkit::Application application(argc, argv);
    application.setTitle(QStringLiteral("Calculadora"));
    QGuiApplication::setDesktopFileName(QStringLiteral(CALC_APP_ID));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));

    const auto window = std::make_unique<TFrmCalc>();
    FrmCalc = window.get();
    return application.run(FrmCalc);
}
