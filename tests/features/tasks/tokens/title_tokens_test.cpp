/*
 * Exercises the title token functions in three areas: tokens as ranges over visible text, tokens
 * as markup inside longer text, and the cleaning of a title once parsed phrases are cut from it.
 * Positions are UTF-16 units and ranges are half-open throughout, so an emoji counts as two. Most
 * tests are tables of cases, while the markup and Markdown scanners are also compared with regular
 * expressions that serve as the reference, over random texts from fixed seeds, so a failure
 * repeats on the next run. The cleaning tests check the index map beside the text, because
 * remapping a token depends on both.
 */
#include "core/items/tokens/title_tokens.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include <ostream>

// Readable failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quellory {
namespace {

// Builds a token whose range is exactly as long as its visible text, so it stands wherever that
// text begins at start. For example, label "work" at 24 with the hash trigger gives 24..29.
TitleTokenSpan token(QString label, qsizetype start, TokenTrigger trigger = TokenTrigger::hash,
                     QString kind = QStringLiteral("tag"), QString id = QStringLiteral("t1"))
{
    // The end is only a placeholder here, because visibleText needs the finished label and trigger
    // before the length is known.
    TitleTokenSpan span{std::move(id), std::move(kind), std::move(label), start, start, trigger};
    span.end = start + visibleText(span).size();
    return span;
}

// Replaces the range without touching the label, which lets a case build a token whose range and
// text disagree. It works on a copy, so the caller's span stays as it was.
TitleTokenSpan withRange(TitleTokenSpan span, qsizetype start, qsizetype end)
{
    span.start = start;
    span.end = end;
    return span;
}

TEST(TitleTokens, VisibleTextFollowsTheTrigger)
{
    EXPECT_EQ(mentionTriggerText(QStringLiteral("Plan"), TokenTrigger::wikiLink), QStringLiteral("[[Plan]]"));
    EXPECT_EQ(mentionTriggerText(QStringLiteral("work"), TokenTrigger::hash), QStringLiteral("#work"));
    EXPECT_EQ(mentionTriggerText(QStringLiteral("Ann"), TokenTrigger::at), QStringLiteral("@Ann"));
}

TEST(TitleTokens, TokenStandsOnlyWhereItsVisibleTextIs)
{
    // The mention starts at 4, the wiki-link at 15 and the tag at 24. The first emoji takes units
    // 30 and 31, so the last tag starts at 33 and the text ends at 37.
    const QString text = QStringLiteral("Ask @Ann about [[Plan]] #work 😀 #😀x");
    struct Case {
        const char *what;
        TitleTokenSpan span;
        bool stands;
    };
    // A token stands only if its range lies inside the text, is not empty and holds exactly the
    // visible text, trigger included. "Anna" at 4 fails because the text there reads "@Ann ", and
    // the range 36..40 fails because it passes the end at 37.
    const Case cases[] = {
        {"mention in place", token(QStringLiteral("Ann"), 4, TokenTrigger::at), true},
        {"wiki-link in place", token(QStringLiteral("Plan"), 15, TokenTrigger::wikiLink), true},
        {"tag in place", token(QStringLiteral("work"), 24, TokenTrigger::hash), true},
        {"label with a surrogate pair", token(QStringLiteral("😀x"), 33), true},
        {"moved one to the right", token(QStringLiteral("Ann"), 5, TokenTrigger::at), false},
        {"text edited under it", token(QStringLiteral("Anna"), 4, TokenTrigger::at), false},
        {"other trigger at the same place", token(QStringLiteral("Ann"), 4, TokenTrigger::hash), false},
        {"end past the text", withRange(token(QStringLiteral("x"), 36), 36, 40), false},
        {"negative start", withRange(token(QStringLiteral("Ann"), 4, TokenTrigger::at), -1, 3), false},
        {"empty range", withRange(token(QStringLiteral("Ann"), 4, TokenTrigger::at), 4, 4), false},
        {"range shorter than its text", withRange(token(QStringLiteral("Ann"), 4, TokenTrigger::at), 4, 6),
         false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tokenStandsAtPlace(c.span, text), c.stands) << c.what;

    // The same cases are run once more as one list, with the expected ranges collected from those
    // marked as standing.
    std::vector<TitleTokenSpan> tokens;
    std::vector<TextRange> standing;
    for (const Case &c : cases) {
        tokens.push_back(c.span);
        if (c.stands)
            standing.push_back({c.span.start, c.span.end});
    }
    // Token order, not position order.
    std::reverse(tokens.begin(), tokens.end());
    std::reverse(standing.begin(), standing.end());
    // With the input reversed, the ranges come back starting at 33, 24, 15 and 4, and the tokens
    // that do not stand are left out.
    EXPECT_EQ(inlineTokenSpans(text, tokens), standing);
}

// A token is taken when start < caret <= end. For the mention at 4..8 that means carets 5 to 8.
// Caret 4 takes nothing, because a backspace there would delete the blank in front of it.
TEST(TitleTokens, BackspaceTakesTheTokenTheCaretStandsInOrRightAfter)
{
    // "Ask @Ann #work": the mention at 4..8, the tag at 9..14.
    const QString text = QStringLiteral("Ask @Ann #work");
    const TitleTokenSpan ann =
        token(QStringLiteral("Ann"), 4, TokenTrigger::at, QStringLiteral("person"), QStringLiteral("p1"));
    const TitleTokenSpan work = token(QStringLiteral("work"), 9);
    // Covers 4..7, where the text reads "@An" and not "@Bo". Caret 6 lies inside that range and
    // still takes nothing, so the range alone does not decide.
    const TitleTokenSpan stale =
        token(QStringLiteral("Bo"), 4, TokenTrigger::at, QStringLiteral("person"), QStringLiteral("p2"));
    struct Case {
        const char *what;
        std::vector<TitleTokenSpan> tokens;
        qsizetype caret;
        std::optional<TitleTokenSpan> taken;
    };
    const Case cases[] = {
        {"right after the mention", {ann, work}, 8, ann},
        {"inside the mention", {ann, work}, 6, ann},
        {"just after its trigger", {ann, work}, 5, ann},
        {"at the mention's start", {ann, work}, 4, std::nullopt},
        {"in the space between", {ann, work}, 9, std::nullopt},
        {"right after the tag", {ann, work}, 14, work},
        {"at the text's start", {ann, work}, 0, std::nullopt},
        {"no tokens", {}, 8, std::nullopt},
        {"a token that no longer reads as itself", {stale}, 6, std::nullopt},
        {"the first standing one in token order", {stale, ann}, 8, ann},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tokenBeforeCaret(c.tokens, text, c.caret), c.taken) << c.what;
}

TEST(TitleTokens, MaskingKeepsTheLengthAndClampsRanges)
{
    // One mask character as a string, so that the expected texts can repeat it once per masked
    // unit.
    const QString m = QString(QChar(kMaskCharacter));
    struct Case {
        const char *what;
        QString title;
        std::vector<TextRange> ranges;
        QString expected;
    };
    // Ranges are clamped to the title and then masked, and overlaps count once. {1, 3} and {2, 4}
    // on "abcdef" mask units 1 to 3 and leave "ef". {-3, 2} masks units 0 and 1. A range that ends
    // before it starts, or starts past the title, changes nothing.
    const Case cases[] = {
        {"no ranges", QStringLiteral("Call #mom"), {}, QStringLiteral("Call #mom")},
        {"one token", QStringLiteral("Call #mom"), {{5, 9}}, QStringLiteral("Call ") + m.repeated(4)},
        {"overlapping ranges", QStringLiteral("abcdef"), {{1, 3}, {2, 4}}, QStringLiteral("a") + m.repeated(3) + "ef"},
        {"negative start", QStringLiteral("abcdef"), {{-3, 2}}, m.repeated(2) + "cdef"},
        {"end past the title", QStringLiteral("abcdef"), {{4, 99}}, QStringLiteral("abcd") + m.repeated(2)},
        {"start past the title", QStringLiteral("abc"), {{7, 9}}, QStringLiteral("abc")},
        {"end before start", QStringLiteral("abcdef"), {{4, 2}}, QStringLiteral("abcdef")},
        {"surrogate pair masked unit by unit", QStringLiteral("a😀b"), {{1, 3}}, QStringLiteral("a") + m.repeated(2) + "b"},
        {"empty title", QString(), {{0, 3}}, QString()},
    };
    for (const Case &c : cases) {
        const QString masked = maskInlineTokens(c.title, c.ranges);
        EXPECT_EQ(masked, c.expected) << c.what;
        // Equal length is what keeps a position found in the masked text valid in the title
        // itself. This is why a surrogate pair gets two mask characters and not one.
        EXPECT_EQ(masked.size(), c.title.size()) << c.what;
    }
}

TEST(TitleTokens, MarkupRoundTripsEveryTriggerAndBracketedLabels)
{
    struct Case {
        TitleTokenSpan span;
        QString markup;
    };
    // A label may hold brackets, because it ends at the "](" that opens a valid target and not at
    // the first "]". "[#a]b](tag:t2)" therefore gives the label "a]b". In the wiki case "x]" the
    // label's own bracket is followed by two that close the link and one that closes the token.
    const Case cases[] = {
        {token(QStringLiteral("work"), 0, TokenTrigger::hash, "tag", "t-1"), QStringLiteral("[#work](tag:t-1)")},
        {token(QStringLiteral("Plan"), 0, TokenTrigger::wikiLink, "note", "n9"), QStringLiteral("[[[Plan]]](note:n9)")},
        {token(QStringLiteral("Ann Lee"), 0, TokenTrigger::at, "person", "p2"), QStringLiteral("[@Ann Lee](person:p2)")},
        {token(QStringLiteral("a]b"), 0, TokenTrigger::hash, "tag", "t2"), QStringLiteral("[#a]b](tag:t2)")},
        {token(QStringLiteral("[draft]"), 0, TokenTrigger::at, "task", "k1"), QStringLiteral("[@[draft]](task:k1)")},
        {token(QStringLiteral("x]"), 0, TokenTrigger::wikiLink, "note", "n1"), QStringLiteral("[[[x]]]](note:n1)")},
        {token(QStringLiteral("(v2) 😀"), 0, TokenTrigger::at, "task", "k2"), QStringLiteral("[@(v2) 😀](task:k2)")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TitleTokenCodec::encode(c.span), c.markup);
        // Text on both sides shows that the scanner finds a token in the middle and stops at its
        // end.
        const QString text = QStringLiteral("see ") + c.markup + QStringLiteral(" now");
        const std::vector<MentionMarkupToken> found = mentionMarkupTokens(text);
        // Must stop the test on failure, since front() on an empty result is undefined.
        ASSERT_EQ(found.size(), 1u) << c.markup.toStdString();
        const TitleTokenSpan &read = found.front().token;
        EXPECT_EQ(read.label, c.span.label);
        EXPECT_EQ(read.trigger, c.span.trigger);
        EXPECT_EQ(read.entityKind, c.span.entityKind);
        EXPECT_EQ(read.entityId, c.span.entityId);
        // Here start and end span the whole markup and not the visible text. "[#work](tag:t-1)"
        // after "see " is read as 4..20.
        EXPECT_EQ(text.sliced(read.start, read.end - read.start), c.markup);
    }
}

// Texts of up to `maxLength` units drawn from `alphabet` unit by unit, so halves of a surrogate
// pair come apart too.
class RandomTexts {
public:
    // The alphabet is kept as a view, so its characters must outlive this object, as string
    // literals do. It must not be empty and maxLength must be above zero, because both are used as
    // divisors in next().
    RandomTexts(unsigned seed, std::u16string_view alphabet, int maxLength)
        : m_random(seed), m_alphabet(alphabet), m_maxLength(maxLength)
    {
    }
    QString next()
    {
        QString text;
        // Lengths run from 0 to m_maxLength - 1, so empty texts come up as well.
        const int length = int(m_random() % unsigned(m_maxLength));
        // A character listed several times in the alphabet is drawn that much more often.
        for (int i = 0; i < length; ++i)
            text += QChar(m_alphabet[m_random() % m_alphabet.size()]);
        return text;
    }

private:
    std::mt19937 m_random;
    std::u16string_view m_alphabet;
    int m_maxLength;
};

// A failing text's UTF-16 units in hexadecimal.
std::string unitsOf(const QString &text)
{
    // Dumps the bytes in memory order, so on a little-endian machine "a" shows as "61 00". Unlike
    // a UTF-8 conversion, this keeps lone surrogates distinguishable.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2).toHex(' ').toStdString();
}

// The token grammar as a pattern: the reading the scanner must give, text for text.
std::vector<TitleTokenSpan> tokensByPattern(const QString &markup)
{
    // Each label is lazy, so it ends at the first "](" followed by a complete target, and "."
    // keeps it from crossing a line feed. The kind excludes colons but the id does not, so
    // "person:a:b" splits into "person" and "a:b". Without the Unicode option \s covers ASCII
    // blanks only, which leaves a no-break space legal in a kind. The wiki branch comes first in
    // the alternation.
    static const QRegularExpression pattern(QStringLiteral(
        R"(\[(?:\[\[(?<wiki>.*?)\]\]|#(?<hash>.*?)|@(?<at>.*?))\]\((?<kind>[^():\s]+):(?<id>[^()\s]+)\))"));
    std::vector<TitleTokenSpan> found;
    for (auto it = pattern.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The trigger starts as "at", so the last branch below has only the label left to fill in.
        TitleTokenSpan span{match.captured(u"id"), match.captured(u"kind"), {},
                            match.capturedStart(), match.capturedEnd(),     TokenTrigger::at};
        // Asks whether the group took part in the match, not whether it captured text. In
        // "[[[]]](note:n)" the wiki label is empty but starts at 3, while a group that was not
        // used reports -1.
        if (match.capturedStart(u"wiki") >= 0) {
            span.trigger = TokenTrigger::wikiLink;
            span.label = match.captured(u"wiki");
        } else if (match.capturedStart(u"hash") >= 0) {
            span.trigger = TokenTrigger::hash;
            span.label = match.captured(u"hash");
        } else {
            span.label = match.captured(u"at");
        }
        found.push_back(span);
    }
    return found;
}

// Whether the scanner reads the tokens the pattern does.
bool readsAsThePattern(const QString &markup)
{
    // The projection applies to the first range only, taking the token out of each scanner result.
    // Whole tokens are compared, positions included, and a different number of tokens also counts
    // as a mismatch.
    return std::ranges::equal(mentionMarkupTokens(markup), tokensByPattern(markup), std::equal_to<>(),
                              &MentionMarkupToken::token);
}

TEST(TitleTokens, MarkupIsReadAsTheTokenGrammarSays)
{
    // No expected values are listed, since the pattern supplies them. In "[@a](x) [@b](k:p)" the
    // target "(x)" has no colon, so the first label runs on and the whole text is one token with
    // the label "a](x) [@b".
    const char16_t *const cases[] = {
        u"[#](tag:t)",        // empty label
        u"[[[]]](note:n)",    // empty wiki label
        u"[@a\nb](person:p)", // a label does not cross lines
        u"[@a\rb](person:p)", // a carriage return is not a line end
        u"[@a](per son:p)",   // blank in the kind
        u"[@a](person:p 1)",  // blank in the id
        u"[@a](person:p\t1)",
        u"[@a](person:p\u000B1)",
        u"[@a](per\u00A0son:p)", // a no-break space is no blank
        u"[@a](per\u2003son:p)",
        u"[@a](person:a:b)", // the id may hold colons
        u"[@a](:p)",
        u"[@a](k:)",
        u"[@a](k:p",
        u"[@a](k(:p)",
        u"[@a](k:p(1))",
        u"[@a](x) [@b](k:p)",         // the first "](" without a target: the label runs on
        u"[@a [#b](k:p)",             // a token inside a label's text
        u"[[[a]]](k:p)[[[b]]]](k:q)", // back to back, a bracket in the second label
        u"[[x]](k:p)",
        u"[[#x](k:p)",
        u"[@x](k:p)]",
        u"[",
        u"[@",
        u"[@](",
        u"[[[",
        u"[@\U0001F600](k:\U0001F600)", // surrogate pairs in label and id
    };
    for (const char16_t *text : cases) {
        const QString markup = QString::fromUtf16(text);
        EXPECT_TRUE(readsAsThePattern(markup)) << markup.toStdString();
    }
    // Random texts over the grammar's marks, blanks and a few letters.
    RandomTexts random(56, u"[[[]]]((())):::#@ab \n\r\t\u00A0\U0001F600", 24);
    // Brackets, parentheses and colons appear three times each in the alphabet, which makes
    // near-complete tokens likelier than an even draw would. ASSERT stops at the first mismatch
    // instead of reporting thousands.
    for (int round = 0; round < 20'000; ++round) {
        const QString markup = random.next();
        ASSERT_TRUE(readsAsThePattern(markup)) << unitsOf(markup);
    }
}

// Paired marks go as the pattern "MARK(.+?)MARK" replaced by its run would take them.
TEST(TitleTokens, PairedMarksGoAsThePatternSays)
{
    const QString marks[] = {QStringLiteral("**"), QStringLiteral("__"), QStringLiteral("~~")};
    // Takes the text by value because QString::replace changes it in place. The mark has to be
    // escaped, since "**" would otherwise be read as quantifiers.
    const auto byPattern = [](QString text, const QString &mark) {
        const QString quoted = QRegularExpression::escape(mark);
        return text.replace(QRegularExpression(quoted + QStringLiteral("(.+?)") + quoted),
                            QStringLiteral("\\1"));
    };
    // At least one unit must stand between the marks, so "****" stays whole while "*****" becomes
    // "*". In "***a**" the match starts at the first star and leaves "*a". A pair does not span a
    // line feed, so in "**\n**x**" only the second line loses its marks.
    for (const char16_t *text : {u"**a**", u"****", u"*****", u"***a**", u"**a\nb**", u"**\n**x**", u"a**b",
                                 u"**a** **b**", u"**a**b**", u"**\U0001F600**"}) {
        const QString markup = QString::fromUtf16(text);
        EXPECT_EQ(withoutPairedMarks(markup, marks[0]), byPattern(markup, marks[0])) << markup.toStdString();
    }
    RandomTexts random(57, u"**__~~ab\n\r\U0001F600", 16);
    for (int round = 0; round < 20'000; ++round) {
        const QString markup = random.next();
        // Takes the three marks in turn, each against texts that hold the characters of all of
        // them.
        const QString &mark = marks[round % 3];
        ASSERT_EQ(withoutPairedMarks(markup, mark), byPattern(markup, mark)) << unitsOf(markup);
    }
}

// List markers go as the two list patterns would take them, whatever ends the lines: a text the
// patterns leave alone is passed over without running them, and must come out the same.
TEST(TitleTokens, ListMarkersGoAsThePatternsSay)
{
    const auto byPatterns = [](QString text) {
        // The second pattern runs over the result of the first, so "- 1. a" loses the dash first
        // and then the number, leaving "a".
        for (const char *pattern : {R"(^[\s]*[-*+]\s+)", R"(^[\s]*\d+\.\s+)"}) {
            const QRegularExpression marker(QString::fromLatin1(pattern),
                                            QRegularExpression::MultilineOption);
            QString replaced;
            qsizetype cursor = 0;
            for (auto it = marker.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                const QString found = match.captured();
                // Counts the blanks in front of the marker. The leading \s* also takes line
                // breaks, so an empty line before an item counts as indentation: "\n- item" at a
                // line start becomes one blank and "item".
                const qsizetype indent =
                    std::find_if(found.cbegin(), found.cend(), [](QChar c) { return !c.isSpace(); }) -
                    found.cbegin();
                // Copies the text between the previous marker and this one unchanged; the tail
                // after the last marker is added once the loop is done.
                replaced += QStringView(text).mid(cursor, match.capturedStart() - cursor);
                replaced += QString(indent, u' ');
                cursor = match.capturedEnd();
            }
            replaced += QStringView(text).mid(cursor);
            text = replaced;
        }
        return text;
    };
    // These sit near the edges of the rule: a hyphen inside a word, a number with no blank after
    // its dot, a marker with nothing behind it, and line ends other than a line feed.
    for (const char16_t *text : {u"- a", u"a - b", u"well-known", u"x\r- y", u"x\u2028+ y", u"v2. next",
                                 u"3.5 stays", u"\u00A0- a", u"12.\tb", u"-\n- -", u"1.", u"e.g. this"}) {
        const QString markdown = QString::fromUtf16(text);
        EXPECT_EQ(stripMarkdown(markdown), byPatterns(markdown)) << unitsOf(markdown);
    }
    // Holds no emphasis, link, quote, heading or escape marks, because the reference handles list
    // markers only. U+0663 and the no-break space are a digit and a space to QChar but not to \d
    // and \s, so a scanner relying on QChar's classes would differ here.
    RandomTexts random(58, u"-+.12 \n\r\t\u00A0\u2028\u0663a", 16);
    for (int round = 0; round < 20'000; ++round) {
        const QString markdown = random.next();
        ASSERT_EQ(stripMarkdown(markdown), byPatterns(markdown)) << unitsOf(markdown);
    }
}

TEST(TitleTokens, TitleMarkupReadsBackTheSameTokens)
{
    // Visible title: "😀 [[a]b]] for @[x] and #c)d"
    const QString title = QStringLiteral("😀 [[a]b]] for @[x] and #c)d");
    // The labels hold the very characters that close markup, "]" and ")", and the emoji in front
    // shifts every position by one more than the visible characters suggest.
    const std::vector<TitleTokenSpan> tokens = {
        token(QStringLiteral("a]b"), 3, TokenTrigger::wikiLink, "note", "n1"),
        token(QStringLiteral("[x]"), 15, TokenTrigger::at, "person", "p1"),
        token(QStringLiteral("c)d"), 24, TokenTrigger::hash, "tag", "t1"),
    };
    // Confirms that the positions written above match the title, so that a later mismatch points
    // at the markup and not at the test data.
    ASSERT_EQ(inlineTokenSpans(title, tokens).size(), tokens.size());
    const QString markup = replaceInlineTokens(title, tokens);
    const std::vector<MentionMarkupToken> read = mentionMarkupTokens(markup);
    ASSERT_EQ(read.size(), tokens.size()) << markup.toStdString();
    for (size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(read[i].token.label, tokens[i].label);
        EXPECT_EQ(read[i].token.trigger, tokens[i].trigger);
        EXPECT_EQ(read[i].token.entityId, tokens[i].entityId);
    }
    // The plain form writes "@" in front of every label, whichever trigger the token had, so the
    // wiki-link and the tag do not get their own marks back.
    EXPECT_EQ(mentionTokensToPlainText(markup), QStringLiteral("😀 @a]b for @[x] and @c)d"));
}

TEST(TitleTokens, ReplacingTokensFindsStaleOnesByTheirText)
{
    // Recorded at 7..12, which fits "Review #work". Cases with another text in front make the same
    // token stale.
    const TitleTokenSpan work = token(QStringLiteral("work"), 7, TokenTrigger::hash, "tag", "w");
    // Recorded at 13..17, while the first case's text has "@Ann" at 18..22, so there it is found
    // by its text and not by its range.
    const TitleTokenSpan ann = token(QStringLiteral("Ann"), 13, TokenTrigger::at, "person", "a");
    struct Case {
        const char *what;
        QString text;
        std::vector<TitleTokenSpan> tokens;
        QString expected;
    };
    // A token that does not stand at its range is searched for by its visible text, and one found
    // nowhere leaves the text as typed. The search does not look for word ends, so "#works"
    // becomes "[#work](tag:w)s". It goes on behind the previous replacement: of two tokens
    // recorded at 0 in "#work #work", the second takes 6..11, and in a lone "#work" it is dropped.
    const Case cases[] = {
        {"tokens in place, given out of order", QStringLiteral("Review #work with @Ann"), {ann, work},
         QStringLiteral("Review [#work](tag:w) with [@Ann](person:a)")},
        {"no tokens", QStringLiteral("Plain"), {}, QStringLiteral("Plain")},
        {"text moved after recording", QStringLiteral("Now review #work"), {work},
         QStringLiteral("Now review [#work](tag:w)")},
        {"visible text gone: left as typed", QStringLiteral("Review #works"), {withRange(work, 20, 25)},
         QStringLiteral("Review [#work](tag:w)s")},
        {"visible text no longer anywhere", QStringLiteral("Review #wrk"), {work}, QStringLiteral("Review #wrk")},
        {"same text twice, matched left to right", QStringLiteral("#work and #work"),
         {withRange(token(QStringLiteral("work"), 0, TokenTrigger::hash, "tag", "1"), 50, 55),
          withRange(token(QStringLiteral("work"), 0, TokenTrigger::hash, "tag", "2"), 60, 65)},
         QStringLiteral("[#work](tag:1) and [#work](tag:2)")},
        {"overlapping stale token searched after the cursor", QStringLiteral("#work #work"),
         {token(QStringLiteral("work"), 0, TokenTrigger::hash, "tag", "1"),
          token(QStringLiteral("work"), 0, TokenTrigger::hash, "tag", "2")},
         QStringLiteral("[#work](tag:1) [#work](tag:2)")},
        {"second not found after the first", QStringLiteral("#work"),
         {token(QStringLiteral("work"), 0, TokenTrigger::hash, "tag", "1"),
          token(QStringLiteral("work"), 0, TokenTrigger::hash, "tag", "2")},
         QStringLiteral("[#work](tag:1)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(replaceInlineTokens(c.text, c.tokens), c.expected) << c.what;
}

// The map has one entry per source unit, and every kept unit lands on the same unit, in order.
void expectConsistentMap(const CleanedTitle &cleaned, const char *what)
{
    // Checked first because the loop below indexes the map by source position. A failed ASSERT
    // leaves only this helper, and the calling test goes on with its next case.
    ASSERT_EQ(qsizetype(cleaned.indexMap.size()), cleaned.source.size()) << what;
    // Starts below every valid place, so the strict comparison also accepts 0. Because it is
    // strict, two source units can never share one place in the result.
    qsizetype last = -1;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < cleaned.source.size(); ++i) {
        // A negative entry means that the unit was dropped.
        const qsizetype to = cleaned.indexMap[i];
        if (to < 0)
            continue;
        ++kept;
        ASSERT_LT(to, cleaned.text.size()) << what;
        EXPECT_GT(to, last) << what;
        EXPECT_EQ(cleaned.text.at(to), cleaned.source.at(i)) << what << " at " << i;
        last = to;
    }
    // Everything not mapped is a blank the cleaning wrote.
    EXPECT_EQ(cleaned.text.size() - kept, cleaned.text.count(QLatin1Char(' ')) - [&] {
        // Blanks that came from the source are taken off the count, so only written ones remain to
        // be compared. For "ab tomorrow  cd" cleaned to "ab cd" that is 5 - 4 kept units on one
        // side and 1 - 0 blanks on the other.
        qsizetype mappedBlanks = 0;
        for (qsizetype i = 0; i < cleaned.source.size(); ++i)
            mappedBlanks += cleaned.indexMap[i] >= 0 && cleaned.source.at(i) == QLatin1Char(' ');
        return mappedBlanks;
    }()) << what;
}

TEST(CleanTitle, CutsPhrasesAndDanglingConnectors)
{
    struct Case {
        const char *what;
        QString title;
        std::vector<TextRange> remove;
        std::vector<TextRange> keep;
        QString expected;
    };
    // A gap between two cut phrases goes too if it holds nothing but connectors, commas and
    // blanks: "Gym monday at 7pm" leaves "Gym", while the "and" in "Lunch monday, and friday"
    // keeps its gap. A connector before the first phrase stays. If cutting would leave nothing,
    // the title comes back trimmed. Runs of blanks shrink to one only when something was cut, and
    // never inside a kept range, as "[[My  note]]" shows.
    const Case cases[] = {
        {"date and priority", QStringLiteral("Call mom tomorrow at 5pm p1"), {{9, 24}, {25, 27}}, {},
         QStringLiteral("Call mom")},
        {"gap with a word stays", QStringLiteral("Lunch monday, and friday"), {{6, 12}, {18, 24}}, {},
         QStringLiteral("Lunch , and")},
        {"connector 'at' between phrases", QStringLiteral("Gym monday at 7pm"), {{4, 10}, {14, 17}}, {},
         QStringLiteral("Gym")},
        {"connector '@' and commas", QStringLiteral("Gym monday , @ 7pm daily"), {{4, 10}, {15, 18}}, {},
         QStringLiteral("Gym daily")},
        {"connector 'ON' any case", QStringLiteral("Pay rent ON the 1st x"), {{4, 8}, {12, 19}}, {},
         QStringLiteral("Pay x")},
        {"connector '-'", QStringLiteral("Trip mon - fri"), {{5, 8}, {11, 14}}, {}, QStringLiteral("Trip")},
        {"connector before the first phrase stays", QStringLiteral("Meet at noon"), {{8, 12}}, {},
         QStringLiteral("Meet at")},
        {"only a phrase keeps its text", QStringLiteral("  tomorrow "), {{2, 10}}, {}, QStringLiteral("tomorrow")},
        {"no phrases: only trimmed", QStringLiteral("  Buy   milk  "), {}, {}, QStringLiteral("Buy   milk")},
        {"blanks collapse to one", QStringLiteral("Buy \t milk  tomorrow  now"), {{12, 20}}, {},
         QStringLiteral("Buy milk now")},
        {"ranges unsorted, overlapping, touching", QStringLiteral("Do it next friday 5pm ok"),
         {{18, 21}, {6, 13}, {11, 17}}, {}, QStringLiteral("Do it ok")},
        {"ranges clamped to the title", QStringLiteral("Read tonight"), {{5, 99}, {-4, 0}}, {},
         QStringLiteral("Read")},
        {"tag token kept and moved", QStringLiteral("Review #work tomorrow at 5pm"), {{13, 28}}, {{7, 12}},
         QStringLiteral("Review #work")},
        {"kept token keeps its own blanks", QStringLiteral("See  [[My  note]]  today"), {{19, 24}}, {{5, 17}},
         QStringLiteral("See [[My  note]]")},
        {"phrase first, token moves left", QStringLiteral("tomorrow @Ann call"), {{0, 8}}, {{9, 13}},
         QStringLiteral("@Ann call")},
        {"surrogate pairs survive", QStringLiteral("😀 party friday 🎉"), {{9, 15}}, {},
         QStringLiteral("😀 party 🎉")},
    };
    for (const Case &c : cases) {
        const CleanedTitle cleaned = cleanTitleAfterParse(c.title, c.remove, c.keep);
        EXPECT_EQ(cleaned.text, c.expected) << c.what;
        EXPECT_EQ(cleaned.source, c.title) << c.what;
        // Run for each title, so the map is held to the same rules whether phrases were cut,
        // merged, clamped or absent.
        expectConsistentMap(cleaned, c.what);
    }
}

TEST(CleanTitle, IndexMapGivesEachUnitItsPlaceOrNegative)
{
    // "ab tomorrow  cd" -> "ab cd"
    const CleanedTitle cleaned = cleanTitleAfterParse(QStringLiteral("ab tomorrow  cd"), {{3, 11}});
    ASSERT_EQ(cleaned.text, QStringLiteral("ab cd"));
    // Units 2 to 12, the cut word and the blanks around it, have no place. The blank at 2 in the
    // result belongs to no source unit, which is why "c" lands on 3.
    const std::vector<qsizetype> expected = {0, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3, 4};
    EXPECT_EQ(cleaned.indexMap, expected);

    const CleanedTitle trimmed = cleanTitleAfterParse(QStringLiteral(" 😀a "), {});
    ASSERT_EQ(trimmed.text, QStringLiteral("😀a"));
    // Both halves of the emoji get a place of their own, 0 and 1, and the trimmed blanks get none.
    EXPECT_EQ(trimmed.indexMap, (std::vector<qsizetype>{-1, 0, 1, 2, -1}));
}

TEST(CleanTitle, TokensRemapOnlyWhenTheyStayWhole)
{
    const QString title = QStringLiteral("tomorrow Review #work  @Ann  Lee p1");
    // Only the tag at 16..21 is passed as a range to keep. The mention at 23..27 is left to the
    // ordinary blank handling, so the cases can compare the two.
    const CleanedTitle cleaned = cleanTitleAfterParse(title, {{0, 8}, {33, 35}}, {{16, 21}});
    ASSERT_EQ(cleaned.text, QStringLiteral("Review #work @Ann Lee"));
    struct Case {
        const char *what;
        TitleTokenSpan span;
        std::optional<qsizetype> movedTo;
    };
    // A token moves only if each of its units survived side by side. "@Ann" has no blanks and goes
    // from 23 to 13, but "@Ann  Lee" loses one of its two blanks and so gives no result. The
    // source has 35 units, so 34..40 is out of range.
    const Case cases[] = {
        {"kept tag moves left", token(QStringLiteral("work"), 16), 7},
        {"unprotected token with one blank moves", token(QStringLiteral("Ann"), 23, TokenTrigger::at), 13},
        {"blanks inside collapsed", token(QStringLiteral("Ann  Lee"), 23, TokenTrigger::at), std::nullopt},
        {"token inside a cut phrase", withRange(token(QStringLiteral("p1"), 0), 33, 35), std::nullopt},
        {"range past the source", withRange(token(QStringLiteral("x"), 0), 34, 40), std::nullopt},
        {"empty range", withRange(token(QStringLiteral("x"), 0), 5, 5), std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<TitleTokenSpan> moved = remapTokenSpan(cleaned, c.span);
        // Compares presence first, so that the values read below exist on both sides.
        ASSERT_EQ(moved.has_value(), c.movedTo.has_value()) << c.what;
        if (!moved)
            continue;
        EXPECT_EQ(moved->start, *c.movedTo) << c.what;
        EXPECT_EQ(moved->end - moved->start, c.span.end - c.span.start) << c.what;
        // Ties the moved range back to the text: the token must still read as itself in the
        // cleaned title.
        EXPECT_TRUE(tokenStandsAtPlace(*moved, cleaned.text)) << c.what;
    }
}

TEST(TitleTokens, MarkupBecomesPlainText)
{
    struct Case {
        QString markup;
        QString plain;
    };
    // Tokens and Markdown are both resolved here. Links and images leave their text and lose their
    // address, and brackets without a target stay as typed.
    const Case cases[] = {
        {QStringLiteral("Ask [@Ann](person:p1) about [[[Plan]]](note:n1) [#work](tag:t1)"),
         QStringLiteral("Ask @Ann about @Plan @work")},
        {QStringLiteral("**Bold** and _it_ `code` [site](http://x.y) ![pic](a.png)"),
         QStringLiteral("Bold and it code site pic")},
        {QStringLiteral("# Heading"), QStringLiteral("Heading")},
        {QStringLiteral("- item"), QStringLiteral("item")},
        {QStringLiteral("2. step"), QStringLiteral("step")},
        {QStringLiteral("> quoted"), QStringLiteral("quoted")},
        // Single underscores pair up as emphasis wherever they stand, identifiers included.
        {QStringLiteral("snake_case_name"), QStringLiteral("snakecasename")},
        {QStringLiteral("[#a]b](tag:t2) done"), QStringLiteral("@a]b done")},
        {QStringLiteral("Plain [not a token] (x)"), QStringLiteral("Plain [not a token] (x)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mentionTokensToPlainText(c.markup), c.plain) << c.markup.toStdString();
}

TEST(TitleTokens, AVisibleNameKeepsEverythingButTheTokensMarkup)
{
    // Unlike mentionTokensToPlainText, this keeps the trigger, so the tag reads "#a]b" and not
    // "@a]b", and it leaves stars and backquotes alone.
    EXPECT_EQ(stripMentionMarkup(QStringLiteral("**Call** [@Ann](person:p1) re [#a]b](tag:t2) `x`")),
              QStringLiteral("**Call** @Ann re #a]b `x`"));
    EXPECT_EQ(stripMentionMarkup(QStringLiteral("Plain [not a token] (x)")),
              QStringLiteral("Plain [not a token] (x)"));
}

TEST(TitleTokens, StripMarkdownKeepsTextsAndIndentation)
{
    struct Case {
        const char *markdown;
        const char *plain;
    };
    // A heading needs a blank after its "#", and emphasis does not cross a line. An image without
    // a text vanishes, but a link without one stays. Indentation becomes one blank per character,
    // so a tab turns into a single blank, and the empty line before "- item" does too. A backslash
    // at a line end is dropped, and escaped marks lose the backslash without pairing up.
    const Case cases[] = {
        {"## Title", "Title"},
        {"#NoSpace", "#NoSpace"},
        {"> quoted\n>tight", "quoted\ntight"},
        {"**b** __u__ *i* _e_ ~~s~~ `c`", "b u i e s c"},
        {"[text](https://x.y) and ![alt](a.png) and ![](b.png).", "text and alt and ."},
        {"[](https://x.y)", "[](https://x.y)"},
        {"a *b\nc* d", "a *b\nc* d"},
        {"a ** b", "a ** b"},
        {"  - nested\n* top", "  nested\ntop"},
        {"\t+ tabbed", " tabbed"},
        {"10. ten\n   2. two", "ten\n   two"},
        {"para\n\n- item", "para\n item"},
        {"line\\\nnext", "line\nnext"},
        {"two\\\\\nnext", "two\\\nnext"},
        // What the Markdown export escapes reads as the text it stands for.
        {"\\*not bold\\* and \\[x\\](y) at 2\\_000", "*not bold* and [x](y) at 2_000"},
        {"\\# not a heading", "# not a heading"},
        {"`` empty", "`` empty"},
        {"3.5 stays", "3.5 stays"},
    };
    // The cases are plain char strings, so both sides are decoded from UTF-8 before they are
    // compared.
    for (const Case &c : cases)
        EXPECT_EQ(stripMarkdown(QString::fromUtf8(c.markdown)), QString::fromUtf8(c.plain)) << c.markdown;
}

} // namespace
} // namespace quellory
