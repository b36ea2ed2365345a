/*
 * Carries out what a note row offers, whether picked from its menu or swiped. showNoteRowMenu
 * waits for the choice and branches on the key strings that noteRowMenuEntries hands out, so the
 * two have to change together. The changes themselves go through the notifier that noteMutationsOf
 * returns, and failures end as toasts. The coroutines hold the container as a plain pointer and
 * ask isDisposed() after a wait before they use its providers again.
 */
#include "features/notes/public/note_row_menu.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_providers.h"
#include "core/time/app_clock.h"
#include "features/notes/public/note_mutations.h"
#include "features/notes/public/note_repository.h"
#include "ui/actions/task_action_seams.h"
#include "platform/async/detach.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

constexpr auto kUndoToastDuration = std::chrono::seconds(6);

// Returns a copy, so a walk over it isn't disturbed when the provider's list is replaced. A list
// that has no value yet reads as empty.
DecodedList<Note> listedNotes(ProviderContainer &container)
{
    const auto &state = container.read(notesProvider);
    return state.hasValue() ? state.value() : DecodedList<Note>();
}

// A failure as a toast while the row is shown; dropped otherwise.
QCoro::Task<> runNoteAction(ProviderContainer *container, std::function<bool()> rowShown, QCoro::Task<> action)
{
    try {
        // A QCoro task starts running when it is created, so the action is already under way here;
        // the await waits for its end and rethrows its exception into the catch below.
        co_await std::move(action);
    } catch (...) {
        if (rowShown() && !container->isDisposed())
            showFailureToast(container->notifier(toastControllerProvider), std::current_exception());
    }
}

QCoro::Task<> moveNoteFromRow(ProviderContainer *container, NoteRowMenuSeams seams, Note note, QRectF anchor)
{
    // The picker is handed the note's present area and project. No answer, a row gone meanwhile or
    // a disposed container leaves the note where it is.
    const ShowLocationPicker pick = container->read(showLocationPickerProvider);
    const std::optional<TaskLocation> to = co_await pick(MenuAnchor(anchor), TaskLocation{note.areaId, note.projectId}, QString());
    if (!to || !seams.rowShown() || container->isDisposed())
        co_return;
    co_await runNoteAction(container, seams.rowShown, moveListedNote(container, note, *to));
}

QCoro::Task<> deleteNoteFromRow(ProviderContainer *container, NoteRowMenuSeams seams, Note rowNote)
{
    // The full note knows more than the row; a daily note keeps its date either way.
    Note note = rowNote;
    try {
        if (const std::optional<Note> full = co_await container->read(noteRepositoryProvider)->getNote(rowNote.id)) {
            note = *full;
            // Keeps the row's daily date when the fetched note has none: deleteNoteWithUndo words
            // its toast by this field.
            if (!note.dailyNoteDate)
                note.dailyNoteDate = rowNote.dailyNoteDate;
        }
    } catch (const std::exception &) {
        // The row's note will do.
    }
    // The fetch takes time; if the row went away during it, nothing is deleted.
    if (seams.rowShown() && !container->isDisposed())
        co_await deleteNoteWithUndo(container, note);
}

bool stillShown(const NoteActionHooks &hooks)
{
    // Hooks without `shown` count as shown, so a caller that gives none still gets its failure
    // toasts.
    return !hooks.shown || hooks.shown();
}

} // namespace

NoteMutations &noteMutationsOf(ProviderContainer &container)
{
    return container.notifier(noteMutationsProvider);
}

QCoro::Task<> restoreDeletedNote(ProviderContainer *container, Note note)
{
    co_await noteMutationsOf(*container).restoreNote(note.id);
}

QCoro::Task<> moveListedNote(ProviderContainer *container, Note note, TaskLocation to)
{
    co_await noteMutationsOf(*container).moveTo(std::move(note), std::move(to));
}

std::optional<Note> listedNote(ProviderContainer &container, const QString &noteId)
{
    for (const auto &listed : listedNotes(container))
        if (listed && listed->id == noteId)
            return *listed;
    return std::nullopt;
}

std::vector<NoteRowMenuEntry> noteRowMenuEntries(const Note &note, NoteRowMenuOffers offers)
{
    // The keys come back to showNoteRowMenu as the choice; the labels name what a tap will do, so
    // a pinned note offers "Unpin".
    std::vector<NoteRowMenuEntry> entries{
        {QStringLiteral("pin"), note.isPinned ? QStringLiteral("Unpin") : QStringLiteral("Pin to top")},
        {QStringLiteral("meeting"),
         note.isMeetingNote ? QStringLiteral("Unmark as meeting note") : QStringLiteral("Mark as meeting note")},
        {QStringLiteral("move"), QStringLiteral("Move to…")},
        {QStringLiteral("tags"), QStringLiteral("Tags")},
    };
    if (offers.archive)
        entries.push_back(note.archivedAt ? NoteRowMenuEntry{QStringLiteral("unarchive"), QStringLiteral("Unarchive")}
                                          : NoteRowMenuEntry{QStringLiteral("archive"), QStringLiteral("Archive")});
    if (offers.select)
        entries.push_back({QStringLiteral("select"), QStringLiteral("Select")});
    entries.push_back({QStringLiteral("delete"), QStringLiteral("Delete"), true});
    return entries;
}

void replaceListedNote(ProviderContainer &container, const Note &note)
{
    replaceNoteInList(container.notifier(notesProvider), note);
}

void removeListedNote(ProviderContainer &container, const QString &noteId)
{
    removeNoteFromList(container.notifier(notesProvider), noteId);
}

QCoro::Task<> toggleNotePin(ProviderContainer *container, Note note)
{
    co_await noteMutationsOf(*container).togglePin(note.id, note);
}

QCoro::Task<> toggleMeetingNote(ProviderContainer *container, Note note)
{
    try {
        // Sends the opposite of the passed note's value, not of whatever is stored by now, so the
        // result agrees with the label the menu showed.
        co_await noteMutationsOf(*container).setMeetingNote(note.id, !note.isMeetingNote);
    } catch (...) {
        if (!container->isDisposed())
            showFailureToast(container->notifier(toastControllerProvider), std::current_exception());
    }
}

QCoro::Task<> deleteListedNote(ProviderContainer *container, Note note)
{
    co_await noteMutationsOf(*container).deleteNote(note.id);
}

QCoro::Task<> deleteNoteWithUndo(ProviderContainer *container, Note note, NoteActionHooks hooks)
{
    try {
        co_await deleteListedNote(container, note);
    } catch (...) {
        if (container->isDisposed() || !stillShown(hooks))
            co_return;
        showFailureToast(container->notifier(toastControllerProvider), std::current_exception(),
                         ToastCallback([container, note, hooks] {
                             // The retry outlives this coroutine, so it owns copies of the note
                             // and the hooks. It runs the whole delete again, and a second failure
                             // offers another retry.
                             detach(deleteNoteWithUndo(container, note, hooks), QStringLiteral("NoteRow"));
                         }));
        co_return;
    }
    // Success asks only whether the container lives, not hooks.shown: the undo toast appears even
    // when the row has left with its note.
    if (container->isDisposed())
        co_return;
    if (hooks.succeeded)
        hooks.succeeded();
    container->notifier(toastControllerProvider)
        .showUndo(note.dailyNoteDate ? QStringLiteral("Daily note deleted") : QStringLiteral("Note deleted"),
                  [container, note] { return restoreDeletedNote(container, note); }, ToastTone::destructive,
                  kUndoToastDuration);
}

QCoro::Task<> sendNoteArchived(ProviderContainer *container, Note note, bool archived)
{
    co_await noteMutationsOf(*container).setArchived(note.id, archived);
}

QCoro::Task<> setNoteArchived(ProviderContainer *container, Note note, bool archived, NoteActionHooks hooks)
{
    try {
        co_await sendNoteArchived(container, note, archived);
    } catch (...) {
        if (container->isDisposed() || !stillShown(hooks))
            co_return;
        std::optional<ToastCallback> retry;
        // Without retryArchive the failure toast has no retry. With it, the retry repeats the same
        // direction, archive or restore, under the same hooks.
        if (hooks.retryArchive)
            retry = ToastCallback([container, note, archived, hooks] {
                detach(setNoteArchived(container, note, archived, hooks), QStringLiteral("NoteRow"));
            });
        showFailureToast(container->notifier(toastControllerProvider), std::current_exception(),
                         std::move(retry));
        co_return;
    }
    if (container->isDisposed())
        co_return;
    if (hooks.succeeded)
        hooks.succeeded();
    // The undo holds a copy marked archived as of now. It calls setNoteArchived with false and
    // without these hooks, so it ends in "Note restored" and not in another undo.
    Note shown = note;
    shown.archivedAt = archived ? std::optional<DateTime>(AppClock::now()) : std::nullopt;
    auto &toasts = container->notifier(toastControllerProvider);
    if (archived)
        toasts.showUndo(
            QStringLiteral("Note archived"),
            [container, shown] { return setNoteArchived(container, shown, false); }, ToastTone::success,
            kUndoToastDuration);
    else
        toasts.show(QStringLiteral("Note restored"));
}

QCoro::Task<> swipeNoteAction(ProviderContainer *container, Note note, QString action)
{
    // toggleNotePin needs runNoteAction for its failure toast, and with no row to ask, the
    // container's life stands in for the row being shown. setNoteArchived shows its own toasts.
    // Other actions do nothing.
    if (action == u"pin")
        co_await runNoteAction(container, [container] { return !container->isDisposed(); },
                               toggleNotePin(container, note));
    else if (action == u"archive")
        co_await setNoteArchived(container, std::move(note), true);
}

QCoro::Task<> showNoteRowMenu(ProviderContainer *container, NoteRowMenuSeams seams, Note note, QRectF anchor)
{
    const std::optional<QString> chosen =
        co_await seams.choose(anchor, noteRowMenuEntries(note, {.select = bool(seams.startSelection), .archive = true}));
    // No choice leaves the note as it is. This check covers the wait for the menu only; moving and
    // deleting check again after their own waits.
    if (!chosen || !seams.rowShown() || container->isDisposed())
        co_return;
    if (*chosen == u"pin")
        co_await runNoteAction(container, seams.rowShown, toggleNotePin(container, note));
    else if (*chosen == u"meeting")
        co_await toggleMeetingNote(container, note);
    else if (*chosen == u"move")
        co_await moveNoteFromRow(container, seams, note, anchor);
    else if (*chosen == u"tags")
        co_await container->read(showTagPickerProvider)(MenuAnchor(anchor), note.id, TaggableEntityType::note);
    else if (*chosen == u"archive" || *chosen == u"unarchive")
        co_await setNoteArchived(container, note, *chosen == u"archive");
    else if (*chosen == u"select" && seams.startSelection)
        seams.startSelection();
    else if (*chosen == u"delete")
        co_await deleteNoteFromRow(container, seams, note);
}

} // namespace quellory
