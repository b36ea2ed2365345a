#pragma once

// The saved versions of a task or a note, as the version-history panel lists them.

#include "core/model/tasks_notes.h"
#include "core/types/enums.h"
#include "platform/providers/providers.h"

#include <QString>

#include <vector>

namespace quellory {

struct VersionHistoryKey {
    VersionEntityType kind = VersionEntityType::task;
    QString id;

    friend bool operator==(const VersionHistoryKey &, const VersionHistoryKey &) = default;
};
QString providerArgText(const VersionHistoryKey &key);
std::size_t hashValue(const VersionHistoryKey &key);

// Loaded from the task or note repository, read once (not watched); a failed request is the
// provider's failure.
extern const FutureProviderFamily<std::vector<EntityVersion>, VersionHistoryKey> versionHistoryProvider;

} // namespace quellory
