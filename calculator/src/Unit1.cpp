// SPDX-License-Identifier: MIT
#include "calculator/Unit1.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include <QAbstractButton>

#include "runtime/Arithmetic.h"
#include "runtime/Failures.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"
#include "ui_Unit1.h"

// Turns clicks and keys into three pieces of state: the pending operation, the first operand and
// the display's text. The operator buttons and operator keys meet in SelectOperation, which moves
// the display into the first operand. "=" goes through Calculate, which passes both operands to
// runtime::Evaluate as text, so an entry that is no number is noticed only then. The format
// settings come from the running toolkit::Application, which must therefore exist before "=" is
// used.
TFrmCalc *FrmCalc = nullptr;

namespace {

// Asked of the application at every use and not kept here, so that a change of the separator
// applies from the next calculation on.
const runtime::FormatSettings &Format()
{
    return toolkit::Application::instance()->formatSettings();
}

std::string ToUtf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// opCleared has no counterpart among the runtime's operators, so it leaves the switch and ends in
// the throw, as would a value outside the enumeration.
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

// Which handler answers which event of the window description Unit1.ui, by object name.
constexpr toolkit::Binding<TFrmCalc> TFrmCalc::Bindings[] = {
    {"FrmCalc", toolkit::Event::onKeyDown, &TFrmCalc::FormKeyDown},
    {"FrmCalc", toolkit::Event::onKeyPress, &TFrmCalc::FormKeyPress},
    {"Button1", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button2", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button3", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button4", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button5", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button6", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button7", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button8", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button9", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button11", toolkit::Event::onClick, &TFrmCalc::Button11Click},
    {"Button10", toolkit::Event::onClick, &TFrmCalc::Button10Click},
    {"Button12", toolkit::Event::onClick, &TFrmCalc::Button12Click},
    {"Button13", toolkit::Event::onClick, &TFrmCalc::Button13Click},
    {"Button14", toolkit::Event::onClick, &TFrmCalc::Button14Click},
    {"EDisplay", toolkit::Event::onKeyPress, &TFrmCalc::EDisplayKeyPress},
    {"Button15", toolkit::Event::onClick, &TFrmCalc::Button15Click},
    {"Button16", toolkit::Event::onClick, &TFrmCalc::Button16Click},
};

TFrmCalc::TFrmCalc(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TFrmCalc>())
{
    // The table is constexpr, so an inconsistent one stops the build instead of failing when the
    // window opens.
    static_assert(toolkit::IsConsistent<TFrmCalc>(Bindings));
    // Creates the controls that ui points to. It comes before bind, whose table refers to them by
    // object name.
    ui->setupUi(this);
    applyWindowDescription();
    bind<TFrmCalc>(this, Bindings);
}

// Defined here because the unique_ptr needs the complete Ui::TFrmCalc to delete it, and the header
// only declares that class.
TFrmCalc::~TFrmCalc() = default;

toolkit::Button *TFrmCalc::Button(int number) const
{
    using Field = toolkit::Button *Ui::TFrmCalc::*;
    // Pointers to members, in the order of the button numbers: entry 0 is Button1, so Button(16)
    // reads entry 15.
    static constexpr Field buttons[] = {
        &Ui::TFrmCalc::Button1,  &Ui::TFrmCalc::Button2,  &Ui::TFrmCalc::Button3,
        &Ui::TFrmCalc::Button4,  &Ui::TFrmCalc::Button5,  &Ui::TFrmCalc::Button6,
        &Ui::TFrmCalc::Button7,  &Ui::TFrmCalc::Button8,  &Ui::TFrmCalc::Button9,
        &Ui::TFrmCalc::Button10, &Ui::TFrmCalc::Button11, &Ui::TFrmCalc::Button12,
        &Ui::TFrmCalc::Button13, &Ui::TFrmCalc::Button14, &Ui::TFrmCalc::Button15,
        &Ui::TFrmCalc::Button16,
    };
    if (number < 1 || number > int(std::size(buttons)))
        throw std::out_of_range("the calculator has no button " + std::to_string(number));
    return (*ui).*buttons[number - 1];
}

toolkit::Edit *TFrmCalc::EDisplay() const
{
    return ui->EDisplay;
}

runtime::Currency TFrmCalc::Calculate()
{
    // The arguments are worked out before Evaluate runs, so in the cleared state ToOperator throws
    // EInvalidOp whatever the operands hold. The form's own state is only read.
    return runtime::Evaluate(ToUtf8(FirstOperand), ToOperator(Operation),
                             ToUtf8(ui->EDisplay->text()), Format());
}

void TFrmCalc::Button11Click(QObject *Sender)
{
    // One handler serves all ten digit buttons, so the sender's caption is the only source of the
    // digit.
    const auto *button = qobject_cast<const QAbstractButton *>(Sender);
    if (!button)
        throw std::invalid_argument("Button11Click needs a button as its sender");
    const std::string caption = ToUtf8(button->text());
    // A view and not a copy: caption must stay a named local that outlives it.
    const std::string_view digit = runtime::TrimBlanks(caption);
    // Appends at the end, wherever the caret is. A result counts as an entry too: with "5" shown
    // after "=", a click on "7" gives "57".
    ui->EDisplay->setText(ui->EDisplay->text()
                          + QString::fromUtf8(digit.data(), static_cast<qsizetype>(digit.size())));
}

// Nothing is calculated here: the display simply becomes the first operand. It has to be read
// before it is cleared.
void TFrmCalc::SelectOperation(TOperation operation)
{
    Operation = operation;
    FirstOperand = ui->EDisplay->text();
    ui->EDisplay->clear();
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

// "=" keeps Operation and FirstOperand, so pressing it again applies them to the result: 9 - 4
// shows 5, and a second "=" shows 9 - 5 = 4.
void TFrmCalc::Button15Click(QObject * /*Sender*/)
{
    if (Operation == opCleared) {
        toolkit::ShowWarning(this,
                             QStringLiteral("Você Selecionou o botao de limpar Calculadora!"));
        return;
    }
    // When this throws, the display has not been touched and still holds the entry.
    const runtime::Currency result = Calculate();
    ui->EDisplay->setText(QString::fromStdString(runtime::CurrencyToText(result, Format())));
}

// Leaves opCleared and not the opSubtract of a new window, so "=" only warns until an operator is
// chosen.
void TFrmCalc::Button16Click(QObject * /*Sender*/)
{
    Operation = opCleared;
    FirstOperand.clear();
    ui->EDisplay->clear();
}

void TFrmCalc::FormKeyPress(QObject *Sender, toolkit::Char &Key)
{
    if (Key == 13) {
        Button15Click(Sender);
        // With Key at 0 the switch below finds no operator, and the caller sees the changed value
        // through the reference.
        Key = 0;
    }
    // The operator characters stay in Key; EDisplayKeyPress is what turns them to 0 for the
    // display.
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
    // 8 is backspace and 27 is escape. The comma passes whatever the separator is, and only the
    // ASCII digits count, so "٣" is refused. A "-" is refused as well: typed, it selects
    // subtraction and never becomes a sign.
    const bool passes = Key == 8 || Key == 27 || Key == U','
        || toolkit::Application::instance()->isDecimalSeparator(Key)
        || (Key >= U'0' && Key <= U'9');
    if (!passes)
        Key = 0;
}
