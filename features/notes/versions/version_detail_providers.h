#pragma once

// One saved version of a note or a task, by the item's id and the version entry's id.

#include "core/model/tasks_notes.h"
#include "platform/providers/providers.h"

#include <QString>

namespace quellory {

struct VersionDetailKey {
    QString itemId;
    QString versionId;
    friend bool operator==(const VersionDetailKey &, const VersionDetailKey &) = default;
};
QString providerArgText(const VersionDetailKey &key);
std::size_t hashValue(const VersionDetailKey &key);

extern const FutureProviderFamily<NoteVersionDetail, VersionDetailKey> noteVersionDetailProvider;
extern const FutureProviderFamily<TaskVersionDetail, VersionDetailKey> taskVersionDetailProvider;

} // namespace quellory
