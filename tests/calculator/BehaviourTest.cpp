// SPDX-License-Identifier: MIT
#include <string>
#include <tuple>

#include "CalculatorSequences.h"
#include "CalculatorWindow.h"

namespace {

using sequences::Sequence;
using toolkit::DialogKind;

// How a sequence is entered: by clicking the buttons (other characters typed into the
// display), or by typing everything, "=" as Enter and "C" as Escape.
enum class Entry { clicks, keys };

bool IsButton(QChar c)
{
    // The oracle's own test splits its input by the same characters; both must change together, or
    // the two would enter a sequence differently.
    return QStringLiteral("0123456789+-*/=C").contains(c);
}

// QTest types only Latin-1; another character comes as a key of its own text.
void TypeCharacter(CalculatorWindow &window, QChar c)
{
    // A character such as U+00E1 is sent with Key_unknown, so that only its text can tell the
    // window what was typed.
    if (c.unicode() < 0x80)
        window.type(c);
    else
        window.x11Key(Qt::Key_unknown, Qt::NoModifier, QString(c));
}

void Click(CalculatorWindow &window, QChar c)
{
    // A button click leaves the focus on the button, which is why the typed branch below takes it
    // back for the display first.
    if (IsButton(c)) {
        window.click(c);
        return;
    }
    // Typing needs the display's focus, with the caret where the digits went.
    window.form.EDisplay()->setFocus(Qt::MouseFocusReason);
    // False moves the caret without selecting, so the next character is added rather than
    // replacing the text.
    window.form.EDisplay()->end(false);
    if (c == QLatin1Char('\b'))
        window.key(Qt::Key_Backspace);
    else
        TypeCharacter(window, c);
}

void Type(CalculatorWindow &window, QChar c)
{
    // Nothing here moves the focus, so a sequence is typed from the display that holds it at open.
    // Operators need no case of their own, as the window acts on their characters.
    if (c == QLatin1Char('='))
        window.key(Qt::Key_Return);
    else if (c == QLatin1Char('C'))
        window.key(Qt::Key_Escape);
    else if (c == QLatin1Char('\b'))
        window.key(Qt::Key_Backspace);
    else
        TypeCharacter(window, c);
}

class SequenceTest : public testing::TestWithParam<std::tuple<Sequence, Entry>>
{
};

TEST_P(SequenceTest, EndsInItsState)
{
    const auto &[sequence, entry] = GetParam();
    // A new window for each row starts from the cleared-out form and sets the row's separator; its
    // destructor puts the comma back for the next test.
    CalculatorWindow window(sequence.separator);
    for (const QChar c : QString::fromUtf8(sequence.input)) {
        if (entry == Entry::clicks)
            Click(window, c);
        else
            Type(window, c);
    }

    EXPECT_EQ(window.display(), QString::fromUtf8(sequence.display));
    EXPECT_EQ(window.form.operation(), sequence.operation);
    EXPECT_EQ(window.form.firstOperand(), QString::fromUtf8(sequence.first));
    const std::vector<toolkit::DialogRecord> &dialogs = window.recorder.records();
    if (!sequence.dialogText) {
        // The message is evaluated only when the expectation fails, that is when there is a
        // record, so front() has an element to read.
        EXPECT_TRUE(dialogs.empty()) << dialogs.front().text.toStdString();
        return;
    }
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, sequence.dialog);
    EXPECT_EQ(dialogs[0].text, QString::fromUtf8(sequence.dialogText));
    // A warning carries its own caption, while an error box shows the application's title, which
    // CalculatorWindow sets to "Calculadora".
    EXPECT_EQ(dialogs[0].caption,
              sequence.dialog == DialogKind::warning ? QStringLiteral("Warning")
                                                     : QStringLiteral("Calculadora"));
    EXPECT_EQ(dialogs[0].failureType, QString::fromUtf8(sequence.failureType));
}

INSTANTIATE_TEST_SUITE_P(Calculator, SequenceTest,
                         testing::Combine(testing::ValuesIn(sequences::kSequences),
                                          testing::Values(Entry::clicks, Entry::keys)),
                         [](const auto &testInfo) {
                             // Combine runs each sequence once per way of entry, so the name needs
                             // the suffix to stay unique.
                             return std::string(std::get<0>(testInfo.param).name)
                                 + (std::get<1>(testInfo.param) == Entry::clicks ? "_Clicks"
                                                                                 : "_Keys");
                         });

} // namespace
