#pragma once

// The note operations behind the note page's menu: moving a note to the Inbox, an area or a
// project, and the request each move sends.

#include "core/model/tasks_notes.h"
#include "ui/actions/task_action_seams.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quellory {

class NoteRepository;

// The update that moves the note into the area: no project any more, sent with the note's version.
UpdateNoteRequest noteToAreaRequest(const Note &note, const QString &areaId);
// The update that moves the note into the project (none: out of any project): no area of its own
// any more, sent with the note's version.
UpdateNoteRequest noteToProjectRequest(const Note &note, const std::optional<QString> &projectId);
// The move a picked place asks for: a project (whatever area it sits in) goes into the project, a
// bare area into the area, the Inbox out of any project and area.
UpdateNoteRequest noteMoveRequest(const Note &note, const TaskLocation &destination);

// Sends the move; the note as the service has it afterwards. Failures are ApiError.
QCoro::Task<Note> moveNote(std::shared_ptr<NoteRepository> repository, Note note, TaskLocation destination);

} // namespace quellory
