// SPDX-License-Identifier: MIT
// The error report: a failure's message with the full stop rule, the program's title as caption,
// and a real box that shows the message as plain text.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "TestApplication.h"
#include "toolkit/Dialogs.h"

namespace {

// The program's application object, titled as the program titles it.
toolkit::Application &TheApplication()
{
    toolkit::Application &application = TestApplication();
    application.setTitle(QStringLiteral("Calculadora"));
    return application;
}

// One row of the table. The name becomes the end of the test's name, so it must be unique and made
// of letters and digits only.
struct FullStopCase
{
    const char *name;
    QString message;
    QString shown;
};

// A full stop is added when the last character comes after "." (0x2E) in code order.
std::vector<FullStopCase> FullStopCases()
{
    // The rows sit on both sides of 0x2E. "/" is 0x2F, one above, so "a/b/" gains a stop; "-" is
    // 0x2D, one below, so "a-" stays as it is. The exclamation mark, the quote, the blank and the
    // newline are lower still. The empty message has no last character to compare and must stay
    // empty.
    return {
        {"EndsInLetter", "Floating point division by zero", "Floating point division by zero."},
        {"EndsInDigit", "code 0", "code 0."},
        {"EndsInSlashJustAfterStop", "a/b/", "a/b/."},
        {"EndsInNonAscii", QString::fromUtf8("você"), QString::fromUtf8("você.")},
        {"EndsInStop", "Invalid.", "Invalid."},
        {"EndsInExclamation", QString::fromUtf8("Você Selecionou o botao de limpar Calculadora!"),
         QString::fromUtf8("Você Selecionou o botao de limpar Calculadora!")},
        {"EndsInHyphenJustBelowStop", "a-", "a-"},
        {"EndsInQuote", "'12a'", "'12a'"},
        {"EndsInBlank", "trailing ", "trailing "},
        {"EndsInNewline", "line\n", "line\n"},
        {"Empty", "", ""},
    };
}

class FullStopRule : public ::testing::TestWithParam<FullStopCase>
{
};

TEST_P(FullStopRule, AppliesToTheReportedMessage)
{
    // The recorder has to exist before the failure is reported: the test reads the dialog from its
    // records, and nothing here would dismiss a real box.
    toolkit::DialogRecorder recorder;
    TheApplication().reportFailure(QStringLiteral("EZeroDivide"), GetParam().message);
    // Fatal on purpose, since front() on an empty list is undefined.
    ASSERT_EQ(recorder.records().size(), 1u);
    const toolkit::DialogRecord &record = recorder.records().front();
    EXPECT_EQ(record.kind, toolkit::DialogKind::error);
    EXPECT_EQ(record.caption, QStringLiteral("Calculadora"));
    EXPECT_EQ(record.text, GetParam().shown);
    EXPECT_EQ(record.failureType, QStringLiteral("EZeroDivide"));
}

INSTANTIATE_TEST_SUITE_P(Messages, FullStopRule, ::testing::ValuesIn(FullStopCases()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Runs inspect on the modal box that open shows, then dismisses the box with its button.
void WithRealBox(const std::function<void()> &open,
                 const std::function<void(QMessageBox &)> &inspect)
{
    // The application object must exist before a timer is started or widgets are listed.
    TheApplication();
    bool seen = false;
    // The timer cannot fire yet, because no event loop runs. It fires inside the loop that the
    // modal box starts within open(), which is the only time the box can be looked at while open()
    // is blocked.
    QTimer::singleShot(0, [&] {
        // The list also holds hidden windows and windows of other kinds, so only a visible message
        // box counts.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (!box || !box->isVisible())
                continue;
            seen = true;
            EXPECT_EQ(QApplication::activeModalWidget(), box);
            // A failed ASSERT inside inspect returns from inspect alone. The lines below still
            // dismiss the box, without which open() would not return and the test would hang.
            inspect(*box);
            if (box->isVisible())
                box->buttons().isEmpty() ? box->reject() : box->buttons().front()->click();
        }
    });
    open();
    // Catches an open() that came back without a box on the screen, in which case inspect checked
    // nothing.
    EXPECT_TRUE(seen);
}

void WithRealErrorBox(const QString &message, const std::function<void(QMessageBox &)> &inspect)
{
    WithRealBox([&] { TheApplication().reportFailure(QStringLiteral("EConvertError"), message); },
                inspect);
}

TEST(ErrorBox, ShowsMarkupAsPlainTextWithOneOkButton)
{
    WithRealErrorBox(QStringLiteral("<b>x</b>"), [](QMessageBox &box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Calculadora"));
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.buttons().front()->text(), QStringLiteral("OK"));
        const auto labels = box.findChildren<QLabel *>();
        // The search is for the text after the full stop rule: the message ends in ">", 0x3E, so
        // the label holds "<b>x</b>." with the stop. The tags must still be there as characters.
        const auto shown = std::find_if(labels.begin(), labels.end(), [](QLabel *label) {
            return label->text() == QStringLiteral("<b>x</b>.");
        });
        ASSERT_NE(shown, labels.end());
        EXPECT_EQ((*shown)->textFormat(), Qt::PlainText);
    });
}

// A screen reader announces both boxes as dialogs and reads their message.
TEST(MessageBoxes, AreReadAsDialogsWithTheirMessage)
{
    const auto expectReadable = [](const QString &caption, const QString &message) {
        // Captures by value: the returned function outlives this call, and its parameters are
        // references.
        return [=](QMessageBox &box) {
            // Qt owns the interface; the test must not delete it.
            QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(&box);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->role() == QAccessible::Dialog
                        || dialog->role() == QAccessible::AlertMessage);
            EXPECT_EQ(dialog->text(QAccessible::Name), caption);
            // The description may hold more than the message, so it is searched and not compared
            // whole.
            EXPECT_TRUE(dialog->text(QAccessible::Description).contains(message));
        };
    };
    WithRealErrorBox(QStringLiteral("Invalid floating point operation"),
                     expectReadable(QStringLiteral("Calculadora"),
                                    QStringLiteral("Invalid floating point operation.")));
    const QString warning = QString::fromUtf8("Você Selecionou o botao de limpar Calculadora!");
    // The warning ends in an exclamation mark and is expected back unchanged, while the error
    // above is expected with a stop added.
    WithRealBox([&] { toolkit::ShowWarning(nullptr, warning); },
                expectReadable(QStringLiteral("Warning"), warning));
}

} // namespace
