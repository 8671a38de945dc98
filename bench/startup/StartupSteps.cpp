// SPDX-License-Identifier: MIT
// startup-steps STEP: the calculator's start-up taken apart, one step more each, so that the time
// and memory each part adds over startup-floor can be measured on its own:
//   application   toolkit::Application with its title, showing the floor's window
//   form          the real TFrmCalc instead (its window description, bindings and placement)
//   icon          and the window icon through QIcon from a PNG resource named without a
//                 suffix (":/MAINICON"), as the program first loaded it
//   icon-png      the same icon from a resource named with its suffix (":/MAINICON.png")
//   icon-xpm      the same icon drawn from the XPM compiled in, without any image reader (the
//                 program now does the same from the XPM held in its resource)
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "calculator/Unit1.h"
#include "toolkit/Application.h"

namespace {

// The drawing the PNG is made from, as C data; XPM declares its strings writable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wwrite-strings"
#include "icons/calculadora.xpm"
#pragma GCC diagnostic pop

QWidget *FloorWindow()
{
    auto *window = new QWidget;
    auto *layout = new QGridLayout(window);
    auto *display = new QLineEdit(window);
    layout->addWidget(display, 0, 0, 1, 4);
    static const char *const kCaptions[] = {"7", "8", "9", "/", "4", "5", "6", "*",
                                            "1", "2", "3", "-", "0", "C", "=", "+"};
    for (int i = 0; i < 16; ++i)
        layout->addWidget(new QPushButton(QString::fromLatin1(kCaptions[i]), window), 1 + i / 4,
                          i % 4);
    display->setFocus();
    return window;
}

} // namespace

int main(int argc, char **argv)
{
    const char *step = argc > 1 ? argv[argc - 1] : "";
    const bool known = !std::strcmp(step, "application") || !std::strcmp(step, "form")
        || !std::strcmp(step, "icon") || !std::strcmp(step, "icon-png")
        || !std::strcmp(step, "icon-xpm");
    if (!known) {
        std::fputs("usage: startup-steps application|form|icon|icon-png|icon-xpm\n", stderr);
        return 2;
    }
    toolkit::Application application(argc, argv);
    application.setTitle(QStringLiteral("Calculadora"));
    if (!std::strcmp(step, "application"))
        return application.run(FloorWindow());
    if (!std::strcmp(step, "icon"))
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
    if (!std::strcmp(step, "icon-png"))
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));
    if (!std::strcmp(step, "icon-xpm"))
        QGuiApplication::setWindowIcon(QIcon(QPixmap(calculadora)));
    FrmCalc = new TFrmCalc;
    return application.run(FrmCalc);
}
