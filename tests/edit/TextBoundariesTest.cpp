// SPDX-License-Identifier: MIT
#include <random>
#include <vector>

#include <QList>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include "TextBoundaries.h"

namespace {

using namespace toolkit::detail;

// The answers of a QTextBoundaryFinder run over the whole text, which the windowed look-ups
// must give wherever they are asked.
class WholeText
{
public:
    explicit WholeText(const QString &text)
        : m_size(text.size()), m_grapheme(Boundaries(QTextBoundaryFinder::Grapheme, text, false)),
          m_word(Boundaries(QTextBoundaryFinder::Word, text, false)),
          m_wordStart(Boundaries(QTextBoundaryFinder::Word, text, true))
    {
    }

    qsizetype nextGrapheme(qsizetype p) const { return After(m_grapheme, p, m_size); }
    qsizetype previousGrapheme(qsizetype p) const { return Before(m_grapheme, p); }
    qsizetype graphemeStart(qsizetype p) const
    {
        return p >= m_size || m_grapheme[p] ? p : Before(m_grapheme, p);
    }
    qsizetype nextWordStart(qsizetype p) const { return After(m_wordStart, p, m_size); }
    qsizetype previousWordStart(qsizetype p) const { return Before(m_wordStart, p); }
    TextSpan wordAt(qsizetype p) const
    {
        p = std::clamp<qsizetype>(p, 0, m_size - 1);
        const qsizetype start = Before(m_word, p + 1);
        return {start, After(m_word, start, m_size)};
    }

private:
    static QList<bool> Boundaries(QTextBoundaryFinder::BoundaryType type, const QString &text,
                                  bool wordStartsOnly)
    {
        QList<bool> at(text.size() + 1, false);
        QTextBoundaryFinder finder(type, text);
        for (qsizetype p = 0; p >= 0; p = finder.toNextBoundary()) {
            at[p] = !wordStartsOnly
                || finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
        }
        return at;
    }
    static qsizetype After(const QList<bool> &at, qsizetype p, qsizetype size)
    {
        for (++p; p < size; ++p) {
            if (at[p])
                return p;
        }
        return size;
    }
    static qsizetype Before(const QList<bool> &at, qsizetype p)
    {
        for (--p; p > 0; --p) {
            if (at[p])
                return p;
        }
        return 0;
    }

    qsizetype m_size;
    QList<bool> m_grapheme;
    QList<bool> m_word;
    QList<bool> m_wordStart;
};

void ExpectAgreesAt(const QString &text, const WholeText &whole, qsizetype p)
{
    SCOPED_TRACE(testing::Message() << "position " << p << " of " << text.size());
    EXPECT_EQ(NextGrapheme(text, p), whole.nextGrapheme(p));
    EXPECT_EQ(PreviousGrapheme(text, p), whole.previousGrapheme(p));
    EXPECT_EQ(GraphemeStart(text, p), whole.graphemeStart(p));
    EXPECT_EQ(NextWordStart(text, p), whole.nextWordStart(p));
    EXPECT_EQ(PreviousWordStart(text, p), whole.previousWordStart(p));
    const TextSpan word = WordAt(text, p);
    const TextSpan expected = whole.wordAt(p);
    EXPECT_EQ(word.start, expected.start);
    EXPECT_EQ(word.end, expected.end);
}

// Positions where a look-up's window starts or ends: a boundary this far away is just inside or
// just outside one of the windows it grows through.
std::vector<qsizetype> NearWindowEdges(qsizetype size)
{
    std::vector<qsizetype> positions {0, 1, size - 1, size};
    for (qsizetype reach = 64; reach < 4 * size; reach *= 4) {
        for (qsizetype d : {reach - 17, reach - 16, reach - 15, reach, reach + 1}) {
            for (qsizetype p : {d, size - d, size / 2 - d, size / 2 + d}) {
                if (p >= 0 && p <= size)
                    positions.push_back(p);
            }
        }
    }
    return positions;
}

const QString kFlag = QString::fromUtf8("\U0001F1E7\U0001F1F7");

// Pieces whose boundaries need context: marks that extend a letter, emoji joined by ZWJ and
// modified by skin tones, flags made of two regional indicators, CR LF, Hangul jamo, and the
// digits and separators that numbers are made of.
const QStringList &Pieces()
{
    static const QStringList pieces {
        QStringLiteral("1"),
        QStringLiteral("234"),
        QStringLiteral(","),
        QStringLiteral("."),
        QStringLiteral(" "),
        QStringLiteral("abc"),
        QStringLiteral("+"),
        QString::fromUtf8("e\u0301"),
        QString::fromUtf8("a\u0301\u0302\u0303\u0304"),
        QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"),
        QString::fromUtf8("\U0001F44D\U0001F3FD"),
        kFlag,
        QString::fromUtf8("\U0001F1F5"), // a lone regional indicator shifts the pairs after it
        QStringLiteral("\r\n"),
        QString::fromUtf8("\u1100\u1161\u11A8"),
        QString::fromUtf8("\U0001D7D9"), // a digit outside the BMP
    };
    return pieces;
}

QString RandomText(std::mt19937 &random, qsizetype length)
{
    std::uniform_int_distribution<qsizetype> pick(0, Pieces().size() - 1);
    QString text;
    while (text.size() < length)
        text += Pieces().at(pick(random));
    return text;
}

TEST(TextBoundaries, AgreeWithTheWholeTextAtEveryPositionOfMixedTexts)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 4; ++round) {
        const QString text = RandomText(random, 1500);
        const WholeText whole(text);
        for (qsizetype p = 0; p <= text.size(); ++p)
            ExpectAgreesAt(text, whole, p);
        if (HasFailure())
            return;
    }
}

TEST(TextBoundaries, AgreeWithTheWholeTextFarInsideLongTexts)
{
    std::mt19937 random(7);
    const QString digits(100000, QLatin1Char('7'));
    // The word rules look through marks, both ways, for what joins letters around an apostrophe.
    const QString marks(3000, QChar(0x0301));
    const QString markedWords[] {
        QStringLiteral("x") + marks + QStringLiteral(" y"),
        QStringLiteral("d") + marks + QStringLiteral("'a"),
        QStringLiteral("d'") + marks + QStringLiteral("a"),
    };
    QString flags;
    for (int i = 0; i < 2000; ++i)
        flags += kFlag;
    const QString texts[] {
        QStringLiteral("12 ") + digits + QStringLiteral(" 34"),
        digits,
        markedWords[0],
        markedWords[1],
        markedWords[2],
        flags,
        QStringLiteral("a") + flags.sliced(2), // every pair of indicators shifted by one
        RandomText(random, 100000),
    };
    for (const QString &text : texts) {
        const WholeText whole(text);
        for (qsizetype p : NearWindowEdges(text.size()))
            ExpectAgreesAt(text, whole, p);
        if (HasFailure())
            return;
    }
}

TEST(TextBoundaries, EmptyTextAndPositionsOutsideTheText)
{
    EXPECT_EQ(NextGrapheme(u"", 0), 0);
    EXPECT_EQ(PreviousGrapheme(u"", 0), 0);
    EXPECT_EQ(GraphemeStart(u"", 0), 0);
    EXPECT_EQ(NextWordStart(u"", 0), 0);
    EXPECT_EQ(PreviousWordStart(u"", 0), 0);
    EXPECT_EQ(WordAt(u"", 0).end, 0);
    EXPECT_EQ(NextGrapheme(u"12", 5), 2);
    EXPECT_EQ(PreviousGrapheme(u"12", -3), 0);
    EXPECT_EQ(GraphemeStart(u"12", 9), 2);
    EXPECT_EQ(GraphemeStart(u"12", -1), 0);
}

} // namespace
