// SPDX-License-Identifier: MIT
#include "calculator/Unit1.h"

#include <string>

#include <QAbstractButton>

#include "Unit1Bindings.h"
#include "runtime/Arithmetic.h"
#include "runtime/Failures.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"
#include "ui_Unit1.h"

TFrmCalc *FrmCalc = nullptr;

namespace {

const runtime::FormatSettings &Format()
{
    return toolkit::Application::instance()->formatSettings();
}

std::string ToUtf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

runtime::Operator ToOperator(TOperation operation)
{
    switch (operation) {
    case opSubtract:
        return runtime::Operator::subtract;
    case opAdd:
        return runtime::Operator::add;
    case opMultiply:
        return runtime::Operator::multiply;
    case opDivide:
        return runtime::Operator::divide;
    case opCleared:
        break;
    }
    throw runtime::EInvalidOp();
}

} // namespace

TFrmCalc::TFrmCalc(QWidget *parent) : Form(parent)
{
    Ui::TFrmCalc ui;
    ui.setupUi(this);
    Button1 = ui.Button1;
    Button2 = ui.Button2;
    Button3 = ui.Button3;
    Button4 = ui.Button4;
    Button5 = ui.Button5;
    Button6 = ui.Button6;
    Button7 = ui.Button7;
    Button8 = ui.Button8;
    Button9 = ui.Button9;
    Button11 = ui.Button11;
    Button10 = ui.Button10;
    Button12 = ui.Button12;
    Button13 = ui.Button13;
    Button14 = ui.Button14;
    EDisplay = ui.EDisplay;
    Button15 = ui.Button15;
    Button16 = ui.Button16;
    applyWindowDescription();
    bind<TFrmCalc>(this, Unit1Bindings);
}

TFrmCalc::~TFrmCalc() = default;

runtime::Currency TFrmCalc::Calculate()
{
    return runtime::Evaluate(ToUtf8(FirstOperand), ToOperator(Operation), ToUtf8(EDisplay->text()),
                             Format());
}

void TFrmCalc::Button11Click(QObject *Sender)
{
    const auto *button = qobject_cast<const QAbstractButton *>(Sender);
    if (!button)
        throw std::invalid_argument("Button11Click needs a button as its sender");
    const std::string caption = ToUtf8(button->text());
    const std::string_view digit = runtime::TrimBlanks(caption);
    EDisplay->setText(EDisplay->text()
                      + QString::fromUtf8(digit.data(), static_cast<qsizetype>(digit.size())));
}

void TFrmCalc::SelectOperation(TOperation operation)
{
    Operation = operation;
    FirstOperand = EDisplay->text();
    EDisplay->clear();
}

void TFrmCalc::Button10Click(QObject * /*Sender*/)
{
    SelectOperation(opSubtract);
}

void TFrmCalc::Button12Click(QObject * /*Sender*/)
{
    SelectOperation(opAdd);
}

void TFrmCalc::Button13Click(QObject * /*Sender*/)
{
    SelectOperation(opMultiply);
}

void TFrmCalc::Button14Click(QObject * /*Sender*/)
{
    SelectOperation(opDivide);
}

void TFrmCalc::Button15Click(QObject * /*Sender*/)
{
    if (Operation == opCleared) {
        toolkit::ShowWarning(this,
                             QStringLiteral("Você Selecionou o botao de limpar Calculadora!"));
        return;
    }
    const runtime::Currency result = Calculate();
    EDisplay->setText(QString::fromStdString(runtime::CurrencyToText(result, Format())));
}

void TFrmCalc::Button16Click(QObject * /*Sender*/)
{
    Operation = opCleared;
    FirstOperand.clear();
    EDisplay->clear();
}

void TFrmCalc::FormKeyPress(QObject *Sender, toolkit::Char &Key)
{
    if (Key == 13) {
        Button15Click(Sender);
        Key = 0;
    }
    switch (Key) {
    case U'*':
        SelectOperation(opMultiply);
        break;
    case U'+':
        SelectOperation(opAdd);
        break;
    case U'-':
        SelectOperation(opSubtract);
        break;
    case U'/':
        SelectOperation(opDivide);
        break;
    default:
        break;
    }
}

void TFrmCalc::FormKeyDown(QObject *Sender, toolkit::KeyCode &Key, Qt::KeyboardModifiers /*Shift*/)
{
    if (Key == Qt::Key_Escape)
        Button16Click(Sender);
}

void TFrmCalc::EDisplayKeyPress(QObject * /*Sender*/, toolkit::Char &Key)
{
    const bool passes = Key == 8 || Key == 27 || Key == U','
        || toolkit::Application::instance()->isDecimalSeparator(Key)
        || (Key >= U'0' && Key <= U'9');
    if (!passes)
        Key = 0;
}
