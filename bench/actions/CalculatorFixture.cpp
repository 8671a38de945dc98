// SPDX-License-Identifier: MIT
#include "CalculatorFixture.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <limits>
#include <stdexcept>

// Builds one set of windows on first use and keeps it for the life of the process, so every
// benchmark shares the same widgets and whatever state the last one left. The two setters
// therefore put back text, activation and focus before an action, and end in settle() so that the
// work this causes is done before timing resumes.
CalculatorFixture &CalculatorFixture::instance()
{
    static auto *fixture = new CalculatorFixture; // outlives nothing Qt needs at exit
    return *fixture;
}

CalculatorFixture::CalculatorFixture()
    : plainDisplay(new QLineEdit(&plain)), plainButton(new QPushButton(QStringLiteral("7"), &plain))
{
    idle.resize(100, 100);
    idle.show();
    auto *layout = new QVBoxLayout(&plain);
    layout->addWidget(plainDisplay);
    layout->addWidget(plainButton);
    // QLineEdit's default limit of 32767 characters would cut the benchmarks' 100000-character
    // texts short.
    plainDisplay->setMaxLength(std::numeric_limits<int>::max());
    QObject::connect(plainButton, &QPushButton::clicked, plainDisplay,
                     [this] { plainDisplay->setText(plainDisplay->text() + plainButton->text()); });
    plain.resize(form.size());
    plain.show();
    form.show();
    form.activateWindow();
    // Qt gives a widget keyboard focus only while its window is active, so activation is awaited
    // before setFocus().
    if (!QTest::qWaitForWindowActive(&form))
        throw std::runtime_error("the calculator window did not become active");
    form.EDisplay()->setFocus();
}

toolkit::Button *CalculatorFixture::digitButton()
{
    return form.Button(1);
}

void CalculatorFixture::setDisplay(const QString &text)
{
    form.EDisplay()->setText(text);
    // An earlier benchmark may have left the plain window active.
    form.activateWindow();
    form.EDisplay()->setFocus();
    settle();
}

void CalculatorFixture::setPlainDisplay(const QString &text)
{
    plainDisplay->setText(text);
    plain.activateWindow();
    plainDisplay->setFocus();
    settle();
}

void CalculatorFixture::settle()
{
    // Delivers what is already posted, such as layout requests; processEvents() then also handles
    // window-system events and due timers, without waiting for new ones.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
