#include "features/notes/data/note_bulk_actions.h"

#include "features/notes/list/note_row_menu.h"
#include "features/tasks/bulk/bulk_task_actions.h"
#include "features/tasks/bulk/task_list_dialogs.h"

#include <stdexcept>

namespace quellory {

namespace {

const QString kNoun = QStringLiteral("note");

using NoteAction = std::function<QCoro::Task<>(ProviderContainer *container, Note note)>;

// Each selected note as the notes list holds it; one that is not there fails.
QCoro::Task<std::set<QString>> runOverNotes(ProviderContainer *container, std::vector<QString> ids, NoteAction action)
{
    co_return co_await runEach(std::move(ids), [container, action](QString id) -> QCoro::Task<> {
        const std::optional<Note> note = listedNote(*container, id);
        if (!note)
            throw std::runtime_error("note " + id.toStdString() + " is not loaded");
        co_await action(container, *note);
    });
}

QCoro::Task<> togglePins(ProviderContainer *container, std::vector<QString> ids)
{
    const std::set<QString> failed = co_await runOverNotes(container, ids, toggleNotePin);
    reportNoteBulkOutcome(*container, QStringLiteral("pin"), failed, ids, QStringLiteral("pinned"), kNoun);
}

QCoro::Task<> moveNotes(ProviderContainer *container, QString viewKey, MenuAnchor anchor, std::vector<QString> ids)
{
    const auto pick = container->read(pickMoveDestinationProvider);
    const std::optional<MoveDestination> to = co_await pick(anchor, std::set<QString>(ids.begin(), ids.end()));
    if (!to || container->isDisposed())
        co_return;
    const TaskLocation location{to->areaId, to->projectId};
    const std::set<QString> failed = co_await runOverNotes(container, ids, [location](ProviderContainer *container, Note note) {
        return moveListedNote(container, std::move(note), location);
    });
    clearSelection(*container, viewKey);
    reportNoteBulkOutcome(*container, QStringLiteral("move"), failed, ids, QStringLiteral("moved"), kNoun);
}

QCoro::Task<> archiveNotes(ProviderContainer *container, QString viewKey, std::vector<QString> ids)
{
    const std::set<QString> failed = co_await runOverNotes(container, ids, [](ProviderContainer *container, Note note) {
        return sendNoteArchived(container, std::move(note), true);
    });
    clearSelection(*container, viewKey);
    reportNoteBulkOutcome(*container, QStringLiteral("archive"), failed, ids, QStringLiteral("archived"), kNoun);
}

QCoro::Task<> deleteNotes(ProviderContainer *container, QString viewKey, std::vector<QString> ids)
{
    // The notes as they were, for the Undo.
    auto deleted = std::make_shared<std::map<QString, Note>>();
    const std::set<QString> failed =
        co_await runOverNotes(container, ids, [deleted](ProviderContainer *container, Note note) -> QCoro::Task<> {
            co_await deleteListedNote(container, note);
            deleted->insert_or_assign(note.id, note);
        });
    const BulkUndo undo = [container, deleted](std::vector<QString> succeeded) {
        return bulkTaskActionRunner(
            std::move(succeeded),
            [container, deleted](QString id) { return restoreDeletedNote(container, deleted->at(id)); },
            QStringLiteral("restore"), QStringLiteral("restored"), kNoun);
    };
    reportBulkOutcome(*container, QStringLiteral("delete"), failed, ids, undo, QStringLiteral("deleted"), viewKey,
                      {.noun = kNoun, .tone = ToastTone::destructive, .duration = std::chrono::seconds(6)});
}

BulkActionConfig entry(const char *name, const char *icon, const char *label,
                       std::function<QCoro::Task<>(MenuAnchor, std::vector<QString>)> handler, bool destructive = false)
{
    return {QString::fromLatin1(name), QString::fromLatin1(icon), QString::fromLatin1(label), destructive,
            std::move(handler)};
}

} // namespace

std::vector<BulkActionConfig> noteBulkActionConfigs(ProviderContainer *container, QString viewKey)
{
    return {
        entry("toggle_pin", "push_pin", "Toggle pin",
              [container](MenuAnchor, std::vector<QString> ids) { return togglePins(container, std::move(ids)); }),
        entry("move", "drive_file_move", "Move",
              [container, viewKey](MenuAnchor anchor, std::vector<QString> ids) {
                  return moveNotes(container, viewKey, anchor, std::move(ids));
              }),
        entry("archive", "archive", "Archive",
              [container, viewKey](MenuAnchor, std::vector<QString> ids) {
                  return archiveNotes(container, viewKey, std::move(ids));
              }),
        entry("delete", "delete", "Delete",
              [container, viewKey](MenuAnchor, std::vector<QString> ids) {
                  return deleteNotes(container, viewKey, std::move(ids));
              },
              true),
    };
}

} // namespace quellory
