// SPDX-License-Identifier: MIT
// A calculator touches nothing: a scripted session of the window, and one of the real program on
// an X server, each traced with `strace -ff` through every thread and child, open no internet
// socket and create, write or remove no file (see SideEffects.cpp for the few that Qt and
// fontconfig may write in any program, and why).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "SideEffects.h"

#ifdef CALC_PROGRAM
#include "RunningCalculadora.h"
#include "XSession.h"
#include "XvfbServer.h"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A trace line and the verdict expected for it. A failed call on a file has no effect and passes,
// but a refused internet socket is still reported, since the attempt alone counts. The fontconfig
// cases check that a path is judged by its file name and by where ".." leads, and that both ends
// of a rename must be acceptable.
struct TraceLineCase
{
    const char *line;
    const char *what; // nullptr: nothing wrong
};

// As strace writes them; the home folder is /home/u.
const TraceLineCase traceLines[] = {
    {R"(socket(AF_INET, SOCK_STREAM|SOCK_CLOEXEC, IPPROTO_IP) = 3)", "internet socket"},
    {R"(socket(AF_INET6, SOCK_DGRAM, IPPROTO_IP) = -1 EACCES (Permission denied))",
     "internet socket"},
    {R"(sendto(3, "x", 1, 0, {sa_family=AF_INET, sin_port=htons(53)}, 16) = 1)",
     "internet address"},
    {R"(socket(AF_UNIX, SOCK_STREAM|SOCK_CLOEXEC, 0) = 3)", nullptr},
    {R"(connect(3, {sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X1"}, 21) = 0)", nullptr},
    {R"(bind(3, {sa_family=AF_UNIX, sun_path="/home/u/s"}, 12) = 0)", "creates a socket file"},
    {R"(openat(AT_FDCWD, "/home/u/.config/x.conf", O_RDONLY|O_CLOEXEC) = 4)", nullptr},
    {R"(openat(AT_FDCWD, "/home/u/.config/x.conf", O_WRONLY|O_CREAT|O_TRUNC, 0666) = 4)",
     "writes or creates a file"},
    {R"(openat(AT_FDCWD, "/home/u/log", O_RDWR|O_APPEND) = -1 ENOENT (No such file))", nullptr},
    {R"(open("/home/u/x", O_RDWR) = 3)", "writes or creates a file"},
    {R"(creat("/tmp/x", 0600) = 3)", "writes or creates a file"},
    {R"(mkdir("/home/u/.local/share/calculadora", 0700) = 0)", "writes or creates a file"},
    {R"(mkdir("/run/user/0", 0700) = -1 EEXIST (File exists))", nullptr},
    {R"(unlinkat(AT_FDCWD, "/home/u/x", 0) = 0)", "writes or creates a file"},
    {R"(rename("/home/u/a", "/home/u/b") = 0)", "writes or creates a file"},
    {R"(openat(5, "relative", O_WRONLY|O_CREAT, 0600) = 6)", "writes or creates a file"},
    {R"(openat(AT_FDCWD, "/dev/null", O_RDWR) = 13)", nullptr},
    {R"(mkdir("/home/u/.cache", 0700) = 0)", nullptr},
    {R"(mkdir("/home/u/.cache/fontconfig", 0700) = 0)", nullptr},
    {R"(openat(AT_FDCWD, "/home/u/.cache/fontconfig/104a90579b4d37c5b8dad9f1180707c7-le64.cache-8.NEW", O_RDWR|O_CREAT|O_CLOEXEC, 0666) = 4)",
     nullptr},
    {R"(rename("/var/cache/fontconfig//104a90579b4d37c5b8dad9f1180707c7-le64.cache-8.NEW", "/var/cache/fontconfig//104a90579b4d37c5b8dad9f1180707c7-le64.cache-8") = 0)",
     nullptr},
    {R"(link("/var/cache/fontconfig//104a90579b4d37c5b8dad9f1180707c7-le64.cache-8.TMP-pGNP5D", "/var/cache/fontconfig//104a90579b4d37c5b8dad9f1180707c7-le64.cache-8.LCK") = 0)",
     nullptr},
    {R"(openat(AT_FDCWD, "/home/u/.cache/fontconfig/CACHEDIR.TAG", O_WRONLY|O_CREAT, 0666) = 4)",
     nullptr},
    {R"(openat(AT_FDCWD, "/home/u/.cache/fontconfig/notes.txt", O_WRONLY|O_CREAT, 0666) = 4)",
     "writes or creates a file"},
    {R"(openat(AT_FDCWD, "/var/cache/fontconfig/../../../etc/x", O_WRONLY|O_CREAT, 0666) = 4)",
     "writes or creates a file"},
    {R"(rename("/home/u/.cache/fontconfig/104a90579b4d37c5b8dad9f1180707c7-le64.cache-8.NEW", "/home/u/b") = 0)",
     "writes or creates a file"},
    {R"(openat(AT_FDCWD, "/home/u/.cache/calculadora/x", O_WRONLY|O_CREAT, 0666) = 4)",
     "writes or creates a file"},
    {R"(+++ exited with 0 +++)", nullptr},
};

TEST(SideEffects, EachTraceLineIsJudgedByWhatItDoes)
{
    for (const TraceLineCase &c : traceLines) {
        SCOPED_TRACE(c.line);
        const std::optional<std::string> what = JudgeTraceLine(c.line, "/home/u");
        // The null case is kept apart because a std::string cannot be built from a null pointer.
        if (c.what)
            EXPECT_EQ(what, std::string(c.what));
        else
            EXPECT_EQ(what, std::nullopt);
    }
}

// Traces the trivial program true and expects exit code 0. Strace passes on the exit code of the
// program it runs, so anything else means that tracing did not work here, as in a container that
// forbids ptrace.
bool StraceCanTrace()
{
    ChildProcess::Options quiet;
    quiet.quiet = true;
    ChildProcess probe({CALC_STRACE, "-f", "-o", "/dev/null", "true"}, quiet);
    return probe.waitForExit(30s) == 0;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper, and the test would go on. It comes first in a test,
// before folders or servers are made.
#define SKIP_UNLESS_STRACE_CAN_TRACE() \
    if (!StraceCanTrace()) \
    GTEST_SKIP() << "strace cannot trace here: ptrace is not permitted to this process"

// A traced run's own folders: an empty home and runtime folder, as a login session gives
// (XDG_RUNTIME_DIR set, the other XDG folders left to their defaults under the home), and the
// folder that the traces go to.
class TracedRun
{
public:
    TracedRun()
        : root(MakeTemporaryFolder()), home(root / "home"), runtime(root / "runtime"),
          traces(root / "traces")
    {
        // The folders start empty, so whatever is found in home or runtime afterwards was put
        // there by the traced run.
        for (const fs::path &folder : {home, runtime, traces})
            fs::create_directory(folder);
        // A runtime folder must belong to its user alone, mode 0700. The mode is replaced, not
        // added to, so that the umask has no say in it.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    }

    // Takes the traces and the session script along with the home. Both tests declare the run
    // before the processes that use these folders, so it is destroyed after them.
    ~TracedRun() { fs::remove_all(root); }

    // The changes that point a program at this run's folders and tell the tracing script what to
    // run and where to write. An entry without a value stands for a variable that must not be set:
    // an inherited XDG_CACHE_HOME, for example, would lead the program out of the empty home.
    ChildProcess::EnvironmentChanges environment(const std::string &program,
                                                 const std::string &input = {}) const
    {
        ChildProcess::EnvironmentChanges changes = {
            {"HOME", home.string()},
            {"XDG_RUNTIME_DIR", runtime.string()},
            {"XDG_CACHE_HOME", std::nullopt},
            {"XDG_CONFIG_HOME", std::nullopt},
            {"XDG_DATA_HOME", std::nullopt},
            {"XDG_STATE_HOME", std::nullopt},
            {"CALC_STRACE", CALC_STRACE},
            {"CALC_TRACED_CALLS", TracedSystemCalls},
            {"CALC_TRACE_DIR", traces.string()},
            {"CALC_TRACED_PROGRAM", program},
            {"CALC_TRACE_INPUT", std::nullopt},
        };
        // Without an input the entry stays empty, so a value inherited from the caller does not
        // reach the script.
        if (!input.empty())
            changes["CALC_TRACE_INPUT"] = input;
        // LeakSanitizer stops the world with ptrace when the program ends, and strace holds
        // ptrace already: in a sanitizer build the traced program runs without it.
        const char *sanitizer = std::getenv("ASAN_OPTIONS");
        // Options are separated by colons and a later one wins, so the caller's options are kept
        // and leak detection is still off: "halt_on_error=1" becomes
        // "halt_on_error=1:detect_leaks=0".
        changes["ASAN_OPTIONS"] =
            (sanitizer && *sanitizer ? std::string(sanitizer) + ":" : std::string())
            + "detect_leaks=0";
        return changes;
    }

    // The trace covers program, and shows nothing that a calculator must not do.
    void expectNoSideEffects(const std::string &program) const
    {
        // An empty trace would show no side effects either, so the program must first be found
        // among those executed.
        const std::vector<std::string> programs = ExecutedPrograms(traces);
        EXPECT_NE(std::find(programs.begin(), programs.end(), program), programs.end())
            << program << " does not appear in the trace";
        for (const SideEffect &effect : FindSideEffects(traces, home))
            ADD_FAILURE() << effect.what << ": " << effect.line;
        // A second look, at the disk itself instead of the trace. The traces folder is left out
        // because the tracing writes there.
        for (const fs::path &folder : {home, runtime}) {
            for (const std::string &file : UnexplainedFiles(folder, home))
                ADD_FAILURE() << "left behind: " << file;
        }
    }

    // Members are initialised in the order of declaration, and the other three paths are built
    // from root, so it has to stay first.
    const fs::path root;
    const fs::path home;
    const fs::path runtime;
    const fs::path traces;

private:
    // Static because it runs while root is being initialised, before the other members exist.
    static fs::path MakeTemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "calculadora-trace-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters in place, so it needs the
        // string's own writable buffer, and pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the traced run");
        return pattern;
    }
};

// Clicks, typed keys, pastes of markup and numbers, the three kinds of error box and the warning.
constexpr const char *session = "click 1\n"
                                "click 2\n"
                                "click +\n"
                                "click display\n"
                                "type 3\n"
                                "key Enter\n"
                                "paste <b>x</b>\n"
                                "click =\n"
                                "paste 5\n"
                                "click /\n"
                                "paste 0\n"
                                "key Enter\n"
                                "click /\n"
                                "paste 0\n"
                                "click =\n"
                                "key Escape\n"
                                "key Enter\n"
                                "paste 1,5\n"
                                "click *\n"
                                "click display\n"
                                "type 2\n"
                                "key Enter\n";

TEST(NoSideEffects, AScriptedSessionOfTheWindowTouchesNoFileAndNoNetwork)
{
    SKIP_UNLESS_STRACE_CAN_TRACE();
    TracedRun run;
    const fs::path input = run.root / "session";
    // The temporary stream is closed at the end of this statement, so the script is completely on
    // disk before the child starts. It lies in root, outside the two folders searched for
    // leftovers.
    std::ofstream(input) << session;
    auto environment = run.environment(CALC_SCRIPT, input.string());
    // Qt's offscreen platform needs no display, so this test also runs where there is no X server.
    environment["QT_QPA_PLATFORM"] = "offscreen";
    ChildProcess::Options options;
    options.environment = environment;
    options.captureOutput = true;
    ChildProcess traced({CALC_TRACED_SH, "--separator", ","}, options);
    const std::string output = traced.output();
    // A session that failed or hung ends the test here, since its output and trace would prove
    // nothing.
    ASSERT_EQ(traced.waitForExit(60s), 0);

    // The driver answers each command with one line, so equal counts show that the session ran to
    // its end.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'),
              std::count(session, session + std::char_traits<char>::length(session), '\n'));
    // 12 + 3 gives 15, the pasted markup fails to convert, 5 / 0 and then 0 / 0 give the two
    // arithmetic errors, Escape followed by Enter brings the warning, and 1,5 * 2 gives 3. A
    // session that missed one of these would leave that path untraced.
    for (const char *seen :
         {"\"display\": \"15\"", "\"failure\": \"EConvertError\"", "\"failure\": \"EZeroDivide\"",
          "\"failure\": \"EInvalidOp\"", "\"warning\": ", "\"display\": \"3\""}) {
        EXPECT_NE(output.find(seen), std::string::npos) << seen << " is not in\n" << output;
    }
    run.expectNoSideEffects(CALC_SCRIPT);
}

#ifdef CALC_PROGRAM
TEST(NoSideEffects, TheProgramOnAnXServerTouchesNoFileAndNoNetwork)
{
    SKIP_UNLESS_STRACE_CAN_TRACE();
    TracedRun run;
    XvfbServer server;
    XSession x(server.displayName());
    {
        // The inner scope ends the program before its trace is judged; what it writes while
        // closing has to be covered too.
        RunningCalculadora calculator(x, server.displayName(), run.environment(CALC_PROGRAM));
        x.type("12+3");
        x.key("Return");
        EXPECT_EQ(calculator.display(), "15");

        x.offerClipboard("<b>x</b>");
        // Selects the 15 left in the display, so that the paste replaces it and the message names
        // the markup alone.
        x.key("a", "Control_L");
        x.key("v", "Control_L");
        x.key("Return");
        // The Return further down is meant for the box, so the test cannot go on without one.
        ASSERT_TRUE(calculator.waitForDialog());
        EXPECT_EQ(calculator.dialogText(), "'<b>x</b>' is not a valid floating point value.");
        x.key("Return");
        ASSERT_TRUE(calculator.waitForNoDialog());
        // A box that has gone does not mean that the window has the keyboard back; keys sent
        // before that could be lost.
        ASSERT_TRUE(calculator.waitForFocus());

        x.key("Escape");
        x.key("Return");
        ASSERT_TRUE(calculator.waitForDialog());
        EXPECT_EQ(calculator.dialogText(), "Você Selecionou o botao de limpar Calculadora!");
        x.key("Return");
        ASSERT_TRUE(calculator.waitForNoDialog());
        // Closes the window in the ordinary way and expects exit code 0, so that a crash on the
        // way out fails the test.
        EXPECT_EQ(calculator.closeAndWait(), 0);
    }
    run.expectNoSideEffects(CALC_PROGRAM);
}
#endif

} // namespace
