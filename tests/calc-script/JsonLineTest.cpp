// SPDX-License-Identifier: MIT
#include "JsonLine.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace calcscript {
namespace {

using namespace Qt::StringLiterals;

// Compares the exact text, because the order of the keys and the spacing would be lost in a parsed
// object. An outcome with nothing set still writes all four keys: empty strings for the texts, but
// null for the focus.
TEST(JsonLineTest, WritesTheStateInTheProtocolsOrder)
{
    Outcome outcome;
    EXPECT_EQ(JsonLine(outcome),
              "{\"display\": \"\", \"operation\": 0, \"first\": \"\", \"focus\": null}\n");

    outcome = {u"54"_s, 1, u"2"_s, u"EDisplay"_s, std::nullopt, std::nullopt};
    EXPECT_EQ(
        JsonLine(outcome),
        "{\"display\": \"54\", \"operation\": 1, \"first\": \"2\", \"focus\": \"EDisplay\"}\n");
}

// Unlike the focus, a warning or error that did not happen leaves its key out instead of writing
// null. A Failure gives two keys: its first text becomes "error", its second "failure".
TEST(JsonLineTest, AddsWarningAndErrorOnlyWhenTheyHappened)
{
    Outcome warned {u"7"_s,
                    4,
                    QString(),
                    u"Button15"_s,
                    u"Você Selecionou o botao de limpar Calculadora!"_s,
                    std::nullopt};
    EXPECT_EQ(JsonLine(warned),
              "{\"display\": \"7\", \"operation\": 4, \"first\": \"\", \"focus\": \"Button15\", "
              "\"warning\": \"Voc\xc3\xaa Selecionou o botao de limpar Calculadora!\"}\n");

    Outcome failed {
        u"5"_s,
        0,
        QString(),
        u"Button15"_s,
        std::nullopt,
        Outcome::Failure {u"'' is not a valid floating point value."_s, u"EConvertError"_s}};
    EXPECT_EQ(JsonLine(failed),
              "{\"display\": \"5\", \"operation\": 0, \"first\": \"\", \"focus\": \"Button15\", "
              "\"error\": \"'' is not a valid floating point value.\", "
              "\"failure\": \"EConvertError\"}\n");
}

// The result includes the surrounding quotes, which AppendJsonString writes itself.
std::string Json(QStringView text)
{
    std::string out;
    AppendJsonString(out, text);
    return out;
}

TEST(JsonLineTest, EscapesQuotesBackslashesAndControlCharacters)
{
    EXPECT_EQ(Json(u"a\"b\\c/"), R"("a\"b\\c/")");
    EXPECT_EQ(Json(u"\b\f\n\r\t"), R"("\b\f\n\r\t")");
    // The length is given because the text starts with a null character, where a search for the
    // terminator would stop at once.
    EXPECT_EQ(Json(QStringView(u"\0\x01\x1f", 3)), R"("\u0000\u0001\u001f")");
    // Space is the first character past the escaped control range; 0x7f is written as it is.
    EXPECT_EQ(Json(u" \x7f~"), "\" \x7f~\"");
}

TEST(JsonLineTest, WritesUtf8AndReplacesUnpairedSurrogates)
{
    EXPECT_EQ(Json(u"ê€"), "\"\xc3\xaa\xe2\x82\xac\"");
    EXPECT_EQ(Json(u"\U0001F600"), "\"\xf0\x9f\x98\x80\"");
    // The last code points of one, two and three bytes, and the first of the next length.
    EXPECT_EQ(Json(u"\u007f\u0080"), "\"\x7f\xc2\x80\"");
    EXPECT_EQ(Json(u"\u07ff\u0800"), "\"\xdf\xbf\xe0\xa0\x80\"");
    // U+10000 is the first code point that UTF-16 holds as a surrogate pair, so two units must
    // become one sequence of four bytes.
    EXPECT_EQ(Json(u"\uffff\U00010000"), "\"\xef\xbf\xbf\xf0\x90\x80\x80\"");
    const char16_t high = 0xd83d;
    const char16_t low = 0xde00;
    // A high surrogate before a digit, a low one with no high before it, and a high one at the
    // end: each becomes U+FFFD (EF BF BD), and the "1" survives. The expected literal is split
    // before that 1, which would otherwise be read as part of the hex escape.
    const char16_t unpaired[] = {high, u'1', low, high};
    EXPECT_EQ(Json(QStringView(unpaired, 4)),
              "\"\xef\xbf\xbd"
              "1\xef\xbf\xbd\xef\xbf\xbd\"");
}

// Whatever the texts hold, the line reads back as the same object.
TEST(JsonLineTest, RoundTripsThroughAJsonReader)
{
    const QString texts[] = {u"<b>x</b> & \"q\" \\"_s, u"\t1\t2\r\n"_s, u"Você €\U0001F600"_s,
                             QString(QChar(0)) + u"\x1b\x7f\u0085\u2028"_s};
    for (const QString &text : texts) {
        Outcome outcome {text, 3, text, text, text, Outcome::Failure {text, text}};
        const std::string line = JsonLine(outcome);
        ASSERT_EQ(line.back(), '\n');
        QJsonParseError error;
        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
        // A missing key reads as an empty string, which fails here since no text in the list is
        // empty.
        for (const char *key : {"display", "first", "focus", "warning", "error", "failure"})
            EXPECT_EQ(object.value(QLatin1String(key)).toString(), text) << key;
        // The default of -1 keeps a missing or non-numeric operation from passing as a real one.
        EXPECT_EQ(object.value(u"operation"_s).toInt(-1), 3);
    }
}

} // namespace
} // namespace calcscript
