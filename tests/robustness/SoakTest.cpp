// SPDX-License-Identifier: MIT
// The short soak: random actions through the window's own routing, every transition checked,
// and no growth of memory after the warm-up. `calc-soak` runs the long one.
#include <string>

#include <gtest/gtest.h>

#include "Memory.h"
#include "ScenarioDriver.h"
#include "Soak.h"
#include "TestApplication.h"
#include "calculator/Unit1.h"

namespace {

TEST(Soak, ThirtyThousandRandomActionsKeepEveryStateValid)
{
    toolkit::Application &application = TestApplication();
    application.setTitle(QStringLiteral("Calculadora"));
    application.setFormatSettings({","});
    TFrmCalc form;
    form.show();
    calcscript::ScenarioDriver driver(form);
    ASSERT_TRUE(driver.waitUntilReady());

    calcsoak::SoakOptions options;
    // A sanitizer build runs a few times slower, and its memory is not compared.
    options.actions = calcsoak::MemoryIsMeasurable() ? 30000 : 10000;
    options.warmUpActions = 10000;
    options.seed = 20261222;
    const calcsoak::SoakReport report = calcsoak::RunSoak(form, driver, options);

    EXPECT_EQ(report.actions, options.actions);
    // The random actions reach both dialogs, many times over.
    EXPECT_GT(report.failures, 100);
    EXPECT_GT(report.warnings, 100);
    EXPECT_EQ(report.violations, 0);
    for (const std::string &violation : report.firstViolations)
        ADD_FAILURE() << violation;
    if (calcsoak::MemoryIsMeasurable()) {
        const auto growth = calcsoak::CheckMemoryBound(report.warm, report.end);
        EXPECT_FALSE(growth) << *growth;
    }
}

} // namespace
