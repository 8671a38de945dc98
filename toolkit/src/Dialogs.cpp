// SPDX-License-Identifier: MIT
#include "toolkit/Dialogs.h"

#include <utility>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "MessageBox.h"

namespace toolkit {

namespace {

DialogRecorder *recorder = nullptr;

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
    return std::exchange(m_records, {});
}

void ShowWarning(QWidget *parent, const QString &text)
{
    const QString caption = QStringLiteral("Warning");
    if (recorder) {
        recorder->m_records.push_back({DialogKind::warning, caption, text, QString()});
        return;
    }
    detail::MakeMessageBox(DialogKind::warning, caption, text, parent)->exec();
}

void ShowError(const QString &caption, const QString &text, const QString &failureType)
{
    if (recorder) {
        recorder->m_records.push_back({DialogKind::error, caption, text, failureType});
        return;
    }
    const QPointer<QWidget> active = QApplication::activeWindow();
    detail::MakeMessageBox(DialogKind::error, caption, text, active)->exec();
    if (active)
        active->activateWindow();
}

} // namespace toolkit
