// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>

#include <QString>

#include "runtime/Currency.h"
#include "toolkit/Binding.h"
#include "toolkit/Button.h"
#include "toolkit/Edit.h"
#include "toolkit/Form.h"
#include "toolkit/Keys.h"

// The pending operation: what "=" does with the first operand and the display.
enum TOperation : std::uint8_t {
    opSubtract, // first operand minus display
    opAdd,      // first operand plus display
    opMultiply, // first operand times display
    opDivide,   // first operand divided by display
    opCleared,  // no operation: the calculator was cleared
};

namespace Ui {
class TFrmCalc;
} // namespace Ui

// The calculator window. The display's text is the current entry and, after "=", the result;
// Operation and FirstOperand are all that is kept besides. Built from Unit1.ui, whose controls
// it owns through ui; Bindings connects the description's events to the handlers.
class TFrmCalc : public toolkit::Form
{
    Q_OBJECT

public:
    // Built in the start state: opSubtract, empty first operand, empty display. Needs a
    // toolkit::Application, whose format settings "=" uses.
    explicit TFrmCalc(QWidget *parent = nullptr);
    ~TFrmCalc() override;

    // The controls by their numbers and names in the window description, for the entry point,
    // the tests and the tools: Button(1) is Button1, "7". Throws std::out_of_range for a number
    // outside 1 to 16.
    toolkit::Button *Button(int number) const;
    toolkit::Edit *EDisplay() const;

    TOperation operation() const { return Operation; }
    const QString &firstOperand() const { return FirstOperand; }

    // FirstOperand combined with the display by Operation; throws EConvertError for an operand
    // that does not convert (the first operand is converted first), EZeroDivide or EInvalidOp.
    // Called only while an operation is pending; in the cleared state it throws EInvalidOp.
    runtime::Currency Calculate();

private:
    // The handlers, which Bindings ties to the window description's events by object name.
    void Button11Click(QObject *Sender); // every digit button: appends its caption
    void Button10Click(QObject *Sender); // "-"
    void Button12Click(QObject *Sender); // "+"
    void Button13Click(QObject *Sender); // "*"
    void Button14Click(QObject *Sender); // "/"
    void Button15Click(QObject *Sender); // "="
    void Button16Click(QObject *Sender); // "C"
    void FormKeyPress(QObject *Sender, toolkit::Char &Key);
    void FormKeyDown(QObject *Sender, toolkit::KeyCode &Key, Qt::KeyboardModifiers Shift);
    void EDisplayKeyPress(QObject *Sender, toolkit::Char &Key);

    void SelectOperation(TOperation operation);

    static const toolkit::Binding<TFrmCalc> Bindings[];

    std::unique_ptr<Ui::TFrmCalc> ui;
    TOperation Operation = opSubtract;
    QString FirstOperand;
};

extern TFrmCalc *FrmCalc; // the main window, set by the entry point
