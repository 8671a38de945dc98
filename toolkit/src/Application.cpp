// SPDX-License-Identifier: MIT
#include "toolkit/Application.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

#include <QApplication>
#include <QWidget>

#include "DesktopWindow.h"
#include "PublishedDpi.h"
#include "QtTranslation.h"
#include "ScalingSettings.h"
#include "StartupEnvironment.h"
#include "WindowSystem.h"
#include "runtime/Failures.h"
#include "toolkit/Dialogs.h"
#include "toolkit/SystemFormat.h"

namespace toolkit {

namespace {

Application *current = nullptr;

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The C++ name of failure's type, as "std::out_of_range".
QString TypeName(const std::exception &failure)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(failure).name(), nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(failure).name());
}

} // namespace

namespace {

// Runs before the QApplication is made, as the choice of window system must. Ends the program
// when no window system can be used, as Qt would, but with a line that says why.
QApplication *MakeQtApplication(int &argc, char **argv)
{
    for (const std::string &line : detail::RefuseOutlandishScaling())
        detail::Warn(line);
    if (!detail::ChooseWindowSystem())
        std::exit(EXIT_FAILURE);
    if (const auto line = detail::HoldPublishedDpi())
        detail::Warn(*line);
    return new QApplication(argc, argv);
}

} // namespace

Application::Application(int &argc, char **argv)
    : m_qt(MakeQtApplication(argc, argv)), m_format(SystemFormatSettings())
{
    current = this;
    detail::InstallQtTranslation(*m_qt);
    detail::ReportRefusedDpiChanges();
}

Application::~Application()
{
    if (current == this)
        current = nullptr;
}

Application *Application::instance()
{
    return current;
}

void Application::setTitle(const QString &title)
{
    // Not the application display name: Qt would append it to every window title, and the
    // warning's caption is "Warning" alone. The desktop entry names the program to the desktop.
    m_title = title;
}

QString Application::title() const
{
    return m_title;
}

const runtime::FormatSettings &Application::formatSettings() const
{
    return m_format;
}

void Application::setFormatSettings(const runtime::FormatSettings &format)
{
    m_format = format;
}

bool Application::isDecimalSeparator(char32_t c) const
{
    const std::string_view separator = m_format.separator();
    return QString::fromUtf8(separator.data(), static_cast<qsizetype>(separator.size()))
        .toUcs4()
        .contains(c);
}

int Application::run(QWidget *mainWindow)
{
    mainWindow->show();
    // A window gone from under the program ends it as a close does.
    detail::OnDestroyedByOthers(mainWindow, [] { QCoreApplication::exit(0); });
    const int status = QApplication::exec();
    detail::EndBeforeWaylandTeardown(status);
    return status;
}

QString Application::withFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void Application::reportFailure(const QString &typeName, const QString &message)
{
    ShowError(m_title, withFullStop(message), typeName);
}

void Application::reportCurrentFailure() noexcept
{
    try {
        try {
            throw;
        } catch (const runtime::Exception &failure) {
            reportFailure(FromUtf8(failure.typeName()), FromUtf8(failure.message()));
        } catch (const std::exception &failure) {
            reportFailure(TypeName(failure), QString::fromUtf8(failure.what()));
        } catch (...) {
            reportFailure(QStringLiteral("Exception"), QStringLiteral("Unknown failure"));
        }
    } catch (...) {
        // The report itself failed (out of memory, most likely): there is nobody left to tell,
        // and letting it go on would end the program.
    }
}

} // namespace toolkit
