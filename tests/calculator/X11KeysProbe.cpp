// SPDX-License-Identifier: MIT
// Shows the calculator on a real X server for x11-keys.sh: prints "ready" once the display has
// the focus, and on F12 prints the display, the pending operation and the first operand, then
// ends. Dialogs are recorded, and printed as well.
#include <cstdio>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "calculator/Unit1.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"

namespace {

class ReportOnF12 : public QObject
{
public:
    explicit ReportOnF12(TFrmCalc &form) : m_form(form) { }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F12)
            return false;
        if (!m_reported) {
            m_reported = true;
            std::printf("display=%s operation=%d first=%s\n", qPrintable(m_form.EDisplay()->text()),
                        static_cast<int>(m_form.operation()), qPrintable(m_form.firstOperand()));
            std::fflush(stdout);
            QCoreApplication::quit();
        }
        return true;
    }

private:
    TFrmCalc &m_form;
    bool m_reported = false;
};

} // namespace

int main(int argc, char **argv)
{
    toolkit::Application application(argc, argv);
    application.setFormatSettings({","});
    toolkit::DialogRecorder recorder;
    TFrmCalc form;
    ReportOnF12 report(form);
    qApp->installEventFilter(&report);
    form.show();
    form.activateWindow();

    QTimer readiness;
    QObject::connect(&readiness, &QTimer::timeout, [&] {
        if (form.isActiveWindow() && QApplication::focusWidget() == form.EDisplay()) {
            readiness.stop();
            std::printf("ready\n");
            std::fflush(stdout);
        }
    });
    readiness.start(20);
    const int status = QApplication::exec();
    for (const toolkit::DialogRecord &dialog : recorder.records())
        std::printf("dialog=%s\n", qPrintable(dialog.text));
    return status;
}
