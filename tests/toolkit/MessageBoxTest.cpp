// SPDX-License-Identifier: MIT
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "MessageBox.h"
#include "TestApplication.h"

namespace {

using toolkit::DialogKind;
using toolkit::detail::ElideMiddle;
using toolkit::detail::MakeMessageBox;
using toolkit::detail::messageDisplayLimit;

// Checks the box that MakeMessageBox builds and the string helper ElideMiddle. Each MessageBox
// test calls TestApplication() first, because Qt widgets need a living application object, and
// then inspects the box through QMessageBox's accessors, its accessible interfaces, its geometry
// or a simulated key. The ElideMiddle test works on strings alone and needs no application.
TEST(MessageBox, HasOnePlainOkButtonThatIsDefaultAndEscape)
{
    TestApplication();
    for (const DialogKind kind : {DialogKind::warning, DialogKind::error}) {
        // The message is markup on purpose: text formatted as rich text would lose its tags and
        // show bold type and an image, so the plain format and the unchanged text are both checked
        // below.
        const auto box = MakeMessageBox(kind, QStringLiteral("Calculadora"),
                                        QStringLiteral("<b>x</b><img src=\"y\">"), nullptr);
        EXPECT_EQ(box->icon(),
                  kind == DialogKind::warning ? QMessageBox::Warning : QMessageBox::Critical);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Calculadora"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), QStringLiteral("<b>x</b><img src=\"y\">"));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        // ASSERT rather than EXPECT, because front() on an empty list is undefined; the cast
        // result below is guarded for the same reason.
        ASSERT_EQ(box->buttons().size(), 1);
        auto *ok = qobject_cast<QPushButton *>(box->buttons().front());
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        EXPECT_EQ(box->defaultButton(), ok);
        // The escape button answers both the Escape key and the closing of the window, so the box
        // can be dismissed from the keyboard either way.
        EXPECT_EQ(box->escapeButton(), ok);
    }
}

TEST(MessageBox, IsCentredOnTheScreenWhenShown)
{
    TestApplication();
    QWidget parent;
    // The parent sits in the screen's corner, so a box centred over its parent would land far from
    // the screen's centre and fail.
    parent.setGeometry(0, 0, 100, 100);
    parent.show();
    const auto box = MakeMessageBox(DialogKind::warning, QStringLiteral("Warning"),
                                    QStringLiteral("message"), &parent);
    box->show();
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // manhattanLength adds the offsets of both axes, so 2 allows one pixel on each, which halving
    // odd sizes to whole pixels can cost.
    EXPECT_LE((box->frameGeometry().center() - screenCentre).manhattanLength(), 2);
    box->hide();
}

TEST(MessageBox, DrawsALongTextElidedAndCopiesItWhole)
{
    TestApplication();
    // With its quotes and sentence the text is 100,039 units long, and both its ends are
    // recognisable once the middle is gone.
    const QString operand(100000, QLatin1Char('7'));
    const QString text =
        QLatin1Char('\'') + operand + QStringLiteral("' is not a valid floating point value.");
    const auto box =
        MakeMessageBox(DialogKind::error, QStringLiteral("Calculadora"), text, nullptr);
    EXPECT_LE(box->text().size(), messageDisplayLimit);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("'777")));
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("' is not a valid floating point value.")));
    // A reader reads the whole text once, from the label that draws it elided.
    EXPECT_EQ(box->accessibleDescription(), QString());
    // This is the object name Qt itself gives the label inside a QMessageBox; findChild gives null
    // if no such label exists, hence the ASSERT.
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), text);
    ASSERT_NE(read->textInterface(), nullptr);
    // An end offset of -1 stands for the end of the text.
    EXPECT_EQ(read->textInterface()->text(0, -1), text);
    box->show();
    EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());
    box->hide();

    // Emptied first, so that text left by an earlier copy cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}

// A reader presents the box as an alert and says its message with it: readers say a box's labels
// that cannot take the focus (Orca 51 no others).
TEST(MessageBox, IsAnAlertWhoseMessageIsReadNotVisited)
{
    TestApplication();
    for (const DialogKind kind : {DialogKind::warning, DialogKind::error}) {
        const auto box =
            MakeMessageBox(kind, QStringLiteral("Calculadora"),
                           QStringLiteral("Floating point division by zero."), nullptr);
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(box.get());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        QAccessibleInterface *message = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(message, nullptr);
        EXPECT_FALSE(message->state().focusable);
    }
}

TEST(ElideMiddle, KeepsBothEndsAndNeverSplitsASurrogatePair)
{
    EXPECT_EQ(ElideMiddle(QStringLiteral("short"), 10), QStringLiteral("short"));
    // A text exactly at the limit is kept whole; only a longer one is cut.
    EXPECT_EQ(ElideMiddle(QStringLiteral("abcdefghij"), 10), QStringLiteral("abcdefghij"));
    // The ellipsis counts towards the limit: 5 less 1 leaves 4 units, two from each end of the 11.
    EXPECT_EQ(ElideMiddle(QStringLiteral("abcdefghijk"), 5), QStringLiteral("ab…jk"));
    // One emoji is two UTF-16 units, so each text below has 10 units. At a limit of 6, a head of 3
    // units from the first would end between the halves of an emoji, and a tail of 2 from the
    // second would begin between them.
    const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
    const QString pairs = emoji + emoji + emoji + emoji;
    // A pair across the cut at the head, then at the tail.
    for (const QString &text :
         {QStringLiteral("ab") + pairs, QStringLiteral("a") + pairs + QStringLiteral("z")}) {
        const QString elided = ElideMiddle(text, 6);
        SCOPED_TRACE(elided.toStdString());
        // Not an equality: leaving out a whole pair instead of splitting it makes the result
        // shorter than the limit.
        EXPECT_LE(elided.size(), 6);
        // Each half of a pair must have its partner beside it, so a lone half left on either side
        // of the ellipsis is caught.
        for (qsizetype i = 0; i < elided.size(); ++i) {
            if (elided.at(i).isHighSurrogate()) {
                EXPECT_TRUE(i + 1 < elided.size() && elided.at(i + 1).isLowSurrogate()) << i;
            } else if (elided.at(i).isLowSurrogate()) {
                EXPECT_TRUE(i > 0 && elided.at(i - 1).isHighSurrogate()) << i;
            }
        }
    }
}

} // namespace
