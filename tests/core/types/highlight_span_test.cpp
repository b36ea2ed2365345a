/*
 * Checks which parts of a text are marked for a search query, and how the text is then split into
 * plain and marked runs. Exact spans are listed for chosen cases, and a sweep over awkward texts
 * and queries verifies general rules such as order and character boundaries. A separate test
 * requires case folding to preserve length, because offsets found in folded text are valid in the
 * original only if nothing shifts.
 */
#include "core/types/highlight_span.h"

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The marked substrings, which say both where the marks are and that they cover whole characters.
QStringList markedTexts(const QString &text, const QString &query)
{
    QStringList marked;
    for (const auto &span : highlightSpans(text, query))
        marked.append(text.mid(span.start, span.length));
    return marked;
}

// One row of the parameterised test. The name becomes part of the test's name, so it must be
// unique and, by GoogleTest's rules, free of spaces and punctuation.
struct HighlightCase {
    const char *name;
    QString text;
    QString query;
    QList<HighlightSpan> spans;
};

class HighlightSpans : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightSpans, MarksTheRightCharacters)
{
    const auto &c = GetParam();
    EXPECT_EQ(highlightSpans(c.text, c.query), c.spans);
}

// Starts and lengths count UTF-16 units. The party emoji takes two, so with the space after it the
// word party starts at 3. A mark also grows to whole characters: cafe matches four units but
// covers five when an accent follows the e, and a thumb with a skin tone covers 2 + 2 = 4.
const HighlightCase kHighlightCases[] = {
    {"EmptyQueryMarksNothing", u"Budget"_qs, u""_qs, {}},
    {"CaseIgnored", u"Budget review"_qs, u"BUD"_qs, {{0, 3}}},
    {"EveryOccurrence", u"plan the plan"_qs, u"plan"_qs, {{0, 4}, {9, 4}}},
    {"NoOverlapResumesAfterMatch", u"aaaa"_qs, u"aa"_qs, {{0, 2}, {2, 2}}},
    {"SpacesKeptAsTyped", u"Budget 2024"_qs, u"Budget "_qs, {{0, 7}}},
    {"TrailingSpaceNotTrimmed", u"Budget"_qs, u"Budget "_qs, {}},
    // Lower-casing "İ" gives two code points; matching on that text shifted every later mark by one.
    {"DottedCapitalIKeepsLaterOffsets", u"İzmir trip to İzmir"_qs, u"trip"_qs, {{6, 4}}},
    {"DottedCapitalIMatchesPlainI", u"İstanbul"_qs, u"istanbul"_qs, {{0, 8}}},
    {"MarkAtEndAfterDottedCapitalIStaysInside", u"İİİ ab"_qs, u"ab"_qs, {{4, 2}}},
    {"SharpSMatchesCapitalSharpS", u"Straße"_qs, u"STRAẞE"_qs, {{0, 6}}},
    {"SharpSIsNotTwoLetters", u"Straße"_qs, u"strasse"_qs, {}},
    {"LigatureStaysOneCharacter", u"ﬁle ﬁnal"_qs, u"ﬁ"_qs, {{0, 1}, {4, 1}}},
    {"AfterLigatureOffsetsHold", u"ﬁle ﬁnal"_qs, u"nal"_qs, {{5, 3}}},
    {"GreekFinalSigma", u"ΟΔΟΣ"_qs, u"οδοσ"_qs, {{0, 4}}},
    // A mark never leaves an accent behind on its letter.
    {"CombiningAccentJoinsItsLetter", u"cafe\u0301 bar"_qs, u"cafe"_qs, {{0, 5}}},
    {"AccentedQueryOnComposedText", u"Café"_qs, u"CAFÉ"_qs, {{0, 4}}},
    {"EmojiPairWholeAndOffsetsAfter", u"🎉 party 🎉"_qs, u"party"_qs, {{3, 5}}},
    {"EmojiQuery", u"a🎉b🎉"_qs, u"🎉"_qs, {{1, 2}, {4, 2}}},
    {"EmojiModifierStaysWithBase", u"👍🏽 ok"_qs, u"👍"_qs, {{0, 4}}},
    {"CaseFoldedSupplementaryLetters", u"𐐀𐐁"_qs, u"𐐨"_qs, {{0, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, HighlightSpans, ::testing::ValuesIn(kHighlightCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(HighlightSpans, MarkedTextsAreTheMatchesInTheOriginal)
{
    // The substrings are cut from the original text, so each match keeps its own casing whatever
    // the casing of the query.
    EXPECT_EQ(markedTexts(u"İstanbul İSTANBUL"_qs, u"İSTANBUL"_qs),
              (QStringList{u"İstanbul"_qs, u"İSTANBUL"_qs}));
    EXPECT_EQ(markedTexts(u"Grüße GRÜSSE"_qs, u"grü"_qs), (QStringList{u"Grü"_qs, u"GRÜ"_qs}));
}

// Whatever the text and query, marks lie inside the text, in order, apart, and on character
// boundaries.
TEST(HighlightSpans, MarksStayInsideTheTextOnCharacterBoundaries)
{
    // These mix letters whose case forms can differ in length, characters built from several code
    // points, and a lone surrogate, which is not valid UTF-16 but must still give marks inside the
    // text.
    const QStringList texts{u"İİİİ"_qs,
                            u"ßẞßẞ"_qs,
                            u"ﬁﬂﬃ ﬁ"_qs,
                            u"e\u0301e\u0301e\u0301"_qs,
                            u"👩‍👩‍👧 family 👩‍👩‍👧"_qs,
                            u"ΣΑΣ σας"_qs,
                            u"\xD800 lone"_qs,
                            u"ǅungla ǆ"_qs};
    const QStringList queries{u"i"_qs, u"İ"_qs, u"ß"_qs, u"ﬁ"_qs,      u"e"_qs,      u"\u0301"_qs,
                              u"👩"_qs, u"σ"_qs, u"ǆ"_qs, u"\xDC00"_qs, u"family"_qs, u" "_qs};
    for (const auto &text : texts) {
        // Qt's grapheme finder acts as an independent judge of where characters begin and end.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (const auto &query : queries) {
            int previousEnd = 0;
            for (const auto &span : highlightSpans(text, query)) {
                SCOPED_TRACE(text.toStdString() + " / " + query.toStdString());
                // Equality is allowed, since marks may touch: aa in aaaa gives 0 to 2 and then 2
                // to 4.
                EXPECT_GE(span.start, previousEnd);
                EXPECT_GT(span.length, 0);
                EXPECT_LE(span.end(), text.size());
                finder.setPosition(span.start);
                EXPECT_TRUE(finder.isAtBoundary());
                finder.setPosition(span.end());
                EXPECT_TRUE(finder.isAtBoundary());
                previousEnd = span.end();
            }
        }
    }
}

TEST(FoldForMatch, KeepsTheLengthOfEveryCharacter)
{
    // Covers the Basic Multilingual Plane and the first supplementary plane. Surrogates are
    // skipped because they are not characters on their own.
    for (char32_t codePoint = 1; codePoint < 0x20000; ++codePoint) {
        if (QChar::isSurrogate(codePoint))
            continue;
        const auto text = QString::fromUcs4(&codePoint, 1);
        // The assertion ends the test at the first bad code point, so one broken rule does not
        // print thousands of failures.
        ASSERT_EQ(foldForMatch(text).size(), text.size()) << std::hex << uint(codePoint);
    }
}

TEST(HighlightRuns, CoverTheTextAlternatingPlainAndMarked)
{
    EXPECT_EQ(highlightRuns(u"İzmir trip"_qs, u"TRIP"_qs),
              (QList<TextRun>{{u"İzmir "_qs, false}, {u"trip"_qs, true}}));
    // A mark at the very start or end brings no empty plain run with it, and joining the runs
    // gives back the text.
    EXPECT_EQ(highlightRuns(u"plan a plan"_qs, u"plan"_qs),
              (QList<TextRun>{{u"plan"_qs, true}, {u" a "_qs, false}, {u"plan"_qs, true}}));
    // An empty query yields the whole text as one plain run, not an empty list.
    EXPECT_EQ(highlightRuns(u"Notes"_qs, QString()), (QList<TextRun>{{u"Notes"_qs, false}}));
}

} // namespace
} // namespace quellory
