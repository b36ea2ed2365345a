#include "features/map/screen/unfiled_moves.h"

#include "features/map/discoveries_state.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/public/note_row_menu.h"
#include "features/tasks/public/task_organizer.h"
#include "features/tasks/public/task_mutations.h"

#include <exception>

namespace quellory {

namespace {

QCoro::Task<> moveNoteOut(ProviderContainer *providers, QString id, TaskLocation to)
{
    std::optional<Note> note = listedNote(*providers, id);
    if (!note) {
        const std::shared_ptr<NoteRepository> repository = providers->read(noteRepositoryProvider);
        note = co_await repository->getNote(id);
    }
    if (note)
        co_await moveListedNote(providers, *note, std::move(to));
}

QCoro::Task<> moveTaskOut(ProviderContainer *providers, QString id, TaskLocation to)
{
    TaskMutations &mutations = providers->notifier(taskMutationsProvider);
    const std::optional<CurrentTask> current = co_await mutations.loadCurrent(id);
    if (!current)
        co_return;
    const Task &task = current->task;
    co_await mutations.updateTask(id, TaskUpdate::forLocation(task, to.areaId, to.projectId, task.version));
}

QCoro::Task<> moveOutOfInbox(ProviderContainer *providers, UnfiledItem item, TaskLocation to)
{
    const std::optional<TakenUnfiled> taken = takeUnfiledItem(*providers, item.kind, item.id);
    if (!taken)
        co_return;
    std::exception_ptr failure;
    try {
        if (item.kind == u"note")
            co_await moveNoteOut(providers, item.id, std::move(to));
        else
            co_await moveTaskOut(providers, item.id, std::move(to));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    putBackUnfiledItem(*providers, *taken);
    std::rethrow_exception(failure);
}

} // namespace

QCoro::Task<> moveUnfiledItem(ProviderContainer *providers, UnfiledItem item, MenuAnchor anchor,
                              std::function<bool()> shown, ErrorSnackbarTargets snackbar)
{
    const ShowLocationPicker pick = providers->read(showLocationPickerProvider);
    const QString subject = item.kind == u"task" ? item.id : QString();
    const std::optional<TaskLocation> to = co_await pick(std::move(anchor), TaskLocation{}, subject);
    if (!to || (!to->areaId && !to->projectId) || !shown() || providers->isDisposed())
        co_return;
    const GuardedAction action = [providers, item, place = *to] {
        return moveOutOfInbox(providers, item, place);
    };
    co_await ErrorSnackbar::guard(std::move(snackbar), action);
}

} // namespace quellory
