// The notes list's drags and keyboard moves: each group reorders only within itself, a note's own
// gaps take nothing, selection mode takes no drag, and a row never laid out drags at the default size.

#include "features/notes/public/note_list_drag.h"

#include "core/items/lookups/item_lookup_seams.h"
#include "features/tasks/public/drop_coordinator.h"
#include "platform/async/scheduler.h"
#include "platform/providers/provider_container.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

std::shared_ptr<const Note> listed(const char *id, qint64 sortOrder)
{
    Note note;
    note.id = QString::fromLatin1(id);
    note.sortOrder = sortOrder;
    return std::make_shared<const Note>(std::move(note));
}

struct NoteListDragTest : ::testing::Test {
    NoteListDragTest()
    {
        drag.setGroups({{QStringLiteral("pinned"), {listed("p1", 4)}},
                        {QStringLiteral("notes"), {listed("a", 1), listed("b", 2), listed("c", 3)}}});
        drag.setEnabledWhen([this] { return !selecting; });
    }

    VirtualScheduler scheduler;
    ProviderContainer container{scheduler};
    NoteListDragController drag{container, QStringLiteral("notes")};
    bool selecting = false;
};

TEST_F(NoteListDragTest, KeyboardMovesStayInsideTheNotesGroup)
{
    struct Case {
        const char *id;
        int step;
        bool moves;
    };
    const Case cases[] = {
        {"a", -1, false}, // the first row has nothing above it
        {"a", 1, true},     {"b", -1, true},
        {"b", 1, true},     {"c", 1, false},  // the last row has nothing below it
        {"p1", -1, false},  {"p1", 1, false}, // alone in the pinned group: never into the other group
        {"gone", 1, false}, {"b", 2, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(drag.canMove(QString::fromLatin1(c.id), c.step), c.moves) << c.id << " " << c.step;
    selecting = true;
    EXPECT_FALSE(drag.canMove(QStringLiteral("b"), 1)) << "selection mode moves nothing";
}

TEST_F(NoteListDragTest, ADraggedNoteLandsOnlyInItsGroupsOtherGaps)
{
    drag.startDrag(QStringLiteral("b"), 300, 44);
    ASSERT_TRUE(drag.dragging());
    EXPECT_EQ(drag.draggedId(), QStringLiteral("b"));
    EXPECT_EQ(container.read(dragSessionProvider)->size, QSizeF(300, 44));
    const std::pair<int, bool> gaps[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const auto &[index, takes] : gaps)
        EXPECT_EQ(drag.accepts(QStringLiteral("notes"), index), takes) << index;
    EXPECT_FALSE(drag.accepts(QStringLiteral("pinned"), 0)) << "the pinned group is not b's";
    EXPECT_FALSE(drag.accepts(QStringLiteral("pinned"), 1));
    selecting = true;
    EXPECT_FALSE(drag.accepts(QStringLiteral("notes"), 0)) << "selection mode takes no drop";
    drag.endDrag();
    EXPECT_FALSE(drag.dragging());
    EXPECT_FALSE(container.read(dragSessionProvider));
}

TEST_F(NoteListDragTest, OnlyAListedNoteOutsideSelectionModeDragsAndAnUnlaidRowTakesTheDefaultSize)
{
    drag.startDrag(QStringLiteral("gone"), 300, 44);
    EXPECT_FALSE(drag.dragging());
    selecting = true;
    drag.startDrag(QStringLiteral("a"), 300, 44);
    EXPECT_FALSE(drag.dragging());
    selecting = false;
    drag.startDrag(QStringLiteral("a"), 0, 0);
    ASSERT_TRUE(drag.dragging());
    EXPECT_EQ(container.read(dragSessionProvider)->size, QSizeF(kRowDragWidth, 0));
    drag.endDrag();

    // A task's drag is not the notes list's.
    Task task;
    task.id = QStringLiteral("a");
    startDragSession(container, taskPayload(task, QSizeF(300, 28)), QSizeF(300, 28));
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(drag.draggedId(), QString());
    EXPECT_FALSE(drag.accepts(QStringLiteral("notes"), 0));
    endDragSession(container);
}

} // namespace
} // namespace quellory
