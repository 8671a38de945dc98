// SPDX-License-Identifier: MIT
// calc-script as a program: its exit status, standard error and the lines it reads.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Runs the calc-script executable as a child process, feeds it a whole script on standard input
// and compares exit status, standard output and standard error with what is due. Each test goes
// through RunTool, which starts a new process in an environment freed of the host's display
// settings, so no state passes from one run to the next.
struct ToolRun
{
    // Stays -1 when the tool did not start, crashed or ran out of time, so such a run matches
    // neither 0 nor 2.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs calc-script with no screen and no platform chosen, as the tool must cope with.
ToolRun RunTool(const QStringList &arguments, const QByteArray &script,
                const QString &display = QString())
{
    // The rest of the environment is kept; just the variables that could steer Qt to a platform
    // are taken out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CALC_SCRIPT_PATH), arguments);
    process.write(script);
    // Gives the tool its end of input once the script is written; a tool that reads to the end
    // would otherwise wait until the timeout below.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(CalcScriptToolTest, StopsAtAnUnreadableLineNamingIt)
{
    const ToolRun run =
        RunTool({"--separator", ","}, "click 5\n# a comment\n\nclick 55\nclick 6\n");
    EXPECT_EQ(run.status, 2);
    // The one line is from "click 5": output made before the bad line is kept, and "click 6" after
    // it is not run.
    EXPECT_EQ(run.out,
              "{\"display\": \"5\", \"operation\": 0, \"first\": \"\", \"focus\": "
              "\"Button5\"}\n");
    // Comments and blank lines count: "click 55" is the third line with content but the fourth of
    // the input.
    EXPECT_TRUE(run.err.contains("line 4")) << run.err.toStdString();
}

TEST(CalcScriptToolTest, ReadsCarriageReturnsAndALastLineWithoutLineFeed)
{
    // The middle line holds just a carriage return and gives no output. The calculator's state
    // lives on between lines, so typing 2 after 1 shows 12.
    const ToolRun run = RunTool({}, "type 1\r\n\r\ntype 2");
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              "{\"display\": \"1\", \"operation\": 0, \"first\": \"\", \"focus\": "
              "\"EDisplay\"}\n"
              "{\"display\": \"12\", \"operation\": 0, \"first\": \"\", \"focus\": "
              "\"EDisplay\"}\n");
}

TEST(CalcScriptToolTest, ChoosesTheOffscreenPlatformEvenWithADisplaySet)
{
    const ToolRun run = RunTool({}, "type 7\n", QStringLiteral(":97"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("{\"display\": \"7\"")) << run.out.toStdString();
}

TEST(CalcScriptToolTest, RefusesArgumentsItDoesNotKnow)
{
    // An option without its value, one with an empty value, an unknown option and a stray file
    // name. The script itself is valid, so empty output shows that nothing ran before the refusal.
    for (const QStringList &arguments :
         {QStringList {"--separator"}, QStringList {"--separator", ""}, QStringList {"--sep", ","},
          QStringList {"script.txt"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ToolRun run = RunTool(arguments, "type 1\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("usage: calc-script")) << run.err.toStdString();
    }
}

} // namespace
