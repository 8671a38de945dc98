// SPDX-License-Identifier: MIT
// The error report: the program's title as caption, and a real box that shows the message as
// plain text. The full stop rule is the toolkit's, tested with it.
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

// How many of the accessible objects from accessible down carry message in their name or
// description: each is read out when the box opens.
int TimesRead(QAccessibleInterface *accessible, const QString &message)
{
    int times = 0;
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description})
        times += accessible->text(kind).contains(message) ? 1 : 0;
    for (int i = 0; i < accessible->childCount(); ++i)
        times += TimesRead(accessible->child(i), message);
    return times;
}

// A screen reader announces both boxes as dialogs and reads their message once.
TEST(MessageBoxes, AreReadAsDialogsWithTheirMessageOnce)
{
    const auto expectReadable = [](const QString &caption, const QString &message) {
        return [=](QMessageBox &box) {
            QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(&box);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->role() == QAccessible::Dialog
                        || dialog->role() == QAccessible::AlertMessage);
            EXPECT_EQ(dialog->text(QAccessible::Name), caption);
            EXPECT_EQ(TimesRead(dialog, message), 1);
        };
    };
    WithRealErrorBox(QStringLiteral("Invalid floating point operation"),
                     expectReadable(QStringLiteral("Calculadora"),
                                    QStringLiteral("Invalid floating point operation.")));
    const QString warning = QString::fromUtf8("Você Selecionou o botao de limpar Calculadora!");
    WithRealBox([&] { toolkit::ShowWarning(nullptr, warning); },
                expectReadable(QStringLiteral("Warning"), warning));
}

} // namespace
