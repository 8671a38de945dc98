// SPDX-License-Identifier: MIT
#include "SideEffects.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <regex>
#include <string_view>

namespace {

namespace fs = std::filesystem;

const std::array modifyingCalls = {
    "mkdir",     "mkdirat",   "rename",  "renameat", "renameat2", "link",        "linkat",
    "symlink",   "symlinkat", "unlink",  "unlinkat", "rmdir",     "truncate",    "chmod",
    "fchmodat",  "chown",     "lchown",  "fchownat", "utime",     "utimes",      "utimensat",
    "futimesat", "mknod",     "mknodat", "setxattr", "lsetxattr", "removexattr", "lremovexattr"};
const std::array openingCalls = {"open", "openat", "openat2", "creat"};
const std::array writeFlags = {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND"};

template<class List> bool Contains(const List &list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

struct SystemCall
{
    std::string name;
    std::string arguments;
    bool succeeded = false;
};

// "openat(AT_FDCWD, \"/x\", O_RDONLY) = 3"; nothing for strace's own notes ("+++ exited").
std::optional<SystemCall> Parse(const std::string &line)
{
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(") = ");
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    SystemCall call {line.substr(0, open), line.substr(open + 1, close - open - 1)};
    const std::string result = line.substr(close + 4);
    call.succeeded = !result.empty() && result.front() >= '0' && result.front() <= '9';
    return call;
}

// The quoted strings of a call's arguments: its paths. strace escapes quotes inside them.
std::vector<std::string> QuotedStrings(const std::string &arguments)
{
    std::vector<std::string> strings;
    std::optional<std::string> current;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const char c = arguments[i];
        if (!current) {
            if (c == '"')
                current.emplace();
        } else if (c == '\\' && i + 1 < arguments.size()) {
            *current += arguments[++i];
        } else if (c == '"') {
            strings.push_back(*current);
            current.reset();
        } else {
            *current += c;
        }
    }
    return strings;
}

// Files that any Qt program may write, whatever it does itself.
class AllowedFiles
{
public:
    explicit AllowedFiles(const fs::path &home)
    {
        const std::string h =
            std::regex_replace(home.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
        // fontconfig writes the cache of a font folder whose cache is missing or out of date
        // (fonts installed without fc-cache) into the first cache folder it may write: the
        // system's when it runs as root, else the user's, which it creates. It writes a
        // temporary file, links it as a lock, writes "<hash>-le64.cache-N.NEW" and renames it.
        const std::string cacheFolder =
            "(/var/cache/fontconfig|" + h + "/\\.cache/fontconfig|" + h + "/\\.fontconfig)";
        m_patterns.emplace_back("^" + cacheFolder
                                + "/+([0-9a-f]{32}-[A-Za-z0-9_]+\\.cache-[0-9]+"
                                  "(\\.TMP-[A-Za-z0-9]+|\\.LCK|\\.NEW)?|CACHEDIR\\.TAG)$");
        m_patterns.emplace_back("^(" + h + "/\\.cache|" + cacheFolder + ")/*$");
        // libdbus, looking for a session bus when there is none, starts `dbus-launch` with
        // /dev/null as its standard input and output: a device, not a file.
        m_patterns.emplace_back("^/dev/null$");
    }

    bool allows(const std::string &path) const
    {
        return std::any_of(m_patterns.begin(), m_patterns.end(), [&](const std::regex &pattern) {
            return std::regex_match(path, pattern);
        });
    }

private:
    std::vector<std::regex> m_patterns;
};

bool OpensForWriting(const SystemCall &call)
{
    if (call.name == "creat")
        return true;
    return std::any_of(writeFlags.begin(), writeFlags.end(), [&](const char *flag) {
        return call.arguments.find(flag) != std::string::npos;
    });
}

std::optional<std::string> Judge(const SystemCall &call, const AllowedFiles &allowed)
{
    if (call.name == "socket" || call.name == "socketpair") {
        if (call.arguments.starts_with("AF_INET,") || call.arguments.starts_with("AF_INET6,"))
            return "internet socket";
        return std::nullopt;
    }
    if (call.arguments.find("sa_family=AF_INET") != std::string::npos)
        return "internet address";
    if (call.name == "bind" && call.succeeded
        && call.arguments.find("sun_path=\"") != std::string::npos)
        return "creates a socket file";

    const bool opening = Contains(openingCalls, call.name);
    const bool modifying =
        Contains(modifyingCalls, call.name) || (opening && OpensForWriting(call));
    if (!modifying || !call.succeeded)
        return std::nullopt;
    const std::vector<std::string> paths = QuotedStrings(call.arguments);
    const bool explained = !paths.empty()
        && std::all_of(paths.begin(), paths.end(),
                       [&](const std::string &path) { return allowed.allows(path); });
    if (explained)
        return std::nullopt;
    return "writes or creates a file";
}

std::vector<std::string> TraceLines(const fs::path &traceDirectory)
{
    std::vector<std::string> lines;
    for (const fs::directory_entry &file : fs::directory_iterator(traceDirectory)) {
        std::ifstream trace(file.path());
        for (std::string line; std::getline(trace, line);)
            lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

const char *const TracedSystemCalls =
    "trace=%file,socket,socketpair,connect,bind,listen,accept,accept4,sendto,sendmsg,sendmmsg";

std::optional<std::string> JudgeTraceLine(const std::string &line, const fs::path &home)
{
    const std::optional<SystemCall> call = Parse(line);
    if (!call)
        return std::nullopt;
    return Judge(*call, AllowedFiles(home));
}

std::vector<std::string> ExecutedPrograms(const fs::path &traceDirectory)
{
    std::vector<std::string> programs;
    for (const std::string &line : TraceLines(traceDirectory)) {
        const std::optional<SystemCall> call = Parse(line);
        if (call && call->name == "execve" && call->succeeded) {
            const std::vector<std::string> strings = QuotedStrings(call->arguments);
            if (!strings.empty())
                programs.push_back(strings.front());
        }
    }
    return programs;
}

std::vector<SideEffect> FindSideEffects(const fs::path &traceDirectory, const fs::path &home)
{
    const AllowedFiles allowed(home);
    std::vector<SideEffect> found;
    for (const std::string &line : TraceLines(traceDirectory)) {
        const std::optional<SystemCall> call = Parse(line);
        if (!call)
            continue;
        if (const std::optional<std::string> what = Judge(*call, allowed))
            found.push_back({*what, line});
    }
    return found;
}

std::vector<std::string> UnexplainedFiles(const fs::path &folder, const fs::path &home)
{
    const AllowedFiles allowed(home);
    std::vector<std::string> unexplained;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
        if (!allowed.allows(entry.path().string()))
            unexplained.push_back(entry.path().string());
    }
    return unexplained;
}
