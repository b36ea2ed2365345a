#include "features/notes/versions/note_version_restore.h"

#include "core/api/api_error.h"
#include "features/notes/public/note_repository.h"
#include "platform/log/log.h"

namespace quellory {

QCoro::Task<> refreshAfterVersionConflict(NoteVersionRestoreSteps steps, QString noteId, bool inList)
{
    QString failure;
    try {
        const std::optional<Note> current = co_await steps.repository->getNote(noteId);
        if (current && steps.publish)
            steps.publish(*current, inList);
        co_return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    logLine(QStringLiteral("[NoteMutations] Post-conflict refresh failed: ") + failure);
}

QCoro::Task<Note> restoreNoteVersion(NoteVersionRestoreSteps steps, QString noteId, QString versionId,
                                     std::optional<qint64> expectedVersion)
{
    const std::optional<Note> listed = steps.findLoadedNote ? steps.findLoadedNote(noteId) : std::nullopt;
    if (!expectedVersion && listed)
        expectedVersion = listed->version;
    if (!expectedVersion)
        expectedVersion = co_await steps.repository->storedDetailVersion(noteId);
    std::optional<Note> restored;
    std::exception_ptr refused;
    try {
        restored = co_await steps.repository->restoreNoteVersion(noteId, versionId, expectedVersion);
    } catch (const ApiError &error) {
        if (error.statusCode != 409)
            throw;
        refused = std::current_exception();
    }
    if (refused) {
        co_await refreshAfterVersionConflict(steps, noteId, listed.has_value());
        std::rethrow_exception(refused);
    }
    if (steps.publish)
        steps.publish(*restored, true);
    co_return *restored;
}

} // namespace quellory
