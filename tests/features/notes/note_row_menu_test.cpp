// The note row menu's entries and its "Select", which only a list with multi-select offers.

#include "features/notes/public/note_row_menu.h"

#include "platform/async/scheduler.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Runs the note row menu without a window: one test reads the entries built for a note, the other
// runs the whole menu task with its seams played by lambdas. The values are listed in the order of
// the entries, so a comparison also checks that order.
QStringList valuesOf(const std::vector<NoteRowMenuEntry> &entries)
{
    QStringList values;
    for (const NoteRowMenuEntry &entry : entries)
        values << entry.value;
    return values;
}

TEST(NoteRowMenuTest, APinnedArchivedMeetingNoteOffersTheUndoingEntries)
{
    Note note;
    note.isPinned = true;
    note.isMeetingNote = true;
    // A default date is enough: the entry turns to "unarchive" because the field holds something,
    // whatever the date is.
    note.archivedAt = DateTime();
    const auto entries = noteRowMenuEntries(note, {.select = true, .archive = true});
    EXPECT_EQ(valuesOf(entries), (QStringList{"pin", "meeting", "move", "tags", "unarchive", "select", "delete"}));
    EXPECT_EQ(entries[0].label, QStringLiteral("Unpin"));
    EXPECT_EQ(entries[1].label, QStringLiteral("Unmark as meeting note"));
    EXPECT_EQ(entries[4].label, QStringLiteral("Unarchive"));
    EXPECT_TRUE(entries.back().destructive);
}

TEST(NoteRowMenuTest, SelectIsOfferedAndRunOnlyWhereTheListSelects)
{
    VirtualScheduler scheduler;
    ProviderContainer container{scheduler};
    for (const bool selects : {false, true}) {
        QStringList offered;
        int started = 0;
        NoteRowMenuSeams seams;
        // The answer is "select" even in the round that does not offer it, which shows that the
        // choice then starts nothing. The lambda writes to this round's locals by reference, so
        // the task has to end within the round.
        seams.choose = [&](QRectF, std::vector<NoteRowMenuEntry> entries) -> QCoro::Task<std::optional<QString>> {
            offered = valuesOf(entries);
            co_return QStringLiteral("select");
        };
        seams.rowShown = [] { return true; };
        if (selects)
            seams.startSelection = [&] { ++started; };
        testing::runToEnd(showNoteRowMenu(&container, seams, Note(), QRectF()));
        EXPECT_EQ(offered.contains(QStringLiteral("select")), selects);
        EXPECT_EQ(started, selects ? 1 : 0);
    }
}

} // namespace
} // namespace quellory
