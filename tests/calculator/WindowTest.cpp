// SPDX-License-Identifier: MIT
#include <stdexcept>

#include <QInputMethodQueryEvent>
#include <QScreen>

#include "CalculatorWindow.h"

namespace {

using Window = CalculatorWindowTest;

TEST_F(Window, IsAFixedCentredCalculadoraWithoutMaximise)
{
    EXPECT_EQ(form.objectName(), QStringLiteral("FrmCalc"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Calculadora"));
    // A minimum and a maximum that both equal the current size leave nothing to resize, so these
    // three checks together say the window is fixed.
    EXPECT_EQ(form.size(), QSize(186, 174));
    EXPECT_EQ(form.minimumSize(), QSize(186, 174));
    EXPECT_EQ(form.maximumSize(), QSize(186, 174));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    const QPoint screenCentre = form.screen()->availableGeometry().center();
    // The tolerance covers integer rounding when a centre is halved: a frame off by one pixel on
    // each axis gives 1 + 1 = 2 and passes, one off by 2 and 1 gives 3 and fails.
    EXPECT_LE((form.frameGeometry().center() - screenCentre).manhattanLength(), 2);
    EXPECT_EQ(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    EXPECT_EQ(form.font().pointSize(), 8);
}

// The grid as it reads on screen: the caption at each place, and the button that holds it.
TEST_F(Window, ButtonsStandInTheirGrid)
{
    struct Place
    {
        int number; // Button(number)
        const char *name;
        const char *caption;
        int left;
        int top;
    };
    // Button numbers don't follow the captions: Button(1) shows "7" and Button(7) shows "1".
    // Columns are 40 apart and rows 32, so buttons of 33 x 28 leave gaps of 7 and 4.
    const Place grid[] = {
        {1, "Button1", "7", 16, 37},    {2, "Button2", "8", 56, 37},
        {3, "Button3", "9", 96, 37},    {14, "Button14", "/", 136, 37},
        {4, "Button4", "4", 16, 69},    {5, "Button5", "5", 56, 69},
        {6, "Button6", "6", 96, 69},    {13, "Button13", "*", 136, 69},
        {7, "Button7", "1", 16, 101},   {8, "Button8", "2", 56, 101},
        {9, "Button9", "3", 96, 101},   {10, "Button10", "-", 136, 101},
        {11, "Button11", "0", 16, 133}, {16, "Button16", "C", 56, 133},
        {15, "Button15", "=", 96, 133}, {12, "Button12", "+", 136, 133},
    };
    for (const Place &place : grid) {
        SCOPED_TRACE(place.name);
        const toolkit::Button *button = form.Button(place.number);
        // Fatal, because the checks below dereference the pointer.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), QString::fromUtf8(place.name));
        EXPECT_EQ(button->text(), QString::fromUtf8(place.caption));
        EXPECT_EQ(button->geometry(), QRect(place.left, place.top, 33, 28));
        // Click focus lets the mouse focus a button but keeps it out of the Tab order.
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);
    }
    EXPECT_EQ(form.EDisplay()->objectName(), QStringLiteral("EDisplay"));
    // The right edge lines up with the last button column: 16 + 153 = 136 + 33 = 169.
    EXPECT_EQ(form.EDisplay()->geometry(), QRect(16, 13, 153, 21));
    // The nearest numbers on either side of the valid range 1 to 16.
    for (int outside : {0, 17})
        EXPECT_THROW(form.Button(outside), std::out_of_range) << outside;
}

TEST_F(Window, TheDisplayIsTheOnlyTabStopAndHasNoLengthLimit)
{
    int tabStops = 0;
    // The focus chain is a ring, so the walk ends when it is back at the form, which isn't itself
    // examined.
    for (QWidget *w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            ++tabStops;
            EXPECT_EQ(w, form.EDisplay());
        }
    }
    EXPECT_EQ(tabStops, 1);

    // 40000 is above 32767, the default maximum length of a QLineEdit, so a display left at such a
    // limit would cut the text and miss the 40001 expected below.
    form.EDisplay()->setText(QString(40000, QLatin1Char('9')));
    window.click(QLatin1Char('1'));
    EXPECT_EQ(window.display().size(), 40001);
    EXPECT_TRUE(window.display().endsWith(QLatin1Char('1')));
}

// What an on-screen keyboard asks the focused widget before it shows its keys.
TEST_F(Window, TheDisplayAsksOnScreenKeyboardsForNumbers)
{
    // Makes sure that the query below goes to the display and not to another object or null.
    ASSERT_EQ(QGuiApplication::focusObject(), form.EDisplay());
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
    // Compares the whole set of hints, so an additional hint fails as well as a missing one.
    EXPECT_EQ(query.value(Qt::ImHints).toInt(), int(Qt::ImhFormattedNumbersOnly));
}

} // namespace
