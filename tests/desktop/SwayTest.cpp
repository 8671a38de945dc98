// SPDX-License-Identifier: MIT
// The real program as a native Wayland client of a headless sway: its toplevel is named for
// the desktop entry and of fixed size, typed keys calculate, the error box is a toplevel of its
// own, and a close request ends the program with status 0.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "SwaySession.h"

namespace {

using namespace std::chrono_literals;

const std::string appId = std::filesystem::path(CALC_DESKTOP_ENTRY).stem().string();

// The first processor that this test may run on, as taskset names it.
std::string FirstProcessor()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        const std::string key = "Cpus_allowed_list:";
        if (line.starts_with(key)) {
            const auto first = line.find_first_not_of(" \t", key.size());
            return line.substr(first, line.find_first_of(",-", first) - first);
        }
    }
    return "0";
}

// The toplevels in sway's tree whose app_id is the program's, tiled or floating.
void CollectToplevels(const QJsonObject &node, std::vector<QJsonObject> &found)
{
    if (node.value(QStringLiteral("app_id")).toString().toStdString() == appId)
        found.push_back(node);
    for (const char *children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
            CollectToplevels(child.toObject(), found);
    }
}

// The app_id of every window in sway's tree, each followed by a space.
std::string AppIds(const QJsonObject &node)
{
    std::string ids = node.value(QStringLiteral("app_id")).toString().toStdString();
    if (!ids.empty())
        ids += ' ';
    for (const char *children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
            ids += AppIds(child.toObject());
    }
    return ids;
}

class UnderSway : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { sway = std::make_unique<SwaySession>(); }
    static void TearDownTestSuite() { sway.reset(); }

    void SetUp() override
    {
        log = sway->folder() / "calculadora.log";
        auto environment = sway->clientEnvironment();
        environment.insert({{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DEBUG", "client"}});
        // Qt's Wayland plugins leave libwayland's proxies to the end of the process and are
        // unloaded before LeakSanitizer looks, so that its reports name no owner; the program's
        // own code is leak-checked on X11 and offscreen.
        const char *sanitizer = std::getenv("ASAN_OPTIONS");
        environment["ASAN_OPTIONS"] =
            (sanitizer && *sanitizer ? std::string(sanitizer) + ":" : std::string())
            + "detect_leaks=0";
        // The protocol log that WAYLAND_DEBUG writes to standard error goes to a file. The
        // program runs on one processor, as on a small machine or a busy one: its threads then
        // take turns, and the main thread gets far ahead of a thread it has woken.
        calculator = std::make_unique<ChildProcess>(
            std::vector<std::string> {"taskset", "-c", FirstProcessor(), "sh", "-c",
                                      "exec \"$0\" 2>\"$1\"", CALCULADORA, log.string()},
            ChildProcess::Options {.environment = environment});
        ASSERT_TRUE(WaitUntil([&] { return toplevels().size() == 1; }, 30s))
            << "the windows' app_ids: " << AppIds(tree());
    }

    // A close request that comes while a box still holds the program modal is refused, as it
    // should be; it is asked again until the program ends.
    void TearDown() override
    {
        std::string answer;
        EXPECT_TRUE(WaitUntil([&] {
            answer = sway->run({"swaymsg", "[app_id=\"" + appId + "\"] kill"});
            return calculator->waitForExit(1s).has_value();
        })) << "swaymsg: "
            << answer << "; toplevels: " << toplevels().size()
            << "; the program's last request: " << lastLine();
        EXPECT_EQ(calculator->waitForExit(0s), 0);
    }

    QJsonObject tree()
    {
        const std::string json = sway->run({"swaymsg", "-r", "-t", "get_tree"});
        return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    }

    std::vector<QJsonObject> toplevels()
    {
        std::vector<QJsonObject> found;
        CollectToplevels(tree(), found);
        return found;
    }

    // The last request of this name in the program's protocol log, as "(186, 174)".
    std::string lastRequest(const std::string &name)
    {
        std::ifstream in(log);
        std::string arguments;
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find("." + name + "(");
            if (at != std::string::npos && line.find("-> ") != std::string::npos)
                arguments = line.substr(at + name.size() + 1);
        }
        return arguments;
    }

    std::string lastLine()
    {
        std::ifstream in(log);
        std::string last;
        for (std::string line; std::getline(in, line);)
            last = line;
        return last;
    }

    // One wtype call is one new virtual keyboard, whose keymap the program takes in when the
    // call starts: a key sent at once can be lost, so each call waits first, and a sequence
    // goes in one call.
    void type(const std::vector<std::string> &wtypeArguments)
    {
        std::vector<std::string> commandLine {"wtype", "-s", "300"};
        commandLine.insert(commandLine.end(), wtypeArguments.begin(), wtypeArguments.end());
        sway->run(commandLine);
    }

    static std::unique_ptr<SwaySession> sway;
    std::filesystem::path log;
    std::unique_ptr<ChildProcess> calculator;
};

std::unique_ptr<SwaySession> UnderSway::sway;

TEST_F(UnderSway, TheToplevelIsNamedForTheDesktopEntryAndOfFixedSize)
{
    const QJsonObject window = toplevels().front();
    EXPECT_EQ(window.value(QStringLiteral("name")).toString(), QStringLiteral("Calculadora"));
    const QJsonObject geometry = window.value(QStringLiteral("geometry")).toObject();
    EXPECT_EQ(geometry.value(QStringLiteral("width")).toInt(), 186);
    EXPECT_EQ(geometry.value(QStringLiteral("height")).toInt(), 174);
    EXPECT_EQ(lastRequest("set_min_size"), "(186, 174)");
    EXPECT_EQ(lastRequest("set_max_size"), "(186, 174)");
}

TEST_F(UnderSway, TypedSumShowsItsResult)
{
    type({"12+3", "-k", "Return"});
    // The display's text, copied as a user copies it, read from the compositor's clipboard.
    std::string copied;
    EXPECT_TRUE(WaitUntil([&] {
        type({"-M", "ctrl", "a", "c", "-m", "ctrl"});
        copied = sway->run({"wl-paste", "--no-newline"});
        return copied == "15";
    })) << "copied: "
        << copied;
}

TEST_F(UnderSway, TheErrorBoxIsAToplevelOfItsOwn)
{
    type({"5/0", "-k", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return toplevels().size() == 2; }));
    type({"-k", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return toplevels().size() == 1; }));
}

// Where only /dev is bound into a chroot, /dev/shm is a folder that only root may write, and
// sway (run as nobody there) dies: the session says so before it starts sway.
TEST(SwaySharedMemory, IsUsableOnlyWhereSwaysUserMayWrite)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "calc-shm-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path folder = pattern;
    const uid_t me = geteuid(), other = me + 1;
    struct Case
    {
        mode_t mode;
        uid_t user;
        bool usable;
    };
    for (const Case &c : {Case {01777, other, true}, Case {0755, other, false},
                          Case {0700, me, true}, Case {0775, other, false}}) {
        chmod(folder.c_str(), c.mode);
        const auto problem = SwaySession::sharedMemoryProblem(folder, c.user);
        EXPECT_EQ(!problem, c.usable) << std::oct << c.mode << std::dec << " as uid " << c.user;
        if (problem) {
            EXPECT_NE(problem->find("mount -t tmpfs -o mode=1777 shm " + pattern),
                      std::string::npos)
                << *problem;
        }
    }
    std::filesystem::remove(folder);
    EXPECT_TRUE(SwaySession::sharedMemoryProblem(folder, me));
}

} // namespace
