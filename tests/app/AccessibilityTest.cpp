// SPDX-License-Identifier: MIT
// What a screen reader learns of the calculator window through Qt's accessibility.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QTest>

#include "TestApplication.h"
#include "calculator/Unit1.h"

namespace {

// Builds the calculator form in-process and asks Qt's accessibility layer for its buttons, display
// and window, comparing roles, names and text with what the user sees. Each test makes the
// application before the form, since a QWidget needs one. Lookups go through one helper whose
// EXPECT records a null interface but does not stop the caller, so the tests assert again before
// using the pointer.
QAccessibleInterface *Accessible(QObject *object)
{
    QAccessibleInterface *result = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(result, nullptr);
    return result;
}

TEST(Accessibility, EachButtonIsNamedByItsCaption)
{
    TestApplication();
    TFrmCalc form;
    const std::pair<const char *, const char *> captions[] = {
        {"Button1", "7"},  {"Button2", "8"},  {"Button3", "9"},  {"Button4", "4"},
        {"Button5", "5"},  {"Button6", "6"},  {"Button7", "1"},  {"Button8", "2"},
        {"Button9", "3"},  {"Button11", "0"}, {"Button10", "-"}, {"Button12", "+"},
        {"Button13", "*"}, {"Button14", "/"}, {"Button15", "="}, {"Button16", "C"},
    };
    for (const auto &[objectName, caption] : captions) {
        SCOPED_TRACE(objectName);
        auto *button = form.findChild<QPushButton *>(QString::fromLatin1(objectName));
        // ASSERT leaves the whole test, so a missing button also ends the loop and later rows go
        // unchecked.
        ASSERT_NE(button, nullptr);
        QAccessibleInterface *accessible = Accessible(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(caption));
    }
}

TEST(Accessibility, DisplayExposesItsText)
{
    TestApplication();
    TFrmCalc form;
    QTest::mouseClick(form.Button(7), Qt::LeftButton); // "1"
    QTest::mouseClick(form.Button(8), Qt::LeftButton); // "2"

    QAccessibleInterface *display = Accessible(form.EDisplay());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->role(), QAccessible::EditableText);
    // The name says which control this is and the value what it holds: after the two clicks the
    // name is Visor and the value 12.
    EXPECT_EQ(display->text(QAccessible::Name), QStringLiteral("Visor"));
    EXPECT_EQ(display->text(QAccessible::Value), QStringLiteral("12"));
    QAccessibleTextInterface *text = display->textInterface();
    ASSERT_NE(text, nullptr);
    // The end offset is exclusive, so a count of 2 reads offsets 0 and 1.
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("12"));
}

TEST(Accessibility, WindowIsNamedByItsTitle)
{
    TestApplication();
    TFrmCalc form;
    // As a screen reader meets it: Qt 6.11 names a window by its title only once it is shown.
    form.show();
    QAccessibleInterface *window = Accessible(&form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Calculadora"));
}

} // namespace
