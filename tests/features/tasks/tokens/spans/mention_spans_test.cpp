/*
 * Checks how a text with mention tokens and highlight ranges is cut into pieces to paint. The
 * pieces are half-open ranges that follow each other without gaps from 0 to the end of the text. A
 * token that still matches its text wins over highlights, an earlier highlight wins over a later
 * one, and what is left keeps the base style. The remaining tests cover the chip colour, the case
 * with nothing to paint and the repair of broken surrogate pairs.
 */
#include "ui/mentions/mention_spans.h"

#include "core/types/entity_kind.h"

#include <gtest/gtest.h>

#include <ostream>

// QString lives in the global namespace, so its printer must be there too for GoogleTest to find
// it by argument-dependent lookup.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quellory {

inline void PrintTo(const SpanPiece &piece, std::ostream *out)
{
    // Indexed by the enum's value, so the names must keep the order of SpanPieceStyle, and a new
    // style needs an entry here or the lookup reads past the array.
    static const char *const styles[] = {"base", "mention", "highlight"};
    *out << '[' << piece.start << ", " << piece.end << ") " << styles[int(piece.style)] << ' '
         << piece.foreground.name(QColor::HexArgb).toStdString() << " on "
         << piece.background.name(QColor::HexArgb).toStdString();
}

namespace {

const QColor kInk = QColor::fromRgba(0xFF1C1A19);
const QColor kRed = QColor::fromRgba(0xFFBE3718);
const QColor kBlue = QColor::fromRgba(0xFF0F62BE);

TitleTokenSpan person(QString name, qsizetype start)
{
    TitleTokenSpan span{QStringLiteral("p1"), QStringLiteral("person"), std::move(name), start, start,
                        TokenTrigger::at};
    // The end comes from the visible text, trigger included, so person("Ann", 5) covers 5..9. The
    // constructor call above uses start only as a placeholder for it.
    span.end = start + visibleText(span).size();
    return span;
}

TitleTokenSpan tag(QString name, qsizetype start)
{
    TitleTokenSpan span{QStringLiteral("t1"), QStringLiteral("tag"), std::move(name), start, start,
                        TokenTrigger::hash};
    span.end = start + visibleText(span).size();
    return span;
}

SpanPiece base(qsizetype start, qsizetype end)
{
    // Default-constructed colours are invalid, which here stands for "keep the field's own style".
    return {start, end, SpanPieceStyle::base, QColor(), QColor()};
}

SpanPiece chip(qsizetype start, qsizetype end, const QString &kind)
{
    // The expected background comes from the function the painter's chips are compared with, so
    // the colour itself is checked only in the test below.
    return {start, end, SpanPieceStyle::mention, kInk, mentionChipBackground(kind)};
}

SpanPiece mark(qsizetype start, qsizetype end, const QColor &color)
{
    return {start, end, SpanPieceStyle::highlight, color, QColor()};
}

TEST(MentionSpans, ChipIsTheKindColourAtTwelvePercent)
{
    const QColor background = mentionChipBackground(QStringLiteral("person"));
    const QColor kind = QColor::fromRgba(entityKindColor(u"person").argb);
    // rgb() leaves the alpha out, so this compares the hue alone and the next line the opacity.
    EXPECT_EQ(background.rgb(), kind.rgb());
    EXPECT_EQ(background.alpha(), 31); // round(0.12 x 255)
}

TEST(MentionSpans, PaintsTokensAndRangesByTheirPrecedence)
{
    const QString call = QStringLiteral("Call @Ann today");
    const QString ten = QStringLiteral("0123456789");
    struct Case {
        const char *what;
        QString text;
        std::vector<TitleTokenSpan> tokens;
        std::vector<HighlightRange> ranges;
        std::vector<SpanPiece> pieces;
    };
    // Pieces are cut at every range boundary and not joined again: with 2..6 and 4..8 the red part
    // appears as 2..4 and 4..6. The reversed range 6..2 is dropped, while -4..2 is cut to 0..2. In
    // the last row the token at 4 would cover " @An", which is not its text.
    const std::vector<Case> cases = {
        {"a mention in place is a chip, the rest keeps the field's style", call, {person("Ann", 5)}, {},
         {base(0, 5), chip(5, 9, "person"), base(9, 15)}},
        {"a letter of the name deleted: the token no longer holds its text", QStringLiteral("Call @An today"),
         {person("Ann", 5)}, {}, {base(0, 14)}},
        {"a range past the text is dropped", ten, {}, {{20, 40, kRed, {}}}, {base(0, 10)}},
        {"a range reaching past the text is cut to it", ten, {}, {{5, 40, kRed, {}}},
         {base(0, 5), mark(5, 10, kRed)}},
        {"a reversed or negative range", ten, {}, {{6, 2, kRed, {}}, {-4, 2, kBlue, {}}},
         {mark(0, 2, kBlue), base(2, 10)}},
        {"the token beats an overlapping highlight", call, {person("Ann", 5)}, {{3, 12, kRed, {}}},
         {base(0, 3), mark(3, 5, kRed), chip(5, 9, "person"), mark(9, 12, kRed), base(12, 15)}},
        {"of two highlights the first added wins", ten, {}, {{2, 6, kRed, {}}, {4, 8, kBlue, {}}},
         {base(0, 2), mark(2, 4, kRed), mark(4, 6, kRed), mark(6, 8, kBlue), base(8, 10)}},
        {"tokens listed out of order, each in its kind's colour", QStringLiteral("#work for @Ann"),
         {person("Ann", 10), tag("work", 0)}, {},
         {chip(0, 5, "tag"), base(5, 10), chip(10, 14, "person")}},
        {"only the valid one of two tokens paints", call, {person("Ann", 4), person("Ann", 5)}, {},
         {base(0, 5), chip(5, 9, "person"), base(9, 15)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PaintedText painted = paintMentionSpans(c.text, c.tokens, c.ranges, kInk);
        // Holds also for the rows where every token or range is dropped and only a base piece is
        // left.
        EXPECT_FALSE(painted.plain);
        EXPECT_EQ(painted.text, c.text);
        EXPECT_EQ(painted.pieces, c.pieces);
    }
}

TEST(MentionSpans, WithNothingToPaintTheFieldPaintsItself)
{
    const PaintedText painted = paintMentionSpans(QStringLiteral("plain"), {}, {}, kInk);
    // The text is plain when neither tokens nor ranges are passed in; the single base piece is
    // still filled in.
    EXPECT_TRUE(painted.plain);
    EXPECT_EQ(painted.pieces, std::vector<SpanPiece>{base(0, 5)});
}

TEST(MentionSpans, LoneSurrogatesAreDrawnAsReplacementCharacters)
{
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    // The replacement is one UTF-16 unit, like the surrogate it stands in for, so the length and
    // all token offsets stay valid.
    const QChar replacement(QChar::ReplacementCharacter);
    struct Case {
        const char *what;
        QString text;
        QString drawn;
    };
    // A high surrogate is kept only when a low one follows directly. In the last row the first
    // high is followed by another high and is replaced, while the second forms a pair.
    const Case cases[] = {
        {"a pair stays", QString("a") + high + low, QString("a") + high + low},
        {"a high surrogate at the end", QString("ab") + high, QString("ab") + replacement},
        {"a low surrogate alone", QString("a") + low + "b", QString("a") + replacement + "b"},
        {"two highs, then a low", QString(high) + high + low, QString(replacement) + high + low},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withLoneSurrogatesReplaced(c.text), c.drawn);
    }

    // The painter draws the repaired text and still finds the mention after it.
    const QString text = QString(low) + QStringLiteral(" @Ann");
    // The broken unit is at 0 and the blank at 1, so the mention starts at 2 both before and after
    // the repair.
    const PaintedText painted = paintMentionSpans(text, {person("Ann", 2)}, {}, kInk);
    EXPECT_EQ(painted.text, QString(replacement) + QStringLiteral(" @Ann"));
    EXPECT_EQ(painted.pieces, (std::vector<SpanPiece>{base(0, 2), chip(2, 6, "person")}));
}

} // namespace
} // namespace quellory
