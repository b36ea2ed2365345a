#include "features/notes/public/note_bulk_actions.h"

#include "features/notes/public/note_mutations.h"
#include "features/notes/public/note_row_menu.h"
#include "features/tasks/public/bulk_task_actions.h"
#include "ui/actions/task_list_dialogs.h"

#include <stdexcept>

namespace quellory {

namespace {

const QString kNoun = QStringLiteral("note");

using NoteAction = std::function<QCoro::Task<>(ProviderContainer *container, Note note)>;

// Each selected note as the notes list holds it; one that is not there fails.
QCoro::Task<std::set<QString>> runOverNotes(ProviderContainer *container, std::vector<QString> ids,
                                            NoteAction action)
{
    co_return co_await runEach(std::move(ids), [container, action](QString id) -> QCoro::Task<> {
        const std::optional<Note> note = listedNote(*container, id);
        if (!note)
            throw std::runtime_error("note " + id.toStdString() + " is not loaded");
        co_await action(container, *note);
    });
}

QCoro::Task<> togglePin(ProviderContainer *container, QString id)
{
    co_await container->notifier(noteMutationsProvider).togglePin(std::move(id));
}

QCoro::Task<> archiveOne(ProviderContainer *container, QString id)
{
    co_await container->notifier(noteMutationsProvider).setArchived(std::move(id), true);
}

QCoro::Task<> togglePins(ProviderContainer *container, std::vector<QString> ids)
{
    const std::set<QString> failed =
        co_await runEach(ids, [container](QString id) { return togglePin(container, std::move(id)); });
    reportNoteBulkOutcome(*container, QStringLiteral("pin"), failed, ids, QStringLiteral("pinned"), kNoun);
}

QCoro::Task<> restoreOne(ProviderContainer *container, QString id)
{
    co_await container->notifier(noteMutationsProvider).restoreNote(std::move(id));
}

QCoro::Task<> moveNotes(ProviderContainer *container, QString viewKey, MenuAnchor anchor,
                        std::vector<QString> ids)
{
    const auto pick = container->read(pickMoveDestinationProvider);
    const std::optional<MoveDestination> to =
        co_await pick(anchor, std::set<QString>(ids.begin(), ids.end()));
    if (!to || container->isDisposed())
        co_return;
    const TaskLocation location{to->areaId, to->projectId};
    const std::set<QString> failed =
        co_await runOverNotes(container, ids, [location](ProviderContainer *container, Note note) {
            return moveListedNote(container, std::move(note), location);
        });
    clearSelection(*container, viewKey);
    reportNoteBulkOutcome(*container, QStringLiteral("move"), failed, ids, QStringLiteral("moved"), kNoun);
}

QCoro::Task<> archiveNotes(ProviderContainer *container, QString viewKey, std::vector<QString> ids)
{
    const std::set<QString> failed =
        co_await runEach(ids, [container](QString id) { return archiveOne(container, std::move(id)); });
    clearSelection(*container, viewKey);
    reportNoteBulkOutcome(*container, QStringLiteral("archive"), failed, ids, QStringLiteral("archived"),
                          kNoun);
}

QCoro::Task<> deleteNotes(ProviderContainer *container, QString viewKey, std::vector<QString> ids)
{
    const std::set<QString> failed = co_await runEach(ids, [container](QString id) {
        return container->notifier(noteMutationsProvider).deleteNote(std::move(id));
    });
    const BulkUndo undo = [container](std::vector<QString> succeeded) {
        return bulkTaskActionRunner(
            std::move(succeeded), [container](QString id) { return restoreOne(container, std::move(id)); },
            QStringLiteral("restore"), QStringLiteral("restored"), kNoun);
    };
    reportBulkOutcome(*container, QStringLiteral("delete"), failed, ids, undo, QStringLiteral("deleted"),
                      viewKey,
                      {.noun = kNoun, .tone = ToastTone::destructive, .duration = std::chrono::seconds(6)});
}

BulkActionConfig entry(const char *name, const char *icon, const char *label,
                       std::function<QCoro::Task<>(MenuAnchor, std::vector<QString>)> handler,
                       bool destructive = false)
{
    return {QString::fromLatin1(name), QString::fromLatin1(icon), QString::fromLatin1(label), destructive,
            std::move(handler)};
}

} // namespace

std::vector<BulkActionConfig> noteBulkActionConfigs(ProviderContainer *container, QString viewKey)
{
    return {
        entry("toggle_pin", "push_pin", "Toggle pin",
              [container](MenuAnchor, std::vector<QString> ids) {
                  return togglePins(container, std::move(ids));
              }),
        entry("move", "drive_file_move", "Move",
              [container, viewKey](MenuAnchor anchor, std::vector<QString> ids) {
                  return moveNotes(container, viewKey, anchor, std::move(ids));
              }),
        entry("archive", "archive", "Archive",
              [container, viewKey](MenuAnchor, std::vector<QString> ids) {
                  return archiveNotes(container, viewKey, std::move(ids));
              }),
        entry(
            "delete", "delete", "Delete",
            [container, viewKey](MenuAnchor, std::vector<QString> ids) {
                return deleteNotes(container, viewKey, std::move(ids));
            },
            true),
    };
}

} // namespace quellory
