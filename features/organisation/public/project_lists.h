#pragma once

// Lists derived from the project list and the notes, for the area and project screens and the pickers. They hold no
// data of their own. (A project's sections without loading states are projectSectionsOrEmptyProvider of
// the task auxiliaries.)

#include "core/model/organisation.h"
#include "core/model/selections.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/providers.h"

#include <QString>

namespace quellory {

// An area's live projects by sort order; empty while the project list has no value.
extern const ProviderFamily<DecodedList<Project>, QString> projectsByAreaProvider;
// The archived projects, newest archive first; empty while the project list has no value.
extern const Provider<DecodedList<Project>> archivedProjectsProvider;
// The active notes of an area, and of a project, the one updated last first.
extern const ProviderFamily<NoteListSelection, QString> areaNotesProvider;
extern const ProviderFamily<NoteListSelection, QString> projectNotesProvider;
// The project's view mode, "list" while it is not known.
extern const ProviderFamily<QString, QString> projectViewModeProvider;

} // namespace quellory
