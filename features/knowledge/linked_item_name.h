#pragma once

// The display name of an item a link or a memory points at: a task by its id among the loaded
// tasks, else a note by its id among the loaded notes, its title made plain.

#include "core/model/knowledge_chat.h"
#include "platform/providers/once_after_changes.h"
#include "platform/providers/providers.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

struct LinkedItemKey {
    std::optional<QString> taskId;
    std::optional<QString> noteId;

    friend bool operator==(const LinkedItemKey &, const LinkedItemKey &) = default;
};
QString providerArgText(const LinkedItemKey &key);
std::size_t hashValue(const LinkedItemKey &key);

struct LinkedItemName {
    QString kind; // "task" or "note"
    QString id;
    QString title;

    friend bool operator==(const LinkedItemName &, const LinkedItemName &) = default;
};

// None when neither is loaded or the one found has no title.
extern const ProviderFamily<std::optional<LinkedItemName>, LinkedItemKey> linkedItemNameProvider;

// The title a memory's item goes by now: a task's or note's as loaded, else the one the memory
// was written with (other kinds, or an item not loaded).
QString memorySourceTitle(ProviderContainer &container, const MemorySourceItem &item);

// The task or note a memory's item names; none for other kinds.
std::optional<LinkedItemKey> linkedItemKeyOf(const MemorySourceItem &item);
// The keys of a memory's hero and its other items that name a task or a note.
std::vector<LinkedItemKey> linkedItemKeysOf(const Memory &memory);

// Keeps the names of the followed items live: `changed` runs once after a turn in which any of
// them changed (a rename or a delete, made here or arriving from the change feed), never during
// the change itself, so it may follow a new set of items.
class LinkedItemNamesWatch {
public:
    LinkedItemNamesWatch(ProviderContainer &container, std::function<void()> changed);
    LinkedItemNamesWatch(const LinkedItemNamesWatch &) = delete;
    LinkedItemNamesWatch &operator=(const LinkedItemNamesWatch &) = delete;

    // Follows these items from now on and lets go of the rest.
    void follow(const std::vector<LinkedItemKey> &keys);

private:
    ProviderContainer &m_container;
    OnceAfterChanges m_changed;
    QHash<QString, std::shared_ptr<void>> m_names;
};

} // namespace quellory
