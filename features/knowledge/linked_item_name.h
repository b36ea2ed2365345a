#pragma once

// The display name of an item a link or a memory points at: a task by its id among the loaded
// tasks, else a note by its id among the loaded notes, its title made plain.

#include "core/model/knowledge_chat.h"
#include "platform/providers/providers.h"

#include <QString>

#include <optional>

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

} // namespace quellory
