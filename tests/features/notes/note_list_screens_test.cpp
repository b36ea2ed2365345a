// The journal's labels and the notes it collects from its sources.

#include "features/notes/list/note_list_screens.h"
#include "features/notes/list/notes_filter.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

TEST(JournalLabelsTest, DayAndMonthHeadersReadAsTheJournalShowsThem)
{
    // Today is passed in, so no clock has to be set. Yesterday is Mar 4; a day further back or
    // ahead gets its weekday and date, so Mar 6 does not become "Tomorrow". The year is added when
    // it differs from today's.
    const QDate today(2026, 3, 5);
    const struct {
        QDate day;
        const char *label;
    } days[] = {
        {today, "Today"},
        {today.addDays(-1), "Yesterday"},
        {QDate(2026, 3, 3), "Tuesday, Mar 3"},
        {QDate(2026, 3, 6), "Friday, Mar 6"},
        {QDate(2024, 12, 27), "Friday, Dec 27, 2024"},
    };
    for (const auto &c : days)
        EXPECT_EQ(journalDayLabel(c.day, today), QLatin1String(c.label)) << c.label;
    EXPECT_EQ(journalMonthLabel(QDate(2026, 3, 31)), QStringLiteral("MARCH 2026"));
    EXPECT_EQ(journalMonthLabel(QDate(2026, 2, 1)), QStringLiteral("FEBRUARY 2026"));

    const struct {
        qsizetype count;
        const char *text;
    } counts[] = {{0, "No entries yet"}, {1, "1 entry"}, {2, "2 entries"}, {12, "12 entries"}};
    for (const auto &c : counts)
        EXPECT_EQ(journalEntryCountText(c.count), QLatin1String(c.text));
}

TEST(JournalSourcesTest, ALaterSourceWinsAndDraftsStayOut)
{
    const auto note = [](const char *id, const char *title) {
        Note made;
        made.id = QString::fromLatin1(id);
        made.title = QString::fromLatin1(title);
        return std::make_shared<const Note>(made);
    };
    // Just the id is set, while the listed copy has a title and is another object, so a draft is
    // recognised by its id.
    Note draft;
    draft.id = QStringLiteral("draft");
    // Both sources hold a. The second list is the later one, so its title is the one left, and
    // without the draft one note remains.
    const DecodedList<Note> collected =
        collectJournalSources({{note("a", "from the notes"), note("draft", "a draft")}, {note("a", "today's copy")}},
                              {draft});
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected.front()->title, QStringLiteral("today's copy"));
}

} // namespace
} // namespace quellory::testing
