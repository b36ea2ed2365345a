// The name of a linked task or note, from what is loaded: the task first, then the note, titles
// made plain; nothing without a title.

#include "features/knowledge/linked_item_name.h"

#include "core/store/collections/collection_providers.h"
#include "features/tasks/public/task_detail_providers.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

std::shared_ptr<const Note> note(const char *id, const char *title)
{
    Note made;
    made.id = QString::fromLatin1(id);
    made.title = QString::fromUtf8(title);
    return std::make_shared<const Note>(std::move(made));
}

// The loaded notes, and the task "t1" titled "Call @Ann back" among the loaded tasks.
struct LoadedItems {
    explicit LoadedItems(DecodedList<Note> notes)
        : container(scheduler, {notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(std::move(notes))),
                                taskByIdProvider.overrideWith([](Ref &, QString id) -> TaskRef {
                                    if (id != u"t1")
                                        return nullptr;
                                    Task task;
                                    task.id = id;
                                    task.title = QStringLiteral("Call [@Ann](person:p1) back");
                                    return std::make_shared<const Task>(std::move(task));
                                })})
    {
    }

    VirtualScheduler scheduler;
    ProviderContainer container;
};

TEST(LinkedItemNameTest, ATaskIsNamedFirstThenTheNoteAndAnUntitledOneIsNothing)
{
    LoadedItems loaded({note("n1", "Garden [[plan]]"), note("n2", "  ")});
    ProviderContainer &container = loaded.container;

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

// A memory names its item as it is called now when that task or note is loaded, else as it was
// written; other kinds keep the memory's own title.
TEST(LinkedItemNameTest, AMemorysItemGoesByItsLoadedTitle)
{
    LoadedItems loaded({note("n1", "Garden plan, second draft")});
    ProviderContainer &container = loaded.container;
    const auto source = [](const char *kind, const char *id) {
        MemorySourceItem item;
        item.entityType = QString::fromLatin1(kind);
        item.entityId = QString::fromLatin1(id);
        item.title = QStringLiteral("As written");
        return item;
    };
    const struct {
        MemorySourceItem item;
        QString title;
    } cases[] = {
        {source("task", "t1"), QStringLiteral("Call @Ann back")},
        {source("note", "n1"), QStringLiteral("Garden plan, second draft")},
        {source("note", "t1"), QStringLiteral("As written")},
        {source("task", "t9"), QStringLiteral("As written")},
        {source("goal", "n1"), QStringLiteral("As written")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.item.entityType + u':' + c.item.entityId).toStdString());
        EXPECT_EQ(memorySourceTitle(container, c.item), c.title);
    }
}

} // namespace
} // namespace quellory::testing
