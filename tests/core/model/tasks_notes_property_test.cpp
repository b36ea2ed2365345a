/*
 * Runs the shared CatalogueProperty checks on the task, note, version and date entity records of
 * this model header.
 */
#include "core/model/tasks_notes.h"

#include "catalogue_property.h"

namespace quellory {
namespace {

// tasks, notes and versions
using Records =
    ::testing::Types<Task, SetRecurrenceRequest, CreateTaskRequest, UpdateTaskRequest, EntityVersion,
                     TaskVersionDetail, NoteVersionDetail, Note, CreateNoteRequest, UpdateNoteRequest,
                     QuickAddDateSlot, InScreenFindState, DateEntity, DateEntitiesResponse>;
// The first argument prefixes the generated test names, so it must differ from the prefixes other
// instantiations of this suite use in the same program.
INSTANTIATE_TYPED_TEST_SUITE_P(TasksNotes, CatalogueProperty, Records);

} // namespace
} // namespace quellory
