// SPDX-License-Identifier: MIT
#include <array>
#include <map>
#include <utility>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "TestApplication.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"

namespace {

using toolkit::Binding;
using toolkit::BindingError;
using toolkit::Event;

// A small form built in code: a button "Ok" and an edit box "Edit".
class TestForm : public toolkit::Form
{
public:
    explicit TestForm(const char *description = nullptr)
    {
        setObjectName(QStringLiteral("TestForm"));
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("Ok"));
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit"));
        if (description)
            setProperty("position", QString::fromUtf8(description));
    }

    void bindTable(std::span<const Binding<TestForm>> table) { bind(this, table); }
    void applyDescription() { applyWindowDescription(); }

    void OkClick(QObject *) { ++clicks; }
    void FormKeyPress(QObject *, toolkit::Char &Key)
    {
        if (Key == U'a')
            Key = U'b'; // a handler may change a character as well as stop it
        if (Key == U'!')
            throw std::runtime_error("no exclamations");
        if (const auto asKey = kCharactersForKeys.find(Key); asKey != kCharactersForKeys.end())
            Key = asKey->second;
    }
    void FormKeyDown(QObject *, toolkit::KeyCode &Key, Qt::KeyboardModifiers)
    {
        ++keyDowns;
        if (Key == Qt::Key_Q || Key == Qt::Key_Delete)
            Key = 0; // swallowed before any character or control sees it
    }

    // Letters that the key-press handler turns into the characters of keys.
    inline static const std::map<toolkit::Char, toolkit::Char> kCharactersForKeys {
        {U'z', 8}, {U'r', 13}, {U't', 9}, {U'e', 27}};

    // Keys that the controls leave to the window.
    void keyPressEvent(QKeyEvent *event) override
    {
        leftToWindow.push_back(event->key());
        toolkit::Form::keyPressEvent(event);
    }

    QLineEdit *edit;
    int clicks = 0;
    int keyDowns = 0;
    std::vector<int> leftToWindow;
};

TEST(FormBinding, FailsLoudlyOnANameThatNamesNoControl)
{
    TestApplication();
    TestForm form;
    constexpr std::array<Binding<TestForm>, 2> table {{
        {"Ok", Event::onClick, &TestForm::OkClick},
        {"Okay", Event::onClick, &TestForm::OkClick},
    }};
    try {
        form.bindTable(table);
        FAIL() << "binding to a missing control succeeded";
    } catch (const BindingError &error) {
        EXPECT_NE(std::string(error.what()).find("Okay"), std::string::npos) << error.what();
    }
}

TEST(FormBinding, FailsLoudlyOnAControlThatDoesNotRaiseTheEvent)
{
    TestApplication();
    TestForm form;
    constexpr std::array<Binding<TestForm>, 1> clickOnEdit {
        {{"Edit", Event::onClick, &TestForm::OkClick}}};
    EXPECT_THROW(form.bindTable(clickOnEdit), BindingError);
    // A handler of the wrong kind for its event is refused before anything is connected.
    constexpr std::array<Binding<TestForm>, 1> mismatched {
        {{"Ok", Event::onKeyPress, &TestForm::OkClick}}};
    static_assert(!toolkit::IsConsistent<TestForm>(mismatched));
    EXPECT_THROW(form.bindTable(mismatched), BindingError);
}

TEST(FormDescription, FailsLoudlyOnAValueItDoesNotKnow)
{
    TestApplication();
    TestForm form("poScreenCenter");
    EXPECT_THROW(form.applyDescription(), BindingError);
}

class FormRouting : public testing::Test
{
protected:
    void SetUp() override
    {
        static constexpr std::array<Binding<TestForm>, 3> table {{
            {"Ok", Event::onClick, &TestForm::OkClick},
            {"TestForm", Event::onKeyPress, &TestForm::FormKeyPress},
            {"TestForm", Event::onKeyDown, &TestForm::FormKeyDown},
        }};
        form.bindTable(table);
        form.show();
        form.edit->setFocus();
    }

    toolkit::Application &application = TestApplication(); // before any widget
    TestForm form;
    toolkit::DialogRecorder recorder;
};

TEST_F(FormRouting, ClicksRunTheHandlerInsideTheFailureBoundary)
{
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Ok")), Qt::LeftButton);
    EXPECT_EQ(form.clicks, 1);
}

TEST_F(FormRouting, AChangedCharacterIsTheOneTheControlReceives)
{
    QTest::keyClicks(form.edit, QStringLiteral("xa"));
    EXPECT_EQ(form.edit->text(), QStringLiteral("xb"));
    EXPECT_EQ(form.keyDowns, 2);
}

TEST_F(FormRouting, AFailingHandlerStopsTheKeyAndIsReported)
{
    QTest::keyClicks(form.edit, QStringLiteral("x!y"));
    EXPECT_EQ(form.edit->text(), QStringLiteral("xy"));
    ASSERT_EQ(recorder.records().size(), 1u);
    EXPECT_EQ(recorder.records()[0].text, QStringLiteral("no exclamations."));
}

TEST_F(FormRouting, AnInputMethodCommitIsRoutedCharacterByCharacter)
{
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("a!c"));
    QCoreApplication::sendEvent(form.edit, &commit);
    EXPECT_EQ(form.edit->text(), QString()); // the failure on "!" drops the rest of the commit
    commit.setCommitString(QStringLiteral("ac"));
    QCoreApplication::sendEvent(form.edit, &commit);
    EXPECT_EQ(form.edit->text(), QStringLiteral("bc"));
}

TEST_F(FormRouting, AKeySetToZeroOnKeyDownGoesNoFurther)
{
    form.edit->setText(QStringLiteral("12"));
    form.edit->setCursorPosition(1);
    QTest::keyClicks(form.edit, QStringLiteral("xqy"));
    QTest::keyClick(form.edit, Qt::Key_Delete);
    EXPECT_EQ(form.edit->text(), QStringLiteral("1xy2"));
}

// A character that a handler changes into that of Backspace, Return, Tab or Escape acts as
// that key does.
TEST_F(FormRouting, ACharacterChangedIntoAKeysActsAsThatKey)
{
    QSignalSpy returns(form.edit, &QLineEdit::returnPressed);
    QTest::keyClicks(form.edit, QStringLiteral("12z"));
    EXPECT_EQ(form.edit->text(), QStringLiteral("1"));
    QTest::keyClicks(form.edit, QStringLiteral("r"));
    EXPECT_EQ(returns.count(), 1);
    QTest::keyClicks(form.edit, QStringLiteral("e"));
    // The edit box leaves Return, once signalled, and Escape to its window.
    EXPECT_EQ(form.leftToWindow, (std::vector<int> {Qt::Key_Return, Qt::Key_Escape}));
    QTest::keyClicks(form.edit, QStringLiteral("t"));
    EXPECT_EQ(form.focusWidget(), form.findChild<QPushButton *>(QStringLiteral("Ok")));
    EXPECT_EQ(form.edit->text(), QStringLiteral("1"));
}

constexpr std::array<Binding<TestForm>, 1> kKeyDownOnly {
    {{"TestForm", Event::onKeyDown, &TestForm::FormKeyDown}}};

// A key that a control in a panel leaves travels on through the panel, and is routed once.
TEST(FormRoutingInAPanel, AKeyTheControlLeavesIsRoutedOnce)
{
    TestApplication();
    TestForm form;
    form.edit->setParent(new QWidget(&form));
    form.bindTable(kKeyDownOnly);
    form.show();
    form.edit->setFocus();
    QTest::keyClick(form.edit, Qt::Key_Escape);
    EXPECT_EQ(form.keyDowns, 1);
}

TEST(FormFocus, TheFirstEnabledControlHasTheFocusWhenShown)
{
    TestApplication();
    TestForm form;
    form.findChild<QPushButton *>(QStringLiteral("Ok"))->setEnabled(false);
    form.bindTable(kKeyDownOnly);
    form.show();
    EXPECT_EQ(form.focusWidget(), form.edit);
}

// The keypad's decimal key types the separator of the application's format settings, whichever
// of "." and "," the keyboard gives; settings that leave it empty mean ".".
TEST_F(FormRouting, TheKeypadDecimalKeyTypesTheSettingsSeparator)
{
    const runtime::FormatSettings saved = application.formatSettings();
    const std::pair<const char *, const char *> rows[] {{",", ","}, {".", "."}, {"", "."}};
    for (const auto &[separator, typed] : rows) {
        SCOPED_TRACE(separator);
        application.setFormatSettings({separator});
        form.edit->clear();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","));
        QCoreApplication::sendEvent(form.edit, &key);
        EXPECT_EQ(form.edit->text(), QString::fromUtf8(typed));
    }
    application.setFormatSettings(saved);
}

} // namespace
