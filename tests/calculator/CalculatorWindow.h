// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "TestApplication.h"
#include "calculator/Unit1.h"
#include "toolkit/Dialogs.h"

// A shown and active calculator window with its dialogs recorded, driven by real widget events:
// mouse clicks on the buttons and keys sent to whatever holds the focus.
class CalculatorWindow
{
public:
    explicit CalculatorWindow(const char *separator = ",")
    {
        application.setTitle(QStringLiteral("Calculadora"));
        application.setFormatSettings({separator});
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    ~CalculatorWindow() { application.setFormatSettings({","}); }

    toolkit::Button *button(QChar caption)
    {
        for (toolkit::Button *candidate : form.findChildren<toolkit::Button *>()) {
            if (candidate->text() == caption)
                return candidate;
        }
        ADD_FAILURE() << "no button " << QString(caption).toStdString();
        return nullptr;
    }

    void click(QChar caption)
    {
        if (toolkit::Button *target = button(caption))
            QTest::mouseClick(target, Qt::LeftButton);
    }

    QWidget *focus() const { return QApplication::focusWidget(); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focus(), key, modifiers);
    }

    void type(const QString &text) { QTest::keyClicks(focus(), text); }

    // A key as the X11 platform plugin delivers it, with the text X11 gives it.
    void x11Key(int key, Qt::KeyboardModifiers modifiers, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(focus(), &press);
        QCoreApplication::sendEvent(focus(), &release);
    }

    // A key with its keysym as the Wayland platform plugin delivers it, without modifiers.
    void nativeKey(int key, quint32 keysym, const QString &text)
    {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, 0, keysym, 0, text);
            QCoreApplication::sendEvent(focus(), &event);
        }
    }

    // A text committed by an input method (a dead key, compose, IBus), to the focused control.
    void commit(const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(focus(), &event);
    }

    QString display() const { return form.EDisplay()->text(); }

    toolkit::Application &application = TestApplication(); // before any widget
    TFrmCalc form;
    toolkit::DialogRecorder recorder;
};

// The fixture of the tests that drive one window in its start state.
class CalculatorWindowTest : public testing::Test
{
protected:
    CalculatorWindow window;
    TFrmCalc &form = window.form;
};
