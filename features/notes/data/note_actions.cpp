#include "features/notes/data/note_actions.h"

#include "features/notes/public/note_repository.h"

namespace quellory {

UpdateNoteRequest noteToAreaRequest(const Note &note, const QString &areaId)
{
    UpdateNoteRequest request;
    request.areaId = areaId;
    request.clearProjectId = true;
    request.expectedVersion = note.version;
    return request;
}

UpdateNoteRequest noteToProjectRequest(const Note &note, const std::optional<QString> &projectId)
{
    UpdateNoteRequest request;
    request.projectId = projectId;
    request.clearProjectId = !projectId;
    request.clearAreaId = true;
    request.expectedVersion = note.version;
    return request;
}

UpdateNoteRequest noteMoveRequest(const Note &note, const TaskLocation &destination)
{
    // A project row answers with its area too; the note goes into the project, not the area.
    if (destination.areaId && !destination.projectId)
        return noteToAreaRequest(note, *destination.areaId);
    return noteToProjectRequest(note, destination.projectId);
}

QCoro::Task<Note> moveNote(std::shared_ptr<NoteRepository> repository, Note note, TaskLocation destination)
{
    const UpdateNoteRequest request = noteMoveRequest(note, destination);
    co_return co_await repository->updateNote(note.id, request);
}

} // namespace quellory
