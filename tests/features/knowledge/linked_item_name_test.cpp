// The name of a linked task or note, from what is loaded: the task first, then the note, titles
// made plain; nothing without a title.

#include "features/knowledge/linked_item_name.h"

#include "core/store/collections/collection_providers.h"
#include "features/tasks/detail/task_detail_providers.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

TEST(LinkedItemNameTest, ATaskIsNamedFirstThenTheNoteAndAnUntitledOneIsNothing)
{
    const auto note = [](const char *id, const char *title) {
        Note made;
        made.id = QString::fromLatin1(id);
        made.title = QString::fromUtf8(title);
        return std::make_shared<const Note>(std::move(made));
    };
    Task task;
    task.id = QStringLiteral("t1");
    task.title = QStringLiteral("Call [@Ann](person:p1) back");
    const DecodedList<Note> notes{note("n1", "Garden [[plan]]"), note("n2", "  ")};
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler,
                                {notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(notes)),
                                 taskByIdProvider.overrideWith([task](Ref &, QString id) -> TaskRef {
                                     return id == task.id ? std::make_shared<const Task>(task) : nullptr;
                                 })});

    struct Case {
        const char *what;
        LinkedItemKey key;
        std::optional<LinkedItemName> name;
    };
    const std::vector<Case> cases{
        {"a loaded task",
         {QStringLiteral("t1"), QStringLiteral("n1")},
         LinkedItemName{"task", "t1", "Call @Ann back"}},
        {"an unknown task falls to the note",
         {QStringLiteral("t9"), QStringLiteral("n1")},
         LinkedItemName{"note", "n1", "Garden [[plan]]"}},
        {"a note alone",
         {std::nullopt, QStringLiteral("n1")},
         LinkedItemName{"note", "n1", "Garden [[plan]]"}},
        {"a note without a title", {std::nullopt, QStringLiteral("n2")}, std::nullopt},
        {"neither loaded", {QStringLiteral("t9"), QStringLiteral("n9")}, std::nullopt},
        {"no ids", {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(container.read(linkedItemNameProvider(c.key)), c.name);
    }
}

} // namespace
} // namespace quellory::testing
