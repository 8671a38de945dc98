// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

namespace toolkit {

// A one-line edit box with no length limit. Replacing its text puts the caret at the end;
// Ctrl+C with nothing selected copies the whole text.
class Edit : public QLineEdit
{
    Q_OBJECT

public:
    explicit Edit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace toolkit
