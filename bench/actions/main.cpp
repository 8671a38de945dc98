// SPDX-License-Identifier: MIT
// bench-actions: Google Benchmark's main with the application object the calculator needs, on
// the offscreen platform unless another is asked for.
#include <benchmark/benchmark.h>

#include "toolkit/Application.h"

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform says, for every window shown, that it cannot do what no benchmark needs.
void QuietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("does not support propagateSizeHints")))
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    previousHandler = qInstallMessageHandler(QuietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    toolkit::Application application(argc, argv);
    application.setTitle(QStringLiteral("Calculadora"));
    application.setFormatSettings({","});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
