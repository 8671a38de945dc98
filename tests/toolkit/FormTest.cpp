// SPDX-License-Identifier: MIT
#include <array>
#include <utility>

#include <QLineEdit>
#include <QPushButton>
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
    }
    void FormKeyDown(QObject *, toolkit::KeyCode &, Qt::KeyboardModifiers) { ++keyDowns; }

    QLineEdit *edit;
    int clicks = 0;
    int keyDowns = 0;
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
