// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "XSession.h"

// A window manager on a test's X server, started with commandLine and ready once it holds the
// WM_S0 selection, has set _NET_SUPPORTING_WM_CHECK on the root window and has managed a window
// of the test's and let it go again; it ends with the object. Throws std::runtime_error, naming
// the window manager and the step it did not take, when it does not come up.
class WindowManager
{
public:
    WindowManager(const std::vector<std::string> &commandLine, XSession &x,
                  const std::string &displayName);

private:
    std::unique_ptr<ChildProcess> m_process;
};
