/*
 * Finds the current plain title of a task or note that a memory source item points at. Source
 * items become keys, linkedItemNameProvider looks a key up among the loaded tasks and then the
 * notes, and memorySourceTitle falls back to the title stored in the item when that finds nothing.
 * LinkedItemNamesWatch holds one subscription per distinct key text and passes changes on through
 * m_changed.
 */
#include "features/knowledge/linked_item_name.h"

#include "core/store/collections/collection_providers.h"
#include "core/items/tokens/title_tokens.h"
#include "features/tasks/public/task_detail_providers.h"
#include "platform/providers/held_subscription.h"

#include <QHash>

namespace quellory {

namespace {

std::optional<LinkedItemName> named(QString kind, QString id, const QString &markup)
{
    // Trimmed after the markup is taken out, so a title that leaves only spaces counts as no name.
    const QString title = plainTextFromMentionMarkup(markup).trimmed();
    if (title.isEmpty())
        return std::nullopt;
    return LinkedItemName{std::move(kind), std::move(id), title};
}

} // namespace

QString providerArgText(const LinkedItemKey &key)
{
    // A task "a" gives "a|" and a note "b" gives "|b", so equal ids of different kinds stay apart
    // in the map that follow() keeps.
    return key.taskId.value_or(QString()) + QLatin1Char('|') + key.noteId.value_or(QString());
}

std::size_t hashValue(const LinkedItemKey &key)
{
    // The two presence flags let a missing id and an empty one, which operator== tells apart,
    // contribute differently to the hash.
    return qHashMulti(0, key.taskId.value_or(QString()), key.noteId.value_or(QString()), bool(key.taskId),
                      bool(key.noteId));
}

const ProviderFamily<std::optional<LinkedItemName>, LinkedItemKey>
    linkedItemNameProvider(QStringLiteral("linkedItemNameProvider"),
                           [](Ref &ref, LinkedItemKey key) -> std::optional<LinkedItemName> {
                               if (key.taskId) {
                                   // A task that is found decides the result, even when its title
                                   // is empty and the result is none. Only a task that is not
                                   // found lets a key with both ids go on to the note.
                                   if (const TaskRef task = ref.watch(taskByIdProvider(*key.taskId)))
                                       return named(QStringLiteral("task"), task->id, task->title);
                               }
                               if (!key.noteId)
                                   return std::nullopt;
                               const AsyncValue<DecodedList<Note>> notes = ref.watch(notesProvider);
                               // Until the notes have a value there is nothing to search and the
                               // result is none; watching them makes the name resolve again once
                               // they arrive.
                               if (const auto *loaded = notes.valueOrNull()) {
                                   for (const auto &note : *loaded) {
                                       if (note->id == *key.noteId)
                                           return named(QStringLiteral("note"), note->id, note->title);
                                   }
                               }
                               return std::nullopt;
                           });

std::optional<LinkedItemKey> linkedItemKeyOf(const MemorySourceItem &item)
{
    LinkedItemKey key;
    if (item.entityType == u"task")
        key.taskId = item.entityId;
    else if (item.entityType == u"note")
        key.noteId = item.entityId;
    else
        return std::nullopt;
    return key;
}

std::vector<LinkedItemKey> linkedItemKeysOf(const Memory &memory)
{
    std::vector<LinkedItemKey> keys;
    if (auto hero = linkedItemKeyOf(memory.hero))
        keys.push_back(*hero);
    for (const auto &item : memory.more) {
        if (auto key = linkedItemKeyOf(*item))
            keys.push_back(*key);
    }
    return keys;
}

QString memorySourceTitle(ProviderContainer &container, const MemorySourceItem &item)
{
    const std::optional<LinkedItemKey> key = linkedItemKeyOf(item);
    if (!key)
        return item.title;
    const std::optional<LinkedItemName> name = container.read(linkedItemNameProvider(*key));
    return name ? name->title : item.title;
}

LinkedItemNamesWatch::LinkedItemNamesWatch(ProviderContainer &container, std::function<void()> changed)
    : m_container(container), m_changed(container, std::move(changed))
{
}

void LinkedItemNamesWatch::follow(const std::vector<LinkedItemKey> &keys)
{
    // Built beside the old map so that subscriptions still wanted move over without a new listen.
    // After following A and B, a call with B and C moves B, listens to C, and lets go of A when
    // m_names is replaced below.
    QHash<QString, std::shared_ptr<void>> names;
    for (const LinkedItemKey &key : keys) {
        const QString text = providerArgText(key);
        if (names.contains(text))
            continue;
        if (auto held = m_names.take(text); held) {
            names.insert(text, std::move(held));
            continue;
        }
        // The callback uses this and m_changed. m_names is declared after m_changed, so the held
        // subscriptions are destroyed first.
        names.insert(text, holdSubscription(m_container.listen(
                               linkedItemNameProvider(key),
                               [this](const auto &, const auto &) { m_changed.request(); })));
    }
    m_names = std::move(names);
}

} // namespace quellory
