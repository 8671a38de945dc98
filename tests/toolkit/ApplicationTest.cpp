// SPDX-License-Identifier: MIT
#include <stdexcept>

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "TestApplication.h"
#include "runtime/Failures.h"
#include "toolkit/Dialogs.h"

namespace {

using toolkit::Application;
using toolkit::DialogKind;
using toolkit::DialogRecorder;

// The report appends "." only when the last character's code comes after ".".
TEST(FullStopRule, AppendsOnlyAfterCharactersAboveFullStop)
{
    struct Case
    {
        const char *message;
        const char *shown;
    };
    // The codes decide: space (0x20) and newline (0x0A) lie below "." (0x2E), "0" (0x30) and "é"
    // (0xE9) above it. An empty message has no last character and stays empty.
    const Case cases[] = {
        {"Floating point division by zero", "Floating point division by zero."},
        {"", ""},
        {"Done.", "Done."},
        {"Cleared!", "Cleared!"},    // '!' is below '.'
        {"ends in -", "ends in -"},  // '-' is just below '.'
        {"ends in /", "ends in /."}, // '/' is just above '.'
        {"'' is not a valid floating point value", "'' is not a valid floating point value."},
        {"ends in é", "ends in é."},
        {"ends in space ", "ends in space "},
        {"code 0", "code 0."},
        {"'12a'", "'12a'"}, // '\'' is below '.'
        {"line\n", "line\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Decoding first makes "é" one character; its two UTF-8 bytes are never compared singly.
        EXPECT_EQ(Application::withFullStop(QString::fromUtf8(c.message)),
                  QString::fromUtf8(c.shown));
    }
}

TEST(FailureBoundary, ReportsEachKindOfFailureAndCarriesOn)
{
    Application &application = TestApplication();
    application.setTitle(QStringLiteral("Calculadora"));
    // Has to exist before the first failure, since it collects the dialogs that invoke() raises
    // from here on.
    DialogRecorder recorder;

    // invoke() returns false when the callable threw, and the exception itself does not reach the
    // test.
    EXPECT_FALSE(application.invoke([] { throw runtime::EZeroDivide(); }));
    EXPECT_FALSE(application.invoke([] { throw runtime::EConvertError::forText("<b>x</b>"); }));
    EXPECT_FALSE(application.invoke([] { throw std::out_of_range("index past the end"); }));
    // An int has no what() and is no std::exception, so this covers the case where nothing is
    // known of the failure. Its wording is left open: only the loop below checks it, for a text
    // and a type that are not empty.
    EXPECT_FALSE(application.invoke([] { throw 42; }));
    bool ran = false;
    // Four failures before it must not keep a sound callable from running.
    EXPECT_TRUE(application.invoke([&] { ran = true; }));
    EXPECT_TRUE(ran);

    const std::vector<toolkit::DialogRecord> records = recorder.take();
    // An assertion that ends the test, because records[0] to records[2] are read below and a
    // shorter vector would be indexed past its end.
    ASSERT_EQ(records.size(), 4u);
    for (const toolkit::DialogRecord &record : records) {
        EXPECT_EQ(record.kind, DialogKind::error);
        EXPECT_EQ(record.caption, QStringLiteral("Calculadora"));
        EXPECT_FALSE(record.text.isEmpty());
        EXPECT_FALSE(record.failureType.isEmpty());
    }
    EXPECT_EQ(records[0].text, QString::fromUtf8(runtime::kZeroDivideMessage) + QLatin1Char('.'));
    EXPECT_EQ(records[0].failureType, QStringLiteral("EZeroDivide"));
    // The angle brackets have to arrive as typed, neither escaped nor dropped. The final full stop
    // is the one added after "e".
    EXPECT_EQ(records[1].text, QStringLiteral("'<b>x</b>' is not a valid floating point value."));
    EXPECT_EQ(records[1].failureType, QStringLiteral("EConvertError"));
    EXPECT_EQ(records[2].text, QStringLiteral("index past the end."));
    EXPECT_EQ(records[2].failureType, QStringLiteral("std::out_of_range"));
    // take() hands the records over and leaves the recorder empty, unlike records(), which only
    // shows them.
    EXPECT_TRUE(recorder.records().empty());
}

// Messages are UTF-8, whether they name a text the user gave or come from a library.
TEST(FailureBoundary, ShowsUtf8MessagesAsWritten)
{
    Application &application = TestApplication();
    DialogRecorder recorder;
    // The euro sign takes three bytes in UTF-8, so a Latin-1 reading would show three wrong
    // characters in its place.
    application.invoke([] { throw runtime::EConvertError::forText("1€"); });
    application.invoke([] { throw std::runtime_error("não há memória"); });
    ASSERT_EQ(recorder.records().size(), 2u);
    EXPECT_EQ(recorder.records()[0].text,
              QString::fromUtf8("'1€' is not a valid floating point value."));
    EXPECT_EQ(recorder.records()[1].text, QString::fromUtf8("não há memória."));
}

// Off Wayland the process does not end inside run(): Qt's own teardown still comes (on X11 it
// hands a copied text to a clipboard manager). The exit code is not 0, so that a process that
// ended there with it fails.
TEST(EventLoop, RunReturnsTheLoopsExitCodeToItsCallerOffWayland)
{
    Application &application = TestApplication();
    QWidget window;
    // A timer of 0 ms fires only once the event loop runs. Calling exit(3) directly before run()
    // would have no effect, and the loop would not end.
    QTimer::singleShot(0, &window, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(application.run(&window), 3);
}

TEST(DialogRecorder, NestedRecorderTakesOverAndHandsBack)
{
    DialogRecorder outer;
    {
        // Lives only to the end of this block; its destructor is what gives the recording back to
        // outer.
        DialogRecorder inner;
        toolkit::ShowWarning(nullptr, QStringLiteral("inner"));
        EXPECT_EQ(inner.records().size(), 1u);
    }
    toolkit::ShowWarning(nullptr, QStringLiteral("outer"));
    // One record, not two: the warning shown while inner was alive must not appear here as well.
    ASSERT_EQ(outer.records().size(), 1u);
    EXPECT_EQ(outer.records()[0].kind, DialogKind::warning);
    // The call passes no caption, so this one comes from ShowWarning() itself.
    EXPECT_EQ(outer.records()[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(outer.records()[0].text, QStringLiteral("outer"));
}

} // namespace
