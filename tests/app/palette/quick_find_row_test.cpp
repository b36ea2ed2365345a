/*
 * Checks how quickFindRow turns one search result into what a palette row shows: title with marks,
 * second line, tone, label, icon and meta pieces. The tests take a base record from result(), set
 * only the fields they are about and pass it on with the fixed context(). That context pins the
 * day and supplies simple formatters, so the expected strings depend on neither clock nor locale.
 */
#include "app/palette/quick_find_row.h"

#include "core/types/entity_kind.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The shared name carries mention markup, so a row built from any of these records also has to go
// through the plain-text step.
SearchResult result(const char *kind)
{
    SearchResult r;
    r.id = u"x1"_qs;
    r.entityType = QString::fromLatin1(kind);
    r.name = u"Plan @[Ana](person:p1) trip"_qs;
    return r;
}

QuickFindRowContext context()
{
    // This day decides the due tones: in the cases below the 17th is overdue, while the 18th
    // itself and the 19th are not.
    return {QDate(2026, 12, 18),
            [](const DateTime &due, bool hasTime) {
                // Only the day of the month comes from the date; the time is fixed text. A due
                // date on the 17th gives "due 17", or "due 17, 9:00" when hasTime is set, whatever
                // its real hour.
                return QStringLiteral("due %1").arg(due.day()) + (hasTime ? u", 9:00"_qs : QString());
            },
            [](const QString &markup) {
                // QString::replace edits in place, so the const argument is copied first.
                QString plain = markup;
                return plain.replace(u"@[Ana](person:p1)"_qs, u"Ana"_qs);
            }};
}

TEST(QuickFindRow, TitleIsThePlainTextWithMarksOnIt)
{
    // The match ignores case and runs on the plain title. "Plan " fills positions 0 to 4, so "Ana
    // tr" starts at 5 and is 6 long. In the raw markup the name and "tr" are not even adjacent, so
    // marks computed there could not match.
    const auto row = quickFindRow(result("note"), u"ANA TR"_qs, context());
    EXPECT_EQ(row.title, u"Plan Ana trip"_qs);
    EXPECT_EQ(row.titleMarks, (QList<HighlightSpan>{{5, 6}}));
}

TEST(QuickFindRow, SecondLineAndBadges)
{
    auto overdue = result("task");
    overdue.dueDate = DateTime::local(2026, 12, 17, 9);
    overdue.hasDueTime = true;
    overdue.priority = u"high"_qs;
    auto done = result("task");
    done.dueDate = DateTime::local(2026, 12, 1);
    // Completion wins over lateness: the 1st is long past, yet the tone is muted and the title
    // struck through. A priority of "none" adds no text.
    done.completedAt = DateTime::local(2026, 12, 2);
    done.priority = u"none"_qs;
    auto upcoming = result("task");
    upcoming.dueDate = DateTime::local(2026, 12, 18);
    auto plainTask = result("task");
    plainTask.subtitle = u"Work"_qs;
    auto org = result("organization");
    org.subtitle = u"Acme"_qs;
    org.archived = true;
    const auto tag = result("tag");
    // A kind without its own label still yields a row, labelled "Link".
    const auto odd = result("meeting_note");

    const struct {
        const char *name;
        SearchResult input;
        QString secondLine;
        QuickFindDueTone tone;
        QString kindLabel;
        bool struck;
        bool archived;
        char32_t icon;
    } cases[] = {
        {"overdue", overdue, u"due 17, 9:00 · High"_qs, QuickFindDueTone::overdue, u"Task"_qs, false, false,
         entityKindIcon(u"task").codePoint},
        {"done", done, u"due 1 · Done"_qs, QuickFindDueTone::muted, u"Task"_qs, true, false, 0xF635},
        {"due today", upcoming, u"due 18"_qs, QuickFindDueTone::tertiary, u"Task"_qs, false, false,
         entityKindIcon(u"task").codePoint},
        {"task with subtitle only", plainTask, u"Work"_qs, QuickFindDueTone::none, u"Task"_qs, false, false,
         entityKindIcon(u"task").codePoint},
        {"organisation", org, u"Acme"_qs, QuickFindDueTone::none, u"Org"_qs, false, true,
         entityKindIcon(u"organization").codePoint},
        {"tag", tag, QString(), QuickFindDueTone::none, *entityKindLabel(u"tag"), false, false,
         entityKindIcon(u"tag").codePoint},
        {"unknown kind", odd, QString(), QuickFindDueTone::none, u"Link"_qs, false, false,
         entityKindIcon(u"meeting_note").codePoint},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The empty query keeps title matching out of these cases.
        const auto row = quickFindRow(c.input, QString(), context());
        EXPECT_EQ(row.secondLine, c.secondLine);
        EXPECT_EQ(row.dueTone, c.tone);
        EXPECT_EQ(row.kindLabel, c.kindLabel);
        EXPECT_EQ(row.struckThrough, c.struck);
        EXPECT_EQ(row.archived, c.archived);
        EXPECT_EQ(row.icon, c.icon);
        EXPECT_EQ(row.usesKindColor, c.input.entityType != u"tag"_qs);
    }
}

TEST(QuickFindRow, MetaLinePiecesKeepTheirOwnTones)
{
    using Kind = QuickFindMetaKind;
    using Tone = QuickFindDueTone;
    auto yesterday = result("task");
    yesterday.dueDate = DateTime::local(2026, 12, 17);
    // Copied before completedAt is set, so the two cases differ in completion alone.
    auto yesterdayDone = yesterday;
    yesterdayDone.completedAt = DateTime::local(2026, 12, 18, 8);
    auto highTomorrow = result("task");
    highTomorrow.dueDate = DateTime::local(2026, 12, 19, 9);
    highTomorrow.hasDueTime = true;
    highTomorrow.priority = u"high"_qs;
    auto oddPriority = result("task");
    // A priority word outside the known ones is still shown, capitalised, but its last value is 0
    // where "high" has 3.
    oddPriority.priority = u"urgent"_qs;
    auto doneOnly = result("task");
    doneOnly.completedAt = DateTime::local(2026, 12, 18, 8);
    doneOnly.subtitle = u"Inbox"_qs;
    auto note = result("note");
    note.dueDate = DateTime::local(2026, 12, 17);
    note.subtitle = u"Journal"_qs;

    const struct {
        const char *name;
        SearchResult input;
        std::vector<QuickFindMetaPiece> pieces;
    } cases[] = {
        // Only the due day carries the overdue accent; the separators are the view's.
        {"overdue", yesterday, {{Kind::due, u"due 17"_qs, Tone::overdue}}},
        {"overdue but done", yesterdayDone,
         {{Kind::due, u"due 17"_qs, Tone::muted}, {Kind::done, u"Done"_qs, Tone::muted}}},
        {"upcoming with priority", highTomorrow,
         {{Kind::due, u"due 19, 9:00"_qs, Tone::tertiary}, {Kind::priority, u"High"_qs, Tone::tertiary, 3}}},
        {"a priority word without a colour", oddPriority, {{Kind::priority, u"Urgent"_qs, Tone::tertiary, 0}}},
        {"done without a due day", doneOnly, {{Kind::done, u"Done"_qs, Tone::muted}}},
        // A note shows its subtitle, never a meta line, whatever dates the search sent.
        {"note", note, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = quickFindRow(c.input, QString(), context());
        EXPECT_EQ(row.metaLine, c.pieces);
        // The subtitle is dereferenced here, so a case that expects no pieces must set one.
        if (c.pieces.empty())
            EXPECT_EQ(row.secondLine, *c.input.subtitle);
    }
}

} // namespace
} // namespace quellory
