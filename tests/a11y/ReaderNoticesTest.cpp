// SPDX-License-Identifier: MIT
// What a screen reader is told when the calculator shows a result and when an operator or C is
// clicked, as a stand-in reader hears it: what it is asked to say whatever holds the focus (an
// announcement, or on Qt 6.4 a notification) and the display's text changes. Readers speak the
// text changes of the focused display only, and not all of them (docs/accessibility.md).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QVBoxLayout>

#include "CalculatorWindow.h"
#include "toolkit/Edit.h"
#include "toolkit/Readers.h"

namespace {

constexpr bool kAnnouncements = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

// Every notice a reader gets, one line each: "say TEXT", "insert AT TEXT", "remove AT TEXT".
class Reader
{
public:
    std::vector<std::string> take() { return std::exchange(m_heard, {}); }

    std::vector<std::string> said()
    {
        std::vector<std::string> said;
        for (const std::string &notice : take()) {
            if (notice.starts_with("say "))
                said.push_back(notice.substr(4));
        }
        return said;
    }

private:
    void hear(QAccessibleEvent &event)
    {
        switch (event.type()) {
        case QAccessible::ObjectShow:
            if (QAccessibleInterface *shown = event.accessibleInterface();
                shown && shown->role() == QAccessible::Notification)
                add("say", -1, shown->text(QAccessible::Name));
            break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        case QAccessible::Announcement:
            add("say", -1, static_cast<QAccessibleAnnouncementEvent &>(event).message());
            break;
#endif
        case QAccessible::TextInserted: {
            const auto &inserted = static_cast<QAccessibleTextInsertEvent &>(event);
            add("insert", inserted.changePosition(), inserted.textInserted());
            break;
        }
        case QAccessible::TextRemoved: {
            const auto &removed = static_cast<QAccessibleTextRemoveEvent &>(event);
            add("remove", removed.changePosition(), removed.textRemoved());
            break;
        }
        case QAccessible::TextUpdated: {
            // Sent on as the removal, then the insertion.
            const auto &updated = static_cast<QAccessibleTextUpdateEvent &>(event);
            add("remove", updated.changePosition(), updated.textRemoved());
            add("insert", updated.changePosition(), updated.textInserted());
            break;
        }
        default:
            break;
        }
    }

    void add(const char *kind, int at, const QString &text)
    {
        QStringList notice {QString::fromLatin1(kind)};
        if (at >= 0)
            notice.append(QString::number(at));
        notice.append(text);
        m_heard.push_back(notice.join(QLatin1Char(' ')).toStdString());
    }

    std::vector<std::string> m_heard;
    toolkit::StandInReader m_standIn {[this](QAccessibleEvent &event) { hear(event); }};
};

using Notices = std::vector<std::string>;

struct Replacement
{
    const char *name;
    bool displayFocused;
    const char *before;
    const char *after;
    Notices fromQt68; // with announcements
    Notices onQt64;   // without
};

void PrintTo(const Replacement &r, std::ostream *out)
{
    *out << r.name;
}

// From Qt 6.8 every text the program puts in the display is announced, and its change is told as
// written after the old text (Orca 51 then leaves it unsaid). On Qt 6.4 the focused display's
// change is what the reader speaks, told even when the text stayed; a notification says the text
// while a button holds the focus.
// clang-format off
const Replacement replacements[] = {
    // name                              display focused, before, after
    //   from Qt 6.8                                    on Qt 6.4
    {"ResultInTheFocusedDisplay",          true,  "3",  "15",
        {"insert 1 15", "remove 0 3", "say 15"},        {"remove 0 3", "insert 0 15"}},
    {"SameResultInTheFocusedDisplay",      true,  "1",  "1",
        {"say 1"},                                      {"remove 0 1", "insert 0 1"}},
    {"ResultWhileAButtonHasTheFocus",      false, "12", "27",
        {"insert 2 27", "remove 0 12", "say 27"},       {"remove 0 12", "insert 0 27", "say 27"}},
    {"SameResultWhileAButtonHasTheFocus",  false, "27", "27",
        {"say 27"},                                     {"say 27"}},
    {"FirstDigitWhileAButtonHasTheFocus",  false, "",   "7",
        {"insert 0 7", "say 7"},                        {"insert 0 7", "say 7"}},
    {"ClearedFocusedDisplay",              true,  "15", "",
        {"remove 0 15"},                                {"remove 0 15"}},
    {"ClearedWhileAButtonHasTheFocus",     false, "15", "",
        {"remove 0 15"},                                {"remove 0 15"}},
};
// clang-format on

class ReplacedText : public testing::TestWithParam<Replacement>
{
};

TEST_P(ReplacedText, IsSaidOnceWhateverHoldsTheFocus)
{
    const Replacement &r = GetParam();
    TestApplication();
    QWidget window;
    auto *display = new toolkit::Edit(&window);
    auto *button = new QPushButton(QStringLiteral("="), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(display);
    layout->addWidget(button);
    display->setText(QString::fromUtf8(r.before));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    (r.displayFocused ? static_cast<QWidget *>(display) : button)->setFocus();
    ASSERT_EQ(display->hasFocus(), r.displayFocused);

    Reader reader;
    display->setText(QString::fromUtf8(r.after));
    EXPECT_EQ(reader.take(), kAnnouncements ? r.fromQt68 : r.onQt64);
}

INSTANTIATE_TEST_SUITE_P(Display, ReplacedText, testing::ValuesIn(replacements),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Typing and editing speak for themselves: nothing is announced.
TEST(ReplacedText, TypingInTheDisplayIsNotAnnounced)
{
    CalculatorWindow calculator;
    Reader reader;
    calculator.type(QStringLiteral("12,5"));
    calculator.key(Qt::Key_Backspace);
    EXPECT_EQ(reader.said(), Notices {});
}

// The calculator's results, with the display or a button holding the focus; an error is said by
// its box, not by the display.
TEST(Results, AreSaidOnceWithTheDisplayOrAButtonFocused)
{
    CalculatorWindow calculator;
    Reader reader;
    calculator.type(QStringLiteral("12+3"));
    reader.take();
    calculator.key(Qt::Key_Return);
    const Notices resultOf12Plus3 = reader.take();
    if (kAnnouncements)
        EXPECT_EQ(resultOf12Plus3, (Notices {"insert 1 15", "remove 0 3", "say 15"}));
    else
        EXPECT_EQ(resultOf12Plus3, (Notices {"remove 0 3", "insert 0 15"}));

    calculator.click(QLatin1Char('='));
    EXPECT_EQ(reader.said(), Notices {"27"});

    calculator.key(Qt::Key_Tab);
    ASSERT_EQ(calculator.focus(), calculator.form.EDisplay());
    calculator.key(Qt::Key_Escape);
    calculator.type(QStringLiteral("1*1"));
    reader.take();
    calculator.key(Qt::Key_Return);
    ASSERT_EQ(calculator.display(), QStringLiteral("1"));
    if (kAnnouncements)
        EXPECT_EQ(reader.take(), Notices {"say 1"});
    else
        EXPECT_EQ(reader.take(), (Notices {"remove 0 1", "insert 0 1"}));

    calculator.type(QStringLiteral("5/0"));
    reader.take();
    calculator.key(Qt::Key_Return);
    ASSERT_EQ(calculator.recorder.take().size(), 1u);
    EXPECT_EQ(reader.take(), Notices {});
}

struct Acknowledged
{
    QChar caption;
    const char *said;
};

// A click on an operator or C says what it did, unless the click brought the focus (the reader
// names the button then); "=" and the digits say the display's text instead.
TEST(Clicks, OnOperatorsAndCAreAcknowledgedOnceTheFocusIsOnThem)
{
    CalculatorWindow calculator;
    Reader reader;
    const Acknowledged operations[] = {{QLatin1Char('+'), "Somar"},
                                       {QLatin1Char('-'), "Subtrair"},
                                       {QLatin1Char('*'), "Multiplicar"},
                                       {QLatin1Char('/'), "Dividir"},
                                       {QLatin1Char('C'), "Limpar"}};
    for (const Acknowledged &operation : operations) {
        SCOPED_TRACE(QString(operation.caption).toStdString());
        calculator.click(operation.caption);
        EXPECT_EQ(reader.said(), Notices {}) << "on the click that brought the focus";
        calculator.click(operation.caption);
        EXPECT_EQ(reader.said(), Notices {operation.said});
        calculator.key(Qt::Key_Space);
        EXPECT_EQ(reader.said(), Notices {operation.said}) << "on Space";
        calculator.key(Qt::Key_Return);
        EXPECT_EQ(reader.said(), Notices {operation.said}) << "on Return";
    }
    calculator.click(QLatin1Char('7'));
    calculator.click(QLatin1Char('7'));
    EXPECT_EQ(reader.said(), (Notices {"7", "77"}));
    calculator.click(QLatin1Char('+'));
    calculator.click(QLatin1Char('2'));
    calculator.click(QLatin1Char('='));
    calculator.click(QLatin1Char('='));
    EXPECT_EQ(reader.said(), (Notices {"2", "79", "156"}));
}

// A press that brings the focus and is released off the button makes no click; the next click
// finds the focus there and is acknowledged.
TEST(Clicks, APressDraggedOffTheButtonLeavesTheNextClickAcknowledged)
{
    CalculatorWindow calculator;
    Reader reader;
    toolkit::Button *plus = calculator.button(QLatin1Char('+'));
    ASSERT_NE(plus, nullptr);
    QTest::mousePress(plus, Qt::LeftButton);
    QTest::mouseRelease(plus, Qt::LeftButton, {}, QPoint(-20, -20));
    ASSERT_EQ(calculator.focus(), plus);
    EXPECT_EQ(reader.said(), Notices {});
    calculator.click(QLatin1Char('+'));
    EXPECT_EQ(reader.said(), Notices {"Somar"});
}

// The acknowledgement changes nothing the calculator does.
TEST(Clicks, AcknowledgedOrNotCalculateAlike)
{
    const auto run = [] {
        CalculatorWindow calculator;
        for (const char *caption : {"1", "2", "+", "+", "3", "=", "C", "=", "4", "*", "2", "="})
            calculator.click(QLatin1Char(*caption));
        return std::pair(calculator.display(), calculator.recorder.take().size());
    };
    const auto unheard = run();
    Reader reader;
    EXPECT_EQ(run(), unheard);
    EXPECT_EQ(unheard, std::pair(QStringLiteral("8"), std::size_t(2)));
}

// A reader finds the calculator in a frame titled by the window: its command that reads the
// title bar says "Calculadora".
TEST(Window, IsAFrameNamedByItsTitle)
{
    CalculatorWindow calculator;
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&calculator.form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Calculadora"));
    QAccessibleInterface *display =
        QAccessible::queryAccessibleInterface(calculator.form.EDisplay());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->parent()->object(), &calculator.form);
}

} // namespace
