// SPDX-License-Identifier: MIT
// The real program started under a Wayland compositor that never answers or floods its globals:
// it comes up on the X server beside it, or without one ends at once with a line that says why,
// instead of waiting or growing for ever.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "HostileCompositor.h"
#include "RunningCalculadora.h"
#include "XSession.h"
#include "XvfbServer.h"

namespace {

using namespace std::chrono_literals;

struct Hostile
{
    const char *name;
    std::function<std::unique_ptr<HostileCompositor>()> make;
};

void PrintTo(const Hostile &row, std::ostream *out)
{
    *out << row.name;
}

std::vector<Hostile> Compositors()
{
    return {{"Silent",
             [] { return std::make_unique<HostileCompositor>(HostileCompositor::Silent {}); }},
            {"Flooding",
             [] { return std::make_unique<HostileCompositor>(HostileCompositor::Flooding {}); }}};
}

ChildProcess::EnvironmentChanges ClientOf(const HostileCompositor &compositor)
{
    return {{"XDG_RUNTIME_DIR", compositor.runtimeFolder().string()},
            {"WAYLAND_DISPLAY", HostileCompositor::socketName},
            {"QT_QPA_PLATFORM", std::nullopt}};
}

class UnderAHostileCompositor : public ::testing::TestWithParam<Hostile>
{
protected:
    std::unique_ptr<HostileCompositor> compositor = GetParam().make();
};

TEST_P(UnderAHostileCompositor, TheWindowComesUpOnTheXServerBeside)
{
    XvfbServer server;
    XSession x(server.displayName());
    RunningCalculadora calculator(x, server.displayName(), ClientOf(*compositor));
    x.type("2*3");
    x.key("Return");
    EXPECT_EQ(calculator.display(), "6");
    EXPECT_EQ(calculator.closeAndWait(), 0);
}

TEST_P(UnderAHostileCompositor, WithoutAnXServerItEndsWithALineThatSaysWhy)
{
    auto environment = ClientOf(*compositor);
    environment.insert({"DISPLAY", std::nullopt});
    ChildProcess program({CALCULADORA},
                         ChildProcess::Options {.environment = environment, .captureError = true});
    const std::string error = program.outputs().err;
    EXPECT_EQ(program.waitForExit(30s), 1);
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_NE(error.find("Wayland compositor"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Compositors, UnderAHostileCompositor, ::testing::ValuesIn(Compositors()),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
