// SPDX-License-Identifier: MIT
#include "MessageBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace toolkit::detail {

namespace {

// Builds message boxes that centre themselves on the screen and shorten long text for display. The
// full text is kept beside the shortened one, so that copying and accessibility tools get all of
// it.
class CentredMessageBox : public QMessageBox
{
public:
    CentredMessageBox(Icon icon, const QString &caption, const QString &text, QWidget *parent)
        : QMessageBox(icon, caption, ElideMiddle(text, messageDisplayLimit), NoButton, parent),
          m_fullText(text)
    {
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        // QDialog would centre the box over its parent; it belongs in the middle of the screen.
        QMessageBox::showEvent(event);
        // The parent's screen is preferred, so with several monitors the box opens where the
        // program is.
        QScreen *screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        QRect frame(QPoint(), frameGeometry().size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Copies the message as passed in, without the ellipsis.
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(m_fullText);
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    QString m_fullText;
};

} // namespace

QString ElideMiddle(const QString &text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    const QString ellipsis(QChar(0x2026));
    // With a limit of 10, the one-unit ellipsis leaves 9: head is 5 and tail is 4, the odd unit
    // going to the head.
    qsizetype head = (limit - ellipsis.size() + 1) / 2;
    qsizetype tail = limit - ellipsis.size() - head;
    // Never cut a surrogate pair in two.
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    // Dropping the half pair makes the result one unit shorter than the limit, never longer.
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + ellipsis + text.right(tail);
}

std::unique_ptr<QMessageBox> MakeMessageBox(DialogKind kind, const QString &caption,
                                            const QString &text, QWidget *parent)
{
    const QMessageBox::Icon icon =
        kind == DialogKind::warning ? QMessageBox::Warning : QMessageBox::Critical;
    auto box = std::make_unique<CentredMessageBox>(icon, caption, text, parent);
    // Keeps Qt from interpreting a message that contains markup, so it appears literally.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAccessibleDescription(text);
    // Our own button and context: the platform theme's "OK" may be translated or carry a mnemonic.
    QPushButton *ok = box->addButton(QCoreApplication::translate("toolkit::Dialogs", "OK"),
                                     QMessageBox::AcceptRole);
    // Enter and Escape both end the box through its single button.
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

} // namespace toolkit::detail
