// SPDX-License-Identifier: MIT
// startup-floor: the least any Qt Widgets program with the calculator's controls costs to start
// here: one window with a line edit above sixteen push buttons, shown, and the event loop.
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    auto *layout = new QGridLayout(&window);
    auto *display = new QLineEdit(&window);
    layout->addWidget(display, 0, 0, 1, 4);
    static const char *const kCaptions[] = {"7", "8", "9", "/", "4", "5", "6", "*",
                                            "1", "2", "3", "-", "0", "C", "=", "+"};
    for (int i = 0; i < 16; ++i)
        layout->addWidget(new QPushButton(QString::fromLatin1(kCaptions[i]), &window), 1 + i / 4,
                          i % 4);
    display->setFocus();
    window.show();
    return application.exec();
}
