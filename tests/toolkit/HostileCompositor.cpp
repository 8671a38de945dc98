// SPDX-License-Identifier: MIT
#include "HostileCompositor.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A client's objects: the display is 1; wl_display.get_registry makes 2, the sync after it 3.
constexpr std::uint32_t displayId = 1, registryId = 2, syncId = 3;

void Put(std::vector<std::uint32_t> &message, std::uint32_t word)
{
    message.push_back(word);
}

// One event: the sender, the size and opcode word, then the arguments.
std::vector<std::uint32_t> Event(std::uint32_t sender, std::uint16_t opcode,
                                 const std::vector<std::uint32_t> &arguments)
{
    std::vector<std::uint32_t> message {sender,
                                        std::uint32_t((8 + 4 * arguments.size()) << 16) | opcode};
    message.insert(message.end(), arguments.begin(), arguments.end());
    return message;
}

// wl_registry.global(name, "wl_output", 1); a string is its length with the NUL, then its bytes
// padded to whole words.
std::vector<std::uint32_t> Global(std::uint32_t name)
{
    const char interface[12] = "wl_output";
    std::vector<std::uint32_t> arguments {name, 10};
    for (std::size_t i = 0; i < sizeof interface; i += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, interface + i, 4);
        Put(arguments, word);
    }
    Put(arguments, 1);
    return Event(registryId, 0, arguments);
}

// Writes message whole, waiting while the client's buffer is full; false once the client has
// gone or stop is set.
bool Send(int fd, const std::vector<std::uint32_t> &message, const std::atomic<bool> &stop)
{
    const auto *bytes = reinterpret_cast<const char *>(message.data());
    std::size_t left = message.size() * 4;
    while (left > 0 && !stop) {
        pollfd writable {fd, POLLOUT, 0};
        if (poll(&writable, 1, 50) <= 0)
            continue;
        const ssize_t sent = send(fd, bytes, left, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0)
            return false;
        bytes += sent;
        left -= std::size_t(sent);
    }
    return left == 0;
}

} // namespace

HostileCompositor::HostileCompositor(Silent) : HostileCompositor(0, false) { }

HostileCompositor::HostileCompositor(Flooding) : HostileCompositor(std::nullopt, false) { }

HostileCompositor::HostileCompositor(Announcing announcing)
    : HostileCompositor(announcing.globals, true)
{
}

HostileCompositor::HostileCompositor(std::optional<std::size_t> globals, bool answers)
    : m_globals(globals), m_answers(answers)
{
    std::string pattern = (fs::temp_directory_path() / "calc-wayland-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a runtime folder");
    m_folder = pattern;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = (m_folder / socketName).string();
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("the socket's path is too long");
    std::strcpy(address.sun_path, path.c_str());
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address)
        || listen(m_listener, 8))
        throw std::runtime_error("cannot listen on " + path);
    m_thread = std::thread([this] { serve(); });
}

HostileCompositor::~HostileCompositor()
{
    m_stop = true;
    m_thread.join();
    close(m_listener);
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

void HostileCompositor::serve()
{
    // Every client that connects is kept until the end, so that none sees its connection close.
    std::vector<int> clients;
    while (!m_stop) {
        pollfd incoming {m_listener, POLLIN, 0};
        if (poll(&incoming, 1, 50) <= 0)
            continue;
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        clients.push_back(client);
        bool open = true;
        for (std::uint32_t name = 1; open && (!m_globals || name <= *m_globals); ++name)
            open = Send(client, Global(name), m_stop);
        if (open && m_answers) {
            Send(client, Event(syncId, 0, {0}), m_stop);         // wl_callback.done
            Send(client, Event(displayId, 1, {syncId}), m_stop); // wl_display.delete_id
        }
    }
    for (int client : clients)
        close(client);
}
