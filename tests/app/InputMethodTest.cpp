// SPDX-License-Identifier: MIT
// The real calculadora typed into through a real ibus-daemon and the engines users have, which
// commit other forms of the digits and operators than ASCII: the Chinese table's full-width
// "１２＋３", Hindi InScript's "१२". The calculator takes them for the ASCII they stand for.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IBusSession.h"
#include "RunningCalculadora.h"
#include "XSession.h"
#include "XvfbServer.h"

namespace {

struct EngineCase
{
    const char *name;
    const char *engine;
    std::vector<const char *> keys; // keysyms, typed in order
    const char *entry;              // what the display shows then
    const char *result;             // and after Enter
};

void PrintTo(const EngineCase &c, std::ostream *out)
{
    *out << c.name;
}

class ThroughIBus : public ::testing::TestWithParam<EngineCase>
{
protected:
    static void SetUpTestSuite()
    {
        server = std::make_unique<XvfbServer>();
        try {
            ibus = std::make_unique<IBusSession>(server->displayName());
        } catch (const std::runtime_error &error) {
            unavailable = error.what();
        }
    }
    static void TearDownTestSuite()
    {
        ibus.reset();
        server.reset();
    }

    void SetUp() override
    {
        if (!unavailable.empty())
            GTEST_SKIP() << unavailable;
        if (!ibus->useEngine(GetParam().engine))
            GTEST_SKIP() << "ibus has no engine " << GetParam().engine;
        x = std::make_unique<XSession>(server->displayName());
        calculator =
            std::make_unique<RunningCalculadora>(*x, server->displayName(), ibus->environment());
    }

    void TearDown() override
    {
        if (calculator && calculator->running()) {
            EXPECT_EQ(calculator->closeAndWait(), 0);
        }
    }

    static std::unique_ptr<XvfbServer> server;
    static std::unique_ptr<IBusSession> ibus;
    static std::string unavailable;
    std::unique_ptr<XSession> x;
    std::unique_ptr<RunningCalculadora> calculator;
};

std::unique_ptr<XvfbServer> ThroughIBus::server;
std::unique_ptr<IBusSession> ThroughIBus::ibus;
std::string ThroughIBus::unavailable;

TEST_P(ThroughIBus, DigitsAndOperatorsCalculate)
{
    // The engine answers each key over D-Bus, after the key: the display is read once it has
    // caught up.
    for (const char *key : GetParam().keys)
        x->key(key);
    std::string shown;
    EXPECT_TRUE(x->waitUntil([&] { return (shown = calculator->display()) == GetParam().entry; }))
        << "the display shows " << shown;
    x->key("Return");
    EXPECT_TRUE(x->waitUntil([&] { return (shown = calculator->display()) == GetParam().result; }))
        << "the display shows " << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ThroughIBus,
    ::testing::Values(
        // Its default mode commits the full-width "＋" for "+".
        EngineCase {"ChineseTable", "table:cangjie5", {"1", "2", "plus", "3"}, "3", "15"},
        // Its digit keys commit Devanagari digits; its "+" key is a letter, the keypad's is not.
        EngineCase {"HindiInscript", "m17n:hi:inscript", {"1", "2", "KP_Add", "3"}, "3", "15"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
