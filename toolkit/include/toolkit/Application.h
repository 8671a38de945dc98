// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <utility>

#include <QString>

#include "runtime/FormatSettings.h"

class QApplication;
class QWidget;

namespace toolkit {

// The application object: owns the QApplication, the title every error box carries, the
// locale's number format (read once, when the object is made) and the failure boundary that
// every event handler runs inside. There is one at a time.
class Application
{
public:
    Application(int &argc, char **argv);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The living application object, or nullptr.
    static Application *instance();

    // The caption of every error box.
    void setTitle(const QString &title);
    QString title() const;

    const runtime::FormatSettings &formatSettings() const;
    void setFormatSettings(const runtime::FormatSettings &format);
    // True when c is the decimal separator of formatSettings(), or one of its characters.
    bool isDecimalSeparator(char32_t c) const;

    // Shows mainWindow (a form places itself as its description asks) and runs the event loop
    // until the last window is closed, or another X client destroys mainWindow's native window;
    // returns the loop's exit code, 0 after either. On Wayland the process ends there, with that
    // code, before Qt's teardown of its Wayland client, which can hang.
    int run(QWidget *mainWindow);

    // The failure boundary: runs handler; a runtime::Exception, a std::exception or anything
    // else that escapes it is caught here and shown with reportFailure, so that nothing crosses
    // into Qt. Returns true when the handler ran to its end, false when it failed.
    template<class F> bool invoke(F &&handler) noexcept
    {
        try {
            std::forward<F>(handler)();
            return true;
        } catch (...) {
            reportCurrentFailure();
            return false;
        }
    }

    // The error report: message, with "." appended when it is not empty and its last character
    // comes after "." in code order; caption title(); the error icon; one "OK" button.
    void reportFailure(const QString &typeName, const QString &message);

    // message as reportFailure shows it.
    static QString withFullStop(const QString &message);

private:
    // Reports the exception being handled; called only inside a catch block.
    void reportCurrentFailure() noexcept;

    std::unique_ptr<QApplication> m_qt;
    QString m_title;
    runtime::FormatSettings m_format;
};

} // namespace toolkit
