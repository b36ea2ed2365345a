/*
 * Runs a table of patterns and subjects through quickMatch and quickMatches and holds the answers
 * against QRegularExpression's own match at the same offset. Expected values are computed on the
 * spot rather than written out, so a new row needs just a pattern and a subject.
 */
#include "platform/dateparse/quick_match.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The quick answers are the pattern's own: found or not, where, and what it captured, for each
// pattern option, start offset and subject, a pattern that does not compile and a subject with a
// lone surrogate among them.
TEST(QuickMatch, AnswersAsThePatternsOwnMatch)
{
    struct Case {
        const char *name;
        QRegularExpression pattern;
        QString subject;
    };
    // U+D800 is a high surrogate with a space after it, so the subject is not well-formed UTF-16
    // although "tomorrow" stands whole behind it.
    const QString loneSurrogate = QStringLiteral("at 3pm ") + QChar(0xD800) + QStringLiteral(" tomorrow");
    // The lookbehind row needs the text before the offset: from 1, "3pm" must still fail because
    // of the x at 0, and the match is "4pm" at 10. Searching a cut-off copy of the subject would
    // wrongly find "3pm".
    const std::vector<Case> cases{
        {"case-insensitive word",
         QRegularExpression(QStringLiteral("\\bTomorrow\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("call mum TOMORROW and tomorrow")},
        {"case matters", QRegularExpression(QStringLiteral("\\bTomorrow\\b")),
         QStringLiteral("call mum tomorrow")},
        {"lookbehind at the start", QRegularExpression(QStringLiteral("(?<!\\w)(?:(\\d{1,2})(?:am|pm))")),
         QStringLiteral("x3pm then 4pm")},
        {"multiline anchors",
         QRegularExpression(QStringLiteral("^next$"), QRegularExpression::MultilineOption),
         QStringLiteral("soon\nnext\nlater")},
        {"dot over line ends",
         QRegularExpression(QStringLiteral("a.b"), QRegularExpression::DotMatchesEverythingOption),
         QStringLiteral("a\nb")},
        {"does not compile", QRegularExpression(QStringLiteral("(unclosed")), QStringLiteral("(unclosed")},
        {"lone surrogate in the subject", QRegularExpression(QStringLiteral("tomorrow")), loneSurrogate},
        {"nothing to find", QRegularExpression(QStringLiteral("\\bweekly\\b")), QStringLiteral("buy milk")},
        {"empty subject", QRegularExpression(QStringLiteral("x*")), QString()},
    };
    for (const Case &c : cases) {
        // Qt counts a negative offset from the end, so -1 starts at the last character; size() + 1
        // lies past the end. The empty subject gets -1, 0 and 1.
        for (qsizetype from = -1; from <= c.subject.size() + 1; ++from) {
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(from));
            const QRegularExpressionMatch expected = c.pattern.match(c.subject, from);
            const QRegularExpressionMatch quick = quickMatch(c.pattern, c.subject, from);
            // Stops the test on a mismatch, as comparing captures would then say nothing more.
            ASSERT_EQ(quick.hasMatch(), expected.hasMatch());
            EXPECT_EQ(quickMatches(c.pattern, c.subject, from), expected.hasMatch());
            EXPECT_EQ(quickMatch(c.pattern, QStringView(c.subject), from).hasMatch(), expected.hasMatch());
            EXPECT_EQ(quick.capturedStart(), expected.capturedStart());
            EXPECT_EQ(quick.capturedTexts(), expected.capturedTexts());
        }
    }
}

} // namespace
} // namespace quellory
