#pragma once

// Restoring a saved version of a note, and what the window learns from it: the restored note, or
// after a refusal because the note changed meanwhile (409), the note as the service has it now.

#include "core/model/tasks_notes.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class NoteRepository;

struct NoteVersionRestoreSteps {
    std::shared_ptr<NoteRepository> repository;
    // The note as the loaded notes list holds it; none when the list is not loaded or lacks it.
    std::function<std::optional<Note>(const QString &noteId)> findLoadedNote;
    // Hands a note the service answered to the window: replaced in the notes list when `inList`,
    // published as saved to the open editors, shown by an open daily note.
    std::function<void(const Note &note, bool inList)> publish;
};

// Expected version: the one given, else the loaded list's, else the stored detail copy's, else
// none (an empty body). A 409 reads the note again and publishes it before the error goes on;
// other failures go on unchanged.
QCoro::Task<Note> restoreNoteVersion(NoteVersionRestoreSteps steps, QString noteId, QString versionId,
                                     std::optional<qint64> expectedVersion);

// After a refused restore: the note read again and published; a failure is logged
// ("[NoteMutations] Post-conflict refresh failed: ...") and goes no further.
QCoro::Task<> refreshAfterVersionConflict(NoteVersionRestoreSteps steps, QString noteId, bool inList);

} // namespace quellory
