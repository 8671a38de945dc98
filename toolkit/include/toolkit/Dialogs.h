// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QString>

class QWidget;

namespace toolkit {

enum class DialogKind { warning, error };

struct DialogRecord
{
    DialogKind kind;
    QString caption;
    QString text;
    QString failureType; // the failure's type for an error box, empty for a warning
};

// While a DialogRecorder lives, dialogs are recorded instead of shown, and return at once as if
// dismissed (tests, tools, benchmarks). Recorders nest; the newest one records.
class DialogRecorder
{
public:
    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder &) = delete;
    DialogRecorder &operator=(const DialogRecorder &) = delete;

    const std::vector<DialogRecord> &records() const;
    // The records so far, leaving none.
    std::vector<DialogRecord> take();

private:
    friend void ShowWarning(QWidget *parent, const QString &text);
    friend void ShowError(const QString &caption, const QString &text, const QString &failureType);
    std::vector<DialogRecord> m_records;
    DialogRecorder *m_previous;
};

// A modal warning box centred on the screen: caption "Warning", the warning icon, text as plain
// text, one button "OK" that is default and escape. Returns when it is dismissed.
void ShowWarning(QWidget *parent, const QString &text);

// A modal error box centred on the screen: the caption, the error icon, text as plain text, one
// button "OK". A very long text is drawn with its middle elided; Ctrl+C copies the whole of it.
// The window that was active gets the focus back when the box closes.
void ShowError(const QString &caption, const QString &text, const QString &failureType);

} // namespace toolkit
