// SPDX-License-Identifier: MIT
// A screen reader names each button by its caption and says in words what an operator or
// command button does; punctuation alone is lost at a reader's lower punctuation levels.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>

#include "TestApplication.h"
#include "calculator/Unit1.h"

namespace {

TEST(ButtonWords, OperatorsAndCommandsAreDescribedInPortugueseDigitsNeedNone)
{
    TestApplication();
    TFrmCalc form;
    struct Button
    {
        const char *objectName;
        const char *caption;
        const char *description;
    };
    const Button buttons[] = {
        {"Button10", "-", "Subtrair"}, {"Button12", "+", "Somar"}, {"Button13", "*", "Multiplicar"},
        {"Button14", "/", "Dividir"},  {"Button15", "=", "Igual"}, {"Button16", "C", "Limpar"},
        {"Button1", "7", ""},          {"Button11", "0", ""},
    };
    for (const Button &b : buttons) {
        SCOPED_TRACE(b.objectName);
        auto *button = form.findChild<QPushButton *>(QString::fromLatin1(b.objectName));
        ASSERT_NE(button, nullptr);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(b.caption));
        EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf8(b.description));
    }
}

} // namespace
