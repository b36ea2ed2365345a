#include "features/notes/versions/version_detail_providers.h"

#include "core/types/provider_names.h"
#include "features/notes/public/note_repository.h"
#include "features/tasks/public/task_repository.h"

namespace quellory {

VersionDetailKey versionDetailKey(VersionEntityType kind, const QString &itemId, const EntityVersion &version)
{
    return {itemId, kind == VersionEntityType::note ? version.id : QString::number(version.version)};
}

QString providerArgText(const VersionDetailKey &key)
{
    return recordArgumentText(key.itemId, key.versionId);
}

std::size_t hashValue(const VersionDetailKey &key)
{
    return qHashMulti(0, key.itemId, key.versionId);
}

const FutureProviderFamily<NoteVersionDetail, VersionDetailKey> noteVersionDetailProvider(
    QStringLiteral("noteVersionDetailProvider"),
    [](Ref &ref, VersionDetailKey key) -> QCoro::Task<NoteVersionDetail> {
        return ref.read(noteRepositoryProvider)->getNoteVersion(key.itemId, key.versionId);
    });

const FutureProviderFamily<TaskVersionDetail, VersionDetailKey> taskVersionDetailProvider(
    QStringLiteral("taskVersionDetailProvider"),
    [](Ref &ref, VersionDetailKey key) -> QCoro::Task<TaskVersionDetail> {
        return ref.read(taskRepositoryProvider)->getTaskVersion(key.itemId, key.versionId.toLongLong());
    });

} // namespace quellory
