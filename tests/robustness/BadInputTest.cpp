// SPDX-License-Identifier: MIT
// Texts a user can paste into the display (the character filter only sees typed keys) that no
// ordinary sequence produces, each with its exact outcome on "=", as the first operand and as
// the display; and characters typed into the display that the filter must stop.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QInputMethodEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include "ScenarioDriver.h"
#include "TestApplication.h"
#include "calculator/Unit1.h"

// Texts of a million characters are cut when a failure prints them.
void PrintTo(const QString &text, std::ostream *out)
{
    constexpr qsizetype shown = 200;
    *out << '"' << text.left(shown).toStdString() << (text.size() > shown ? "\"..." : "\"") << " ("
         << text.size() << " characters)";
}

namespace {

using calcscript::Click;
using calcscript::Outcome;
using calcscript::Paste;
using calcscript::Type;

QString Repeat(char c, int count)
{
    return QString(count, QLatin1Char(c));
}

QString Ucs4(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// text between U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, as a message
// quotes a text holding right-to-left letters.
QString Isolated(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

QString ConvertErrorFor(const QString &named)
{
    return QLatin1Char('\'') + named + QStringLiteral("' is not a valid floating point value.");
}

// A text pasted where an operand is read, and what "=" makes of it.
struct BadInput
{
    std::string name;
    QString text;
    std::optional<QString> reads; // the display after 0 + text; none when it does not convert
    QString named = text;         // for a failure: the operand the message names (trimmed)
};

BadInput Fails(std::string name, QString text, std::optional<QString> named = std::nullopt)
{
    BadInput input {std::move(name), text, std::nullopt};
    input.named = named.value_or(text);
    return input;
}

BadInput Reads(std::string name, QString text, QString reads)
{
    return {std::move(name), std::move(text), std::move(reads)};
}

// A shown calculator with its dialogs recorded, driven as calc-script drives it.
class Calculator
{
public:
    explicit Calculator(const char *separator)
    {
        application.setTitle(QStringLiteral("Calculadora"));
        application.setFormatSettings({separator});
        form.show();
        EXPECT_TRUE(driver.waitUntilReady());
    }

    ~Calculator() { application.setFormatSettings({","}); }

    Outcome paste(const QString &text) { return driver.perform(Paste {text}); }
    Outcome click(const char *caption)
    {
        return driver.perform(Click {QString::fromLatin1(caption)});
    }
    Outcome type(const QString &text) { return driver.perform(Type {text}); }

private:
    toolkit::Application &application = TestApplication();
    TFrmCalc form;
    calcscript::ScenarioDriver driver {form};
};

void ExpectState(const Outcome &outcome, const QString &display, int operation,
                 const QString &first)
{
    EXPECT_EQ(outcome.display, display);
    EXPECT_EQ(outcome.operation, operation);
    EXPECT_EQ(outcome.firstOperand, first);
    EXPECT_FALSE(outcome.warning);
}

void ExpectOutcome(const Outcome &outcome, const BadInput &input)
{
    if (input.reads) {
        EXPECT_FALSE(outcome.failure) << outcome.failure->message.toStdString();
        return;
    }
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->type, QStringLiteral("EConvertError"));
    EXPECT_EQ(outcome.failure->message, ConvertErrorFor(input.named));
}

// 0 + text, and text + 0: the first operand is stored untouched and read only by "=", and a
// failed "=" leaves the display and the state as they were.
void Check(const BadInput &input, const char *separator)
{
    SCOPED_TRACE(input.name);
    const QString zero = QStringLiteral("0");
    {
        Calculator calculator(separator);
        calculator.paste(zero);
        calculator.click("+");
        calculator.paste(input.text);
        const Outcome outcome = calculator.click("=");
        ExpectState(outcome, input.reads.value_or(input.text), opAdd, zero);
        ExpectOutcome(outcome, input);
    }
    {
        Calculator calculator(separator);
        calculator.paste(input.text);
        calculator.click("+");
        calculator.paste(zero);
        const Outcome outcome = calculator.click("=");
        ExpectState(outcome, input.reads.value_or(zero), opAdd, input.text);
        ExpectOutcome(outcome, input);
    }
}

void CheckAll(const std::vector<BadInput> &inputs, const char *separator = ",")
{
    for (const BadInput &input : inputs)
        Check(input, separator);
}

TEST(PastedText, EmptyOrOnlyBlanksNamesTheEmptyText)
{
    QString everyBlank;
    for (char16_t c = 0; c <= 32; ++c)
        everyBlank += QChar(c);
    CheckAll({
        Fails("Empty", QString(), QString()),
        Fails("Spaces", QStringLiteral("   "), QString()),
        Fails("EveryBlank", everyBlank, QString()),
        Fails("LoneSign", QStringLiteral(" - "), QStringLiteral("-")),
    });
}

// Codes 0 to 32 are trimmed at the ends by "=", and fail inside a number like any character;
// DEL and the characters above 127 that look blank are not blanks.
TEST(PastedText, ControlCharactersAreTrimmedAtTheEndsAndFailInside)
{
    std::vector<BadInput> inputs;
    for (char16_t c = 0; c <= 32; ++c) {
        const QString code = QString::number(c);
        inputs.push_back(Reads("Around" + code.toStdString(),
                               QChar(c) + QStringLiteral("12") + QChar(c), QStringLiteral("12")));
        if (c != 0) // see NulInsideAnOperandIsNamedWhole
            inputs.push_back(Fails("Inside" + code.toStdString(),
                                   QStringLiteral("1") + QChar(c) + QStringLiteral("2")));
    }
    for (const char16_t c : {u'\x7f', u'\x85', u'\xa0', u'\x2028', u'\xfeff'}) {
        const QString code = QString::number(c);
        inputs.push_back(
            Fails("NotABlank" + code.toStdString(), QChar(c) + QStringLiteral("12") + QChar(c)));
    }
    CheckAll(inputs);
}

TEST(PastedText, NulInsideAnOperandIsNamedWhole)
{
    CheckAll({Fails("Nul", QStringLiteral("1") + QChar(0) + QStringLiteral("2"))});
}

// The digits are gathered into one number before the exponent and the fraction scale it, so
// a run of digits beyond the format's range fails even where the value it writes is small.
TEST(PastedText, LongRunsOfDigits)
{
    const int million = 1000000;
    const int tenThousand = 10000;
    const int thousand = 1000;
    CheckAll({
        Fails("MillionDigits", Repeat('1', million)),
        Reads("MillionLeadingZeros", Repeat('0', million - 1) + QLatin1Char('7'),
              QStringLiteral("7")),
        Reads("FractionOfTenThousandZerosThenOne",
              QStringLiteral("0,") + Repeat('0', tenThousand) + QLatin1Char('1'),
              QStringLiteral("0")),
        Fails("OneWithAFractionOfTenThousandZeros",
              QStringLiteral("1,") + Repeat('0', tenThousand)),
        Reads("ExponentOfThousandZeros", QStringLiteral("1e") + Repeat('0', thousand),
              QStringLiteral("1")),
        Reads("ExponentOfThousandDigits",
              QStringLiteral("3e") + Repeat('0', thousand - 1) + QLatin1Char('2'),
              QStringLiteral("300")),
        Reads("NegativeExponentOfThousandDigits",
              QStringLiteral("5e-") + Repeat('0', thousand - 1) + QLatin1Char('4'),
              QStringLiteral("0,0005")),
        Fails("ExponentOfThousandOnes", QStringLiteral("1e") + Repeat('1', thousand)),
        // The exponent's magnitude reaches 500 with its last digit: nothing is left over, and
        // the value is out of range.
        Fails("ExponentReachingFiveHundred",
              QStringLiteral("1e") + Repeat('0', thousand - 3) + QStringLiteral("500")),
    });
}

// Only ASCII digits are digits, and only the separator separates.
TEST(PastedText, LettersAndOtherScriptsDigitsFail)
{
    CheckAll({
        Fails("Latin", QStringLiteral("abc")),
        Fails("Accented", QStringLiteral("1,5é")),
        Fails("Cedilla", QStringLiteral("ção")),
        Fails("Cyrillic", QStringLiteral("два")),
        Fails("Chinese", QStringLiteral("十二")),
        Fails("ArabicIndicDigits", QStringLiteral("١٢"), Isolated(QStringLiteral("١٢"))),
        Fails("ExtendedArabicIndicDigits", QStringLiteral("۱۲"), Isolated(QStringLiteral("۱۲"))),
        Fails("DevanagariDigits", QStringLiteral("१२")),
        Fails("FullWidthDigits", QStringLiteral("１２")),
        Fails("FullWidthComma", QStringLiteral("1，5")),
        Fails("Superscript", QStringLiteral("2²")),
        Fails("MathematicalBoldDigit", Ucs4(U"\U0001D7CF\U0001D7D0")),
        Fails("ArabicSeparatorUnderComma", QStringLiteral("1٫5"), Isolated(QStringLiteral("1٫5"))),
    });
}

TEST(PastedText, EmojiAndSurrogatePairsFailAndAreNamedWhole)
{
    CheckAll({
        Fails("Emoji", Ucs4(U"\U0001F600")),
        Fails("DigitAndEmoji", Ucs4(U"1\U0001F600")),
        Fails("SkinTone", Ucs4(U"\U0001F44D\U0001F3FD")),
        Fails("Keycap", Ucs4(U"1\uFE0F\u20E3")),
        Fails("Flag", Ucs4(U"\U0001F1E7\U0001F1F7")),
        Fails("BlankThenEmoji", Ucs4(U" \U0001F600 "), Ucs4(U"\U0001F600")),
    });
}

// A separator of two UTF-8 bytes, as an Arabic locale gives it.
TEST(PastedText, ANonAsciiSeparatorIsTheOnlySeparator)
{
    CheckAll(
        {
            Reads("Fraction", QStringLiteral("1٫5"), QStringLiteral("1٫5")),
            Reads("Negative", QStringLiteral("-2٫25"), QStringLiteral("-2٫25")),
            Reads("LoneSeparator", QStringLiteral("٫"), QStringLiteral("0")),
            Reads("TrailingSeparator", QStringLiteral("12٫"), QStringLiteral("12")),
            Reads("WithExponent", QStringLiteral("1٫5e1"), QStringLiteral("15")),
            Fails("Comma", QStringLiteral("1,5")),
            Fails("FullStop", QStringLiteral("1.5")),
            Fails("TwoSeparators", QStringLiteral("1٫٫5"), Isolated(QStringLiteral("1٫٫5"))),
            Fails("ArabicIndicDigits", QStringLiteral("١٫٥"), Isolated(QStringLiteral("١٫٥"))),
        },
        "٫");
}

// What reaches the display, typed key by key or committed by an input method at once: the ASCII
// digits, the comma and the locale's own separator; full-width forms and the decimal digits of
// every script as their ASCII counterparts; nothing else.
TEST(TypedText, DigitsTheCommaAndTheSeparatorReachTheDisplayInEveryForm)
{
    const struct
    {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("١٢"), QStringLiteral("12")},   // Arabic-Indic digits
        {QStringLiteral("۱۲"), QStringLiteral("12")},   // Extended Arabic-Indic digits
        {QStringLiteral("१२"), QStringLiteral("12")},   // Devanagari digits
        {QStringLiteral("１２"), QStringLiteral("12")}, // full-width digits
        {Ucs4(U"\U0001D7CF"), QStringLiteral("1")},     // MATHEMATICAL BOLD DIGIT ONE
        {QStringLiteral("٫"), QStringLiteral("٫")},     // the locale's separator
        {QStringLiteral("，"), QStringLiteral(",")},    // FULLWIDTH COMMA
        {QStringLiteral("．"), QString()},              // FULLWIDTH FULL STOP
        {QStringLiteral("²"), QString()},               // a digit, but no decimal one
        {QStringLiteral("十二"), QString()},            // numerals, but no digits
        {QStringLiteral("é.<b>"), QString()},
        {Ucs4(U"\U0001F600"), QString()},
        {QStringLiteral("1١,५2٫"), QStringLiteral("11,52٫")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        {
            Calculator calculator("٫");
            EXPECT_EQ(calculator.type(c.text).display, c.shown) << "typed";
        }
        {
            Calculator calculator("٫");
            QInputMethodEvent commit;
            commit.setCommitString(c.text);
            QCoreApplication::sendEvent(QApplication::focusWidget(), &commit);
            EXPECT_EQ(calculator.type(QString()).display, c.shown) << "committed";
        }
    }
    // Full-width operators choose their operation as the ASCII ones do.
    Calculator calculator(",");
    calculator.type(QStringLiteral("１２＋３"));
    EXPECT_EQ(calculator.click("=").display, QStringLiteral("15"));
}

// The error box that the toolkit really opens, read while it is up and then dismissed: the
// operand's text is shown as its characters, never as markup.
class ShownErrorBox
{
public:
    // Runs action; a box that opens meanwhile is recorded and closed with its OK button.
    template<class F> void whileOpen(F &&action)
    {
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, &poll] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            record(*box);
            box->defaultButton()->click();
        });
        poll.start();
        action();
    }

    bool seen = false;
    QString caption;
    QString text;
    Qt::TextFormat boxFormat = Qt::AutoText;
    QString labelText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QFont labelFont;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    void record(const QMessageBox &box)
    {
        seen = true;
        caption = box.windowTitle();
        text = box.text();
        boxFormat = box.textFormat();
        icon = box.icon();
        if (const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            labelText = label->text();
            labelFormat = label->textFormat();
            labelFont = label->font();
        }
    }
};

TEST(PastedMarkup, IsShownAsPlainTextInTheRealErrorBox)
{
    TestApplication().setTitle(QStringLiteral("Calculadora"));
    for (const QString &markup :
         {QStringLiteral("<b>x</b>"), QStringLiteral("<img src=\"file:///etc/passwd\">"),
          QStringLiteral("<a href=\"https://example.org/\">1</a>"),
          QStringLiteral("&lt;&amp;1<br>")}) {
        SCOPED_TRACE(markup.toStdString());
        TFrmCalc form;
        form.show();
        {
            calcscript::ScenarioDriver driver(form);
            ASSERT_TRUE(driver.waitUntilReady());
            driver.perform(Paste {markup});
            driver.perform(Click {QStringLiteral("+")});
            driver.perform(Paste {QStringLiteral("1")});
        } // and with the driver its dialog recorder goes: the box is shown
        ShownErrorBox box;
        box.whileOpen([&] { QTest::mouseClick(form.Button(15), Qt::LeftButton); });
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.caption, QStringLiteral("Calculadora"));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.boxFormat, Qt::PlainText);
        EXPECT_EQ(box.text, ConvertErrorFor(markup));
        EXPECT_EQ(box.labelFormat, Qt::PlainText);
        EXPECT_EQ(box.labelText, ConvertErrorFor(markup));
    }
}

// Whether the characters of text from index from on are drawn left to right in the order they
// are read, laid out in a paragraph of the given direction.
bool DrawnInReadingOrder(const QString &text, qsizetype from, const QFont &font,
                         Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    for (auto i = int(from); i < text.size(); ++i) {
        if (line.cursorToX(i + 1) <= line.cursorToX(i))
            return false;
    }
    return true;
}

// A pasted right-to-left override, then "=": the box quotes the text as it is, and its own words
// are still drawn in their order, not mirrored.
TEST(PastedOverride, LeavesTheWordsOfTheRealErrorBoxInTheirOrder)
{
    TestApplication().setTitle(QStringLiteral("Calculadora"));
    const QString pasted = QStringLiteral("\u202E5,21");
    TFrmCalc form;
    form.show();
    {
        calcscript::ScenarioDriver driver(form);
        ASSERT_TRUE(driver.waitUntilReady());
        driver.perform(Paste {QStringLiteral("0")});
        driver.perform(Click {QStringLiteral("+")});
        driver.perform(Paste {pasted});
    }
    ShownErrorBox box;
    box.whileOpen([&] { QTest::mouseClick(form.Button(15), Qt::LeftButton); });
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.labelText, ConvertErrorFor(Isolated(pasted)));
    const qsizetype words = box.labelText.lastIndexOf(QStringLiteral("' is not"));
    ASSERT_GT(words, 0);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::LayoutDirectionAuto}) {
        SCOPED_TRACE(int(direction));
        EXPECT_TRUE(DrawnInReadingOrder(box.labelText, words, box.labelFont, direction));
    }
}

} // namespace
