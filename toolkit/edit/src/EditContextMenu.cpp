// SPDX-License-Identifier: MIT
#include "toolkit/Edit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>

#include "LineEditor.h"

namespace toolkit {

// Builds a fresh menu for each request, with items enabled by the box's state and the clipboard at
// that moment, and shows it without waiting. A chosen item calls the box's own editing methods;
// the box is the menu's parent, so the menu cannot outlive it.
void Edit::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->globalPos());
}

void Edit::showContextMenu(QPoint globalPosition)
{
    auto *menu = new QMenu(this);
    // Without this, each closed menu would stay allocated until the box is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [menu](const QString &text, QKeySequence::StandardKey key, bool enabled,
                            auto action) {
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        // QMenu shows what follows a tab in its shortcut column; the item gets no working
        // shortcut, as the keys are handled by the box itself.
        QAction *item = menu->addAction(shortcut.isEmpty() ? text : text + u'\t' + shortcut);
        item->setEnabled(enabled);
        QObject::connect(item, &QAction::triggered, menu, action);
    };
    // The texts and context of QLineEdit's own menu, so that Qt's catalogue translates them.
    const auto qtText = [](const char *text) {
        return QCoreApplication::translate("QLineEdit", text);
    };
    const bool selected = hasSelectedText();
    const bool empty = m_editor->text().isEmpty();
    add(qtText("&Undo"), QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
    add(qtText("&Redo"), QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(qtText("Cu&t"), QKeySequence::Cut, selected, [this] { cut(); });
    add(qtText("&Copy"), QKeySequence::Copy, !empty, [this] { copy(); });
    add(qtText("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add(qtText("Delete"), QKeySequence::UnknownKey, selected, [this] { removeSelectedText(); });
    menu->addSeparator();
    // Offered only while something is left to select: with 5 characters, 2 selected enables it and
    // 5 disables it.
    add(qtText("Select All"), QKeySequence::SelectAll,
        !empty && selectionLength() < m_editor->text().size(), [this] { selectAll(); });
    menu->popup(globalPosition);
}

} // namespace toolkit
