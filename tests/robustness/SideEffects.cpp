// SPDX-License-Identifier: MIT
#include "SideEffects.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Turns strace output into a list of what a run did to files and sockets. Each line goes through
// Parse, which splits it into a SystemCall, and then through Judge, which returns a short
// description of the side effect or nothing. Judge asks AllowedFiles whether the paths quoted in a
// modifying call are ones a Qt program may touch anyway. UnexplainedFiles puts the same question
// to a folder on disk, without a trace. No state is kept between calls: each entry point builds
// its own AllowedFiles from the home it is given.
const std::array modifyingCalls = {
    "mkdir",     "mkdirat",   "rename",  "renameat", "renameat2", "link",        "linkat",
    "symlink",   "symlinkat", "unlink",  "unlinkat", "rmdir",     "truncate",    "chmod",
    "fchmodat",  "chown",     "lchown",  "fchownat", "utime",     "utimes",      "utimensat",
    "futimesat", "mknod",     "mknodat", "setxattr", "lsetxattr", "removexattr", "lremovexattr"};
// These count as modifying only when OpensForWriting agrees, so a plain read passes.
const std::array openingCalls = {"open", "openat", "openat2", "creat"};
const std::array writeFlags = {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND"};

// A template because the arrays differ in length. Comparing with a string_view compares the
// characters, not the pointers.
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
    // The name ends at the first parenthesis, but the result is sought from the end, because a
    // quoted path may itself hold ") = ". In openat(AT_FDCWD, "/x", O_RDONLY) = 3 the name is the
    // first 6 characters and the result is "3".
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(") = ");
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    SystemCall call {line.substr(0, open), line.substr(open + 1, close - open - 1)};
    const std::string result = line.substr(close + 4);
    // A failed call shows "-1 ENOENT ..." and one that never returned shows "?", so a leading
    // digit means success.
    call.succeeded = !result.empty() && result.front() >= '0' && result.front() <= '9';
    return call;
}

// The quoted strings of a call's arguments: its paths. strace escapes quotes inside them.
std::vector<std::string> QuotedStrings(const std::string &arguments)
{
    std::vector<std::string> strings;
    // Holds a value only between an opening and a closing quote, which keeps an empty quoted
    // string distinct from being outside one.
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

bool AllOf(std::string_view text, bool (*accepts)(char))
{
    // all_of is true for an empty range, so emptiness is refused here; otherwise a cache name
    // without architecture or version would pass.
    return !text.empty() && std::all_of(text.begin(), text.end(), accepts);
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsWordCharacter(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// "<32 hex digits>-<architecture>.cache-<version>", with ".TMP-<letters>", ".LCK" or ".NEW"
// after it while fontconfig writes it; or the "CACHEDIR.TAG" it puts in a folder it made.
bool IsFontCacheFileName(std::string_view name)
{
    if (name == "CACHEDIR.TAG")
        return true;
    // The suffixes come off from the end inwards, so "<hash>-le64.cache-9.NEW" is checked as
    // "<hash>-le64.cache-9".
    if (name.ends_with(".LCK") || name.ends_with(".NEW"))
        name.remove_suffix(4);
    if (const std::size_t temporary = name.rfind(".TMP-"); temporary != std::string_view::npos) {
        if (!AllOf(name.substr(temporary + 5), IsWordCharacter))
            return false;
        name = name.substr(0, temporary);
    }
    const std::size_t version = name.rfind(".cache-");
    // The size is tested before name[32] is read. The hash takes indexes 0 to 31 and the dash 32,
    // so the architecture starts at 33 and ".cache-" cannot begin earlier.
    if (name.size() < 33 || name[32] != '-' || version == std::string_view::npos || version < 33)
        return false;
    // None of these character sets holds a slash, so a file in a subfolder of the cache is refused
    // too.
    return AllOf(name.substr(0, 32), IsHexDigit)
        && AllOf(name.substr(33, version - 33), IsWordCharacter)
        && AllOf(name.substr(version + 7), IsDigit);
}

std::string_view WithoutTrailingSlashes(std::string_view path)
{
    // Stops at one character so that "/" stays itself.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

// Files that any Qt program may write, whatever it does itself.
class AllowedFiles
{
public:
    // fontconfig writes the cache of a font folder whose cache is missing or out of date (fonts
    // installed without fc-cache) into the first cache folder it may write: the system's when
    // it runs as root, else the user's, which it creates. It writes a temporary file, links it
    // as a lock, writes "<hash>-le64.cache-N.NEW" and renames that into place.
    explicit AllowedFiles(const fs::path &home)
        : m_home(home.string()), m_fontCaches(FontCacheFolders(m_home))
    {
    }

    bool allows(std::string_view path) const
    {
        // A device, not a file: opened for writing to throw output away (libdbus gives it to
        // the `dbus-launch` it starts when it knows of no session bus).
        if (path == "/dev/null")
            return true;
        path = WithoutTrailingSlashes(path);
        // Only the folder itself, which has to exist before fontconfig's folder can be made in it;
        // other entries under it are not covered.
        if (path == m_home + "/.cache")
            return true;
        for (const std::string &folder : m_fontCaches) {
            if (path == folder)
                return true;
            // The added slash keeps a sibling such as "/var/cache/fontconfig2" from matching.
            if (!path.starts_with(folder + "/"))
                continue;
            std::string_view name = path.substr(folder.size());
            // Doubled slashes are legal in a path, so "fontconfig//name" must give "name".
            while (name.starts_with('/'))
                name.remove_prefix(1);
            return IsFontCacheFileName(name);
        }
        return false;
    }

private:
    static std::array<std::string, 3> FontCacheFolders(const std::string &home)
    {
        return {"/var/cache/fontconfig", home + "/.cache/fontconfig", home + "/.fontconfig"};
    }

    // Must stay declared before m_fontCaches, whose initializer reads it: members are initialized
    // in declaration order.
    std::string m_home;
    std::array<std::string, 3> m_fontCaches;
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
        // Judged even when the call failed, since the attempt is already a side effect. The comma
        // separates AF_INET from AF_INET6.
        if (call.arguments.starts_with("AF_INET,") || call.arguments.starts_with("AF_INET6,"))
            return "internet socket";
        return std::nullopt;
    }
    // Also matches AF_INET6, which begins the same way.
    if (call.arguments.find("sa_family=AF_INET") != std::string::npos)
        return "internet address";
    // strace writes an abstract socket name as sun_path=@"...", which creates no file and does not
    // match.
    if (call.name == "bind" && call.succeeded
        && call.arguments.find("sun_path=\"") != std::string::npos)
        return "creates a socket file";

    const bool opening = Contains(openingCalls, call.name);
    const bool modifying =
        Contains(modifyingCalls, call.name) || (opening && OpensForWriting(call));
    // A failed call changed nothing on disk.
    if (!modifying || !call.succeeded)
        return std::nullopt;
    const std::vector<std::string> paths = QuotedStrings(call.arguments);
    // Every path must be allowed, so a rename out of the cache folder is reported. A call with no
    // quoted path counts as unexplained.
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
    // Files come in no particular order, so lines are in sequence only within one process.
    for (const fs::directory_entry &file : fs::directory_iterator(traceDirectory)) {
        std::ifstream trace(file.path());
        for (std::string line; std::getline(trace, line);)
            lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

// Judge and ExecutedPrograms can only see what this filter records; execve arrives through %file.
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
            // The first string is the program's path; the following ones are its arguments.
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
    // Entries start with folder as it was passed and are compared as text, so folder and home must
    // be spelled the same way. An unexplained folder is listed along with its contents.
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
        if (!allowed.allows(entry.path().string()))
            unexplained.push_back(entry.path().string());
    }
    return unexplained;
}
