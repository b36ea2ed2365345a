// The details line under a note's title, item by item: the location label, a daily note's day, the
// save status or "Updated …", and the words, apart by "  ·  " with no separator at either end.

#include "features/notes/page/note_header_line.h"

#include "core/time/app_clock.h"
#include "platform/async/clock.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

struct HeaderCase {
    const char *name;
    bool daily;
    TaskRowLocation location;
    bool statusShown;
    int words;
    // Its four values, in order: the location's label, its colour, the lead with separators and
    // the day, and the text that follows.
    NoteHeaderLine expected;
};

TaskRowLocation project(const char *name, std::optional<QColor> color)
{
    return {TaskRowLocation::Kind::project, QStringLiteral("p1"), QString::fromUtf8(name), color};
}

TEST(NoteHeaderLineTest, ItemsAreJoinedWithoutLooseSeparators)
{
    ManualClock clock;
    const DateTime now = DateTime::local(2026, 6, 10, 12, 0);
    // The clock stands at the very time the notes were updated, which makes the text "Updated just
    // now" and not something that depends on when the test runs.
    clock.set(now.toTimePoint());
    // The override holds for as long as this object lives, so it has to stay a named local until
    // the last row is checked.
    AppClock::Override scope{clock};
    const QString updated = QStringLiteral("Updated just now");
    // With statusShown the "Updated" text is left out, because the save status stands in its
    // place. The words then still begin with a separator: they follow the status, which is not
    // part of this text. An invalid QColor stands for a location without a colour.
    const HeaderCase cases[] = {
        {"only when it was updated", false, {}, false, 0, {{}, {}, {}, updated}},
        {"updated and words", false, {}, false, 3, {{}, {}, {}, updated + QStringLiteral("  ·  3 words")}},
        {"one word", false, {}, false, 1, {{}, {}, {}, updated + QStringLiteral("  ·  1 word")}},
        {"the status alone", false, {}, true, 0, {}},
        {"the status and words", false, {}, true, 2, {{}, {}, {}, QStringLiteral("  ·  2 words")}},
        {"a project first",
         false,
         project("Garden", QColor(QStringLiteral("#40a060"))),
         false,
         0,
         {QStringLiteral("Garden"), QColor(QStringLiteral("#40a060")), QStringLiteral("  ·  "), updated}},
        {"an area without a colour",
         false,
         {TaskRowLocation::Kind::area, QStringLiteral("a1"), QStringLiteral("Home"), std::nullopt},
         true,
         0,
         {QStringLiteral("Home"), QColor(), QStringLiteral("  ·  "), {}}},
        {"the Inbox is no location",
         false,
         {TaskRowLocation::Kind::inbox, {}, QStringLiteral("Inbox"), std::nullopt},
         false,
         0,
         {{}, {}, {}, updated}},
        {"a daily note's day",
         true,
         {},
         true,
         4,
         {{}, {}, QStringLiteral("Jun 9  ·  "), QStringLiteral("  ·  4 words")}},
        {"location, day, updated and words",
         true,
         project("Garden", std::nullopt),
         false,
         5,
         {QStringLiteral("Garden"), QColor(), QStringLiteral("  ·  Jun 9  ·  "),
          updated + QStringLiteral("  ·  5 words")}},
    };
    for (const HeaderCase &c : cases) {
        Note note;
        note.id = QStringLiteral("n1");
        note.updatedAt = now;
        if (c.daily) {
            note.isDailyNote = true;
            // The same year as the clock, so the day is written "Jun 9" without a year.
            note.dailyNoteDate = DateTime::local(2026, 6, 9);
        }
        EXPECT_EQ(noteHeaderLine(note, c.location, c.statusShown, c.words), c.expected) << c.name;
    }
}

TEST(NoteHeaderLineTest, ADayOfAnotherYearNamesTheYear)
{
    ManualClock clock;
    // Two days after the note's day but in another year: it is the calendar year that counts, not
    // the distance.
    clock.set(DateTime::local(2026, 1, 2, 9, 0).toTimePoint());
    AppClock::Override scope{clock};
    Note note;
    note.isDailyNote = true;
    note.dailyNoteDate = DateTime::local(2025, 12, 31);
    note.updatedAt = DateTime::local(2026, 1, 2, 9, 0);
    EXPECT_EQ(noteHeaderLine(note, {}, true, 0).lead, QStringLiteral("Dec 31, 2025  ·  "));
}

} // namespace
} // namespace quellory
