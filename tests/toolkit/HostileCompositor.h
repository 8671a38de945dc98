// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

// A Wayland socket of the test's own whose server misbehaves: it accepts one client and then
// either never says a word, or announces globals (wl_output) without end, or announces a given
// number of them and answers the client's first wl_display.sync, as a compositor does. It knows
// no more of the protocol than that, which is what a client's first round trip meets.
class HostileCompositor
{
public:
    struct Silent
    {
    };
    struct Flooding
    {
    };
    struct Announcing
    {
        std::size_t globals;
    };

    explicit HostileCompositor(Silent);
    explicit HostileCompositor(Flooding);
    explicit HostileCompositor(Announcing announcing);
    ~HostileCompositor();
    HostileCompositor(const HostileCompositor &) = delete;
    HostileCompositor &operator=(const HostileCompositor &) = delete;

    // XDG_RUNTIME_DIR and WAYLAND_DISPLAY for a client of it.
    const std::filesystem::path &runtimeFolder() const { return m_folder; }
    static constexpr const char *socketName = "wayland-hostile";

private:
    explicit HostileCompositor(std::optional<std::size_t> globals, bool answers);
    void serve();

    std::filesystem::path m_folder;
    int m_listener = -1;
    std::optional<std::size_t> m_globals; // std::nullopt: without end
    bool m_answers;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};
