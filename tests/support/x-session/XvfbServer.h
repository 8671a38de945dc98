// SPDX-License-Identifier: MIT
#pragma once

#include "ChildProcess.h"

#include <memory>
#include <string>

// A private X server for one test program. Xvfb chooses a free display number itself and
// writes it to a pipe once it accepts connections, so nothing waits by guessing.
class XvfbServer
{
public:
    XvfbServer(); // throws std::runtime_error when the server does not come up
    ~XvfbServer();

    const std::string &displayName() const { return m_displayName; } // ":N"

private:
    std::unique_ptr<ChildProcess> m_process;
    std::string m_displayName;
};
