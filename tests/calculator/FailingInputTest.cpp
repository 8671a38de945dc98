// SPDX-License-Identifier: MIT
// A handler of user input in the display that fails (a paste or an input method's text that
// runs out of memory) ends in the error box like any other failure, with the display and the
// calculation as they were.
#include <functional>
#include <new>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextFormat>

#include "CalculatorWindow.h"

namespace {

// Clipboard contents whose text cannot be had once armed: reading it fails as an allocation
// that runs out of memory does.
class FailingText : public QMimeData
{
public:
    bool armed = true;

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }

protected:
    QVariant retrieveData(const QString &, QMetaType) const override
    {
        if (armed)
            throw std::bad_alloc();
        return QStringLiteral("99");
    }
};

QAction *PasteAction()
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(QLatin1String("&Paste")))
            return action;
    }
    return nullptr;
}

struct PasteRoute
{
    const char *name;
    std::function<void(CalculatorWindow &, FailingText &)> paste;
};

void PrintTo(const PasteRoute &route, std::ostream *out)
{
    *out << route.name;
}

class AFailingPaste : public ::testing::TestWithParam<PasteRoute>
{
};

TEST_P(AFailingPaste, ShowsTheErrorBoxAndKeepsTheDisplayAndTheCalculation)
{
    CalculatorWindow window;
    window.type(QStringLiteral("12+3"));
    auto *clipboardText = new FailingText;
    QGuiApplication::clipboard()->setMimeData(clipboardText);

    GetParam().paste(window, *clipboardText);

    ASSERT_EQ(window.recorder.records().size(), 1u);
    const toolkit::DialogRecord &box = window.recorder.records().front();
    EXPECT_EQ(box.kind, toolkit::DialogKind::error);
    EXPECT_EQ(box.failureType, QStringLiteral("std::bad_alloc"));
    EXPECT_EQ(window.display(), QStringLiteral("3"));
    window.key(Qt::Key_Return);
    EXPECT_EQ(window.display(), QStringLiteral("15"));
    QGuiApplication::clipboard()->clear();
}

INSTANTIATE_TEST_SUITE_P(
    Routes, AFailingPaste,
    ::testing::Values(PasteRoute {"CtrlV",
                                  [](CalculatorWindow &window, FailingText &) {
                                      window.key(Qt::Key_V, Qt::ControlModifier);
                                  }},
                      PasteRoute {"ShiftInsert",
                                  [](CalculatorWindow &window, FailingText &) {
                                      window.key(Qt::Key_Insert, Qt::ShiftModifier);
                                  }},
                      PasteRoute {"ContextMenu",
                                  [](CalculatorWindow &window, FailingText &text) {
                                      // The menu reads the clipboard to offer Paste; the paste
                                      // itself fails.
                                      text.armed = false;
                                      QWidget *display = window.form.EDisplay();
                                      QContextMenuEvent event(
                                          QContextMenuEvent::Mouse, display->rect().center(),
                                          display->mapToGlobal(display->rect().center()));
                                      QApplication::sendEvent(display, &event);
                                      QAction *paste = PasteAction();
                                      ASSERT_NE(paste, nullptr);
                                      text.armed = true;
                                      paste->trigger();
                                      QApplication::activePopupWidget()->close();
                                  }}),
    [](const auto &row) { return std::string(row.param.name); });

// The format of an input method's composed text, which cannot be had: reading it fails as an
// allocation that runs out of memory does.
struct FailingFormat
{
};

QVariant FailingFormatValue()
{
    static const bool registered = QMetaType::registerConverter<FailingFormat, QTextFormat>(
        [](const FailingFormat &) -> QTextFormat { throw std::bad_alloc(); });
    EXPECT_TRUE(registered);
    return QVariant::fromValue(FailingFormat {});
}

struct Composition
{
    const char *name;
    const char *commit;
    const char *preedit;
};

void PrintTo(const Composition &row, std::ostream *out)
{
    *out << row.name;
}

class AFailingInputMethodText : public ::testing::TestWithParam<Composition>
{
};

TEST_P(AFailingInputMethodText, ShowsTheErrorBoxAndKeepsTheDisplayAndTheCalculation)
{
    CalculatorWindow window;
    window.type(QStringLiteral("12+3"));
    const QString preedit = QString::fromUtf8(GetParam().preedit);
    QInputMethodEvent event(
        preedit, {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), FailingFormatValue()}});
    event.setCommitString(QString::fromUtf8(GetParam().commit));
    QCoreApplication::sendEvent(window.focus(), &event);

    ASSERT_EQ(window.recorder.records().size(), 1u);
    EXPECT_EQ(window.recorder.records().front().failureType, QStringLiteral("std::bad_alloc"));
    EXPECT_EQ(window.display(), QStringLiteral("3"));
    // Nothing composed is left to show or to commit later.
    EXPECT_EQ(window.focus()->inputMethodQuery(Qt::ImSurroundingText).toString(),
              QStringLiteral("3"));
    window.key(Qt::Key_Return);
    EXPECT_EQ(window.display(), QStringLiteral("15"));
}

INSTANTIATE_TEST_SUITE_P(Events, AFailingInputMethodText,
                         ::testing::Values(Composition {"Preedit", "", "8"},
                                           Composition {"CommitAndPreedit", "7", "8"}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
