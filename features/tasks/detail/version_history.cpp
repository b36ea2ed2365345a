/*
 * Loads the versions of a note or a task through one provider family, whose key's kind decides
 * which repository is asked.
 */
#include "features/tasks/public/version_history.h"

#include "features/notes/public/note_repository.h"
#include "core/types/provider_names.h"
#include "features/tasks/public/task_repository.h"

namespace quellory {

QString providerArgText(const VersionHistoryKey &key)
{
    return recordArgumentText(key.kind, key.id);
}

std::size_t hashValue(const VersionHistoryKey &key)
{
    // Kind takes part in the hash so that a note and a task sharing an id hash as different keys.
    return qHashMulti(0, int(key.kind), key.id);
}

const FutureProviderFamily<std::vector<EntityVersion>, VersionHistoryKey> versionHistoryProvider(
    QStringLiteral("versionHistoryProvider"),
    [](Ref &ref, VersionHistoryKey key) -> QCoro::Task<std::vector<EntityVersion>> {
        if (key.kind == VersionEntityType::note)
            return ref.read(noteRepositoryProvider)->getNoteVersions(key.id);
        return ref.read(taskRepositoryProvider)->getTaskVersions(key.id);
    });

} // namespace quellory
