// SPDX-License-Identifier: MIT
#include "QtTranslation.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace toolkit::detail {

namespace {

// The toolkit's texts are English, and C names no language: neither has a catalogue to load,
// which spares the start-up the search for one.
bool NeedsTranslation(const QStringList &languages)
{
    if (languages.isEmpty())
        return false;
    const QString &first = languages.front();
    return first != QLatin1String("C") && !first.startsWith(QLatin1String("en"));
}

} // namespace

void InstallQtTranslation(QCoreApplication &application)
{
    const QLocale locale;
    if (!NeedsTranslation(locale.uiLanguages()))
        return;
    auto *translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    // A catalogue of a right-to-left language would otherwise mirror every window once the
    // language change is delivered; the window descriptions are laid out left to right.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QCoreApplication::installTranslator(translator);
}

} // namespace toolkit::detail
