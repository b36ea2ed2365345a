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

// The task titles a test renames; a title of "" is a task no longer loaded.
const StateProvider<QHash<QString, QString>> taskTitlesSource(QStringLiteral("taskTitlesSource"), [](Ref &) {
    return QHash<QString, QString>{{QStringLiteral("t1"), QStringLiteral("Plan the trip")},
                                   {QStringLiteral("t2"), QStringLiteral("Pack")}};
});

// A watch calls back once for a turn's renames and deletes of what it follows, after the changes
// rather than inside them, and not for items it no longer follows.
TEST(LinkedItemNameTest, AWatchFollowsRenamesAndDeletesOfItsItemsOnly)
{
    VirtualScheduler scheduler;
    ProviderContainer container(
        scheduler, {notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({})),
                    taskByIdProvider.overrideWith([](Ref &ref, QString id) -> TaskRef {
                        const QString title = ref.watch(taskTitlesSource).value(id);
                        if (title.isEmpty())
                            return nullptr;
                        Task task;
                        task.id = id;
                        task.title = title;
                        return std::make_shared<const Task>(std::move(task));
                    })});
    int calls = 0;
    LinkedItemNamesWatch watch(container, [&] { ++calls; });
    const LinkedItemKey t1{QStringLiteral("t1"), std::nullopt};
    const LinkedItemKey t2{QStringLiteral("t2"), std::nullopt};
    watch.follow({t1, t2, t1});
    const auto retitle = [&](const char *id, const char *title) {
        auto titles = container.read(taskTitlesSource);
        titles.insert(QString::fromLatin1(id), QString::fromUtf8(title));
        container.notifier(taskTitlesSource).set(titles);
    };

    retitle("t1", "Plan the lake trip");
    retitle("t2", "");
    EXPECT_EQ(calls, 0) << "not inside the change";
    scheduler.runMicrotasks();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(container.read(linkedItemNameProvider(t1)),
              (LinkedItemName{QStringLiteral("task"), QStringLiteral("t1"), QStringLiteral("Plan the lake trip")}));
    EXPECT_EQ(container.read(linkedItemNameProvider(t2)), std::nullopt);

    watch.follow({t2});
    retitle("t1", "Plan the sea trip");
    scheduler.runMicrotasks();
    EXPECT_EQ(calls, 1) << "t1 is no longer followed";
    retitle("t2", "Pack again");
    scheduler.runMicrotasks();
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace quellory::testing
