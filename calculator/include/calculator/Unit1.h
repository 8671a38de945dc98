// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include <QString>

#include "runtime/Currency.h"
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

// The calculator window. The display's text is the current entry and, after "=", the result;
// Operation and FirstOperand are all that is kept besides. Built from Unit1.ui; its events are
// bound to the handlers by Unit1Bindings.h.
class TFrmCalc : public toolkit::Form
{
    Q_OBJECT

public:
    // Built in the start state: opSubtract, empty first operand, empty display. Needs a
    // toolkit::Application, whose format settings "=" uses.
    explicit TFrmCalc(QWidget *parent = nullptr);
    ~TFrmCalc() override;

    toolkit::Button *Button1;  // "7"
    toolkit::Button *Button2;  // "8"
    toolkit::Button *Button3;  // "9"
    toolkit::Button *Button4;  // "4"
    toolkit::Button *Button5;  // "5"
    toolkit::Button *Button6;  // "6"
    toolkit::Button *Button7;  // "1"
    toolkit::Button *Button8;  // "2"
    toolkit::Button *Button9;  // "3"
    toolkit::Button *Button11; // "0"
    toolkit::Button *Button10; // "-"
    toolkit::Button *Button12; // "+"
    toolkit::Button *Button13; // "*"
    toolkit::Button *Button14; // "/"
    toolkit::Edit *EDisplay;
    toolkit::Button *Button15; // "="
    toolkit::Button *Button16; // "C"

    TOperation operation() const { return Operation; }
    const QString &firstOperand() const { return FirstOperand; }

    // FirstOperand combined with the display by Operation; throws EConvertError for an operand
    // that does not convert (the first operand is converted first), EZeroDivide or EInvalidOp.
    // Called only while an operation is pending; in the cleared state it throws EInvalidOp.
    runtime::Currency Calculate();

    // The handlers the window description binds by name.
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

private:
    void SelectOperation(TOperation operation);

    TOperation Operation = opSubtract;
    QString FirstOperand;
};

extern TFrmCalc *FrmCalc; // the main window, set by the entry point
