#pragma once

// A note row's menu (pin, meeting note, move, tags, archive, select, delete) and the note changes
// behind it, each shown in the notes list at once and sent to the service.

#include "core/model/tasks_notes.h"
#include "ui/actions/task_action_seams.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

struct NoteRowMenuEntry {
    QString value;
    QString label;
    bool destructive = false;
    friend bool operator==(const NoteRowMenuEntry &, const NoteRowMenuEntry &) = default;
};

// What the list around a row offers besides the fixed entries.
struct NoteRowMenuOffers {
    bool select = false;
    bool archive = false;
};

// "pin", "meeting", "move", "tags", "archive" or "unarchive", "select", "delete", as the note and the
// list allow.
std::vector<NoteRowMenuEntry> noteRowMenuEntries(const Note &note, NoteRowMenuOffers offers);

// What the menu needs of the window.
struct NoteRowMenuSeams {
    // The chosen value, none when dismissed.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, std::vector<NoteRowMenuEntry> entries)> choose;
    // Whether the row is still shown.
    std::function<bool()> rowShown;
    // Multi-select of the list around the row, starting with this note selected; empty where the
    // list offers none (the menu then has no "Select").
    std::function<void()> startSelection;
};

// Shows the row's menu at the anchor and runs the chosen entry.
QCoro::Task<> showNoteRowMenu(ProviderContainer *container, NoteRowMenuSeams seams, Note note, QRectF anchor);

// The note changes, each shown in the notes list at once and put back when the service refuses.
// Failures are ApiError.
QCoro::Task<> toggleNotePin(ProviderContainer *container, Note note);
QCoro::Task<> toggleMeetingNote(ProviderContainer *container, Note note);
// The changes without a word of their own: shown in the notes list at once, put back and raised
// when the service refuses.
QCoro::Task<> sendNoteArchived(ProviderContainer *container, Note note, bool archived);
QCoro::Task<> deleteListedNote(ProviderContainer *container, Note note);
QCoro::Task<> moveListedNote(ProviderContainer *container, Note note, TaskLocation to);
// Restores a deleted note and lists it again.
QCoro::Task<> restoreDeletedNote(ProviderContainer *container, Note note);
// The note as the notes list holds it.
std::optional<Note> listedNote(ProviderContainer &container, const QString &noteId);

// How the screen that started a note action follows it: a failure is shown only while the screen
// is (always when unset), and `succeeded` runs once the change is done, before its toast (a page
// leaves, or takes in the new state).
struct NoteActionHooks {
    std::function<bool()> shown;
    std::function<void()> succeeded;
    // The failure toast of an archive offers "Retry" (a delete's always does).
    bool retryArchive = false;
};

// Archives or unarchives the note: "Note archived" with Undo for 6 s, or "Note restored"; a failure
// shows the error.
QCoro::Task<> setNoteArchived(ProviderContainer *container, Note note, bool archived,
                              NoteActionHooks hooks = {});
// A swiped row's action: "pin" toggles the pin (a failure shows as a toast), "archive" archives the
// note as the menu does.
QCoro::Task<> swipeNoteAction(ProviderContainer *container, Note note, QString action);
// Deletes the note; "Note deleted" (or "Daily note deleted") with Undo, which restores it; a failure
// shows an error toast with Retry.
QCoro::Task<> deleteNoteWithUndo(ProviderContainer *container, Note note, NoteActionHooks hooks = {});

// The notes list with the note in place of the listed one (nothing when it is not listed), or
// without it.
void replaceListedNote(ProviderContainer &container, const Note &note);
void removeListedNote(ProviderContainer &container, const QString &noteId);

} // namespace quellory
