// SPDX-License-Identifier: MIT
// Starts the application object as the program does and prints, one a line, the texts of the
// edit box's context menu, the warning's caption and button, and the layout direction once the
// start-up's events are delivered.
#include <iostream>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>

#include "MessageBox.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Edit.h"

namespace {

void Print(const QString &text)
{
    std::cout << text.toStdString() << '\n';
}

void PrintMenu(toolkit::Edit &edit)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                            edit.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&edit, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return Print(QStringLiteral("(no menu)"));
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            Print(action->text().section(u'\t', 0, 0));
    }
    menu->close();
}

void PrintWarningBox()
{
    toolkit::DialogRecorder recorder;
    toolkit::ShowWarning(nullptr, QStringLiteral("text"));
    Print(recorder.records().front().caption);
    const auto box = toolkit::detail::MakeMessageBox(
        toolkit::DialogKind::warning, QStringLiteral("caption"), QStringLiteral("text"), nullptr);
    Print(box->buttons().front()->text());
}

} // namespace

int main(int argc, char **argv)
{
    const toolkit::Application application(argc, argv);
    toolkit::Edit edit;
    edit.show();
    PrintMenu(edit);
    PrintWarningBox();
    QCoreApplication::sendPostedEvents();
    Print(QGuiApplication::isRightToLeft() ? QStringLiteral("right to left")
                                           : QStringLiteral("left to right"));
    return 0;
}
