// SPDX-License-Identifier: MIT
#include "toolkit/Dialogs.h"

#include <utility>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "MessageBox.h"

namespace toolkit {

namespace {

// Shows warnings and errors as modal boxes, or stores them in the innermost live DialogRecorder
// without showing anything. Recorders form a stack through their saved predecessor, so they must
// be destroyed in reverse order of construction.
DialogRecorder *recorder = nullptr;

// Shows the box modally; the window that was active before gets the focus back.
void ExecAndReturnFocus(DialogKind kind, const QString &caption, const QString &text,
                        QWidget *parent)
{
    // A guarded pointer, because the window may be destroyed while exec() runs its nested event
    // loop.
    const QPointer<QWidget> active = QApplication::activeWindow();
    detail::MakeMessageBox(kind, caption, text, parent ? parent : active.data())->exec();
    if (active)
        active->activateWindow();
}

} // namespace

DialogRecorder::DialogRecorder() : m_previous(recorder)
{
    recorder = this;
}

DialogRecorder::~DialogRecorder()
{
    recorder = m_previous;
}

const std::vector<DialogRecord> &DialogRecorder::records() const
{
    return m_records;
}

std::vector<DialogRecord> DialogRecorder::take()
{
    // Leaves the recorder empty, so the next call returns only later dialogs.
    return std::exchange(m_records, {});
}

void ShowWarning(QWidget *parent, const QString &text)
{
    const QString caption = QCoreApplication::translate("toolkit::Dialogs", "Warning");
    if (recorder) {
        recorder->m_records.push_back({DialogKind::warning, caption, text, QString()});
        return;
    }
    ExecAndReturnFocus(DialogKind::warning, caption, text, parent);
}

void ShowError(const QString &caption, const QString &text, const QString &failureType)
{
    // The failure's type goes only into the record; the box on screen does not show it.
    if (recorder) {
        recorder->m_records.push_back({DialogKind::error, caption, text, failureType});
        return;
    }
    ExecAndReturnFocus(DialogKind::error, caption, text, nullptr);
}

} // namespace toolkit
