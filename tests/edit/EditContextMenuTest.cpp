// SPDX-License-Identifier: MIT
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include "EditFixture.h"

namespace {

// Opens the edit box's context menu with a synthetic mouse event and checks which items are
// enabled and what they do to text, selection and clipboard. Tests mark a text and selection, open
// the menu, find actions by label, trigger some and close the menu. The clipboard belongs to the
// whole application, so tests that depend on its content set or clear it first.
QAction *MenuAction(QMenu *menu, const char *text)
{
    for (QAction *action : menu->actions()) {
        // An action's text may carry its shortcut after a tab, so only the part before it is
        // compared. The ampersand stays in, so callers spell labels with it, as in "Cu&t".
        if (action->text().section(u'\t', 0, 0) == QString::fromUtf8(text))
            return action;
    }
    ADD_FAILURE() << "no action " << text;
    return nullptr;
}

QMenu *OpenContextMenu(Edit &edit)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, edit.rect().center(),
                            edit.mapToGlobal(edit.rect().center()));
    QApplication::sendEvent(&edit, &event);
    // sendEvent returns once the event is handled, so the menu must already be up as the active
    // popup. With no popup, or one that is not a QMenu, this is null, which the callers assert
    // against.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

TEST_F(EditTest, TheContextMenuOffersWhatCanBeDoneAndDoesIt)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    SetShown(edit, QStringLiteral("1[23|45"));
    QMenu *menu = OpenContextMenu(edit);
    ASSERT_NE(menu, nullptr);
    const char *const enabled[] {"Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
    for (const char *name : enabled)
        EXPECT_TRUE(MenuAction(menu, name)->isEnabled()) << name;
    EXPECT_FALSE(MenuAction(menu, "&Undo")->isEnabled());
    EXPECT_FALSE(MenuAction(menu, "&Redo")->isEnabled());
    MenuAction(menu, "&Paste")->trigger();
    menu->close();
    // The paste replaces the selected 23 with ab and leaves the caret behind it, so nothing is
    // selected for the next menu.
    EXPECT_EQ(Shown(edit), QStringLiteral("1ab|45"));

    menu = OpenContextMenu(edit);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(MenuAction(menu, "Cu&t")->isEnabled());
    EXPECT_FALSE(MenuAction(menu, "Delete")->isEnabled());
    MenuAction(menu, "&Copy")->trigger(); // nothing selected: all of it
    menu->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1ab45"));

    menu = OpenContextMenu(edit);
    ASSERT_NE(menu, nullptr);
    MenuAction(menu, "&Undo")->trigger();
    menu->close();
    // One undo takes back the whole paste, both the removed 23 and the inserted ab, and restores
    // the selection too.
    EXPECT_EQ(Shown(edit), QStringLiteral("1[23|45"));

    edit.clear();
    QGuiApplication::clipboard()->clear();
    menu = OpenContextMenu(edit);
    ASSERT_NE(menu, nullptr);
    for (const char *name : {"&Copy", "&Paste", "Select All"})
        EXPECT_FALSE(MenuAction(menu, name)->isEnabled()) << name;
    menu->close();
}

// Select All is offered while some of the text is left out of the selection.
TEST_F(EditTest, TheContextMenuOffersSelectAllUnlessAllIsSelected)
{
    // Direction must not matter: 12 selected with the caret at either end counts as all selected.
    for (const auto &[shown, offered] : {std::pair {"[12|", false}, std::pair {"|12[", false},
                                         std::pair {"1[2|", true}, std::pair {"1|2", true}}) {
        SCOPED_TRACE(shown);
        SetShown(edit, QString::fromUtf8(shown));
        QMenu *menu = OpenContextMenu(edit);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(MenuAction(menu, "Select All")->isEnabled(), offered);
        menu->close();
    }
}

// Opening the menu takes the focus to it: the items still act on the selection.
TEST_F(EditInWindow, TheContextMenuOfAFocusedBoxCutsItsSelection)
{
    // Emptied first, so that the 23 found at the end can only come from the cut.
    QGuiApplication::clipboard()->clear();
    SetShown(*edit, QStringLiteral("1[23|45"));
    edit->setFocus(Qt::MouseFocusReason);
    QMenu *menu = OpenContextMenu(*edit);
    ASSERT_NE(menu, nullptr);
    MenuAction(menu, "Cu&t")->trigger();
    menu->close();
    EXPECT_EQ(Shown(*edit), QStringLiteral("1|45"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("23"));
}

} // namespace
