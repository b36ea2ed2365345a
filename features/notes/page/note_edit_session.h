#pragma once

// One note open in one editor host (the note page, the note in the side panel): the copy its next
// save starts from, the title as typed, the autosaver, and how a save, a close and a draft left
// from an earlier run are carried out. The record is listed among the window's open note editors
// and owned with them, not by the page: a page that goes (whichever way the user left it) hands
// its record to a close that saves what the page held, after the page is gone.

#include "core/model/tasks_notes.h"
#include "features/notes/public/editor_draft_store.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quellory {

class EditorAutosaver;
class OpenNoteEditors;
class ProviderContainer;
enum class NoteSaveProblem;

struct NoteEditRecord {
    // The note as last known to match the service: the base of the next save.
    Note note;
    // The title as typed.
    QString title;
    // The editor's stored body as it stands; once the page has gone, the body it last held.
    std::function<QString()> body;
    std::shared_ptr<EditorAutosaver> autosaver;
    // The last save was kept in the outbox (no service answer yet).
    bool keptLocally = false;
    // When the text last changed here, or in the editor it was taken from (nextNoteEditStamp()).
    quint64 editStamp = 0;
    // Why the last save did not go through; none once one has.
    std::optional<NoteSaveProblem> saveProblem;
    // A draft from an earlier run is being checked; newer copies wait until it has been.
    bool restoring = false;
    // A draft is being kept as a conflict copy.
    bool keepingCopy = false;
    // A conflict copy is being topped up with the page's text.
    bool toppingUpCopy = false;
    // Keeps the record listed among the window's open note editors.
    std::shared_ptr<void> listing;
};

// What the host does with what happens to its record; none of it runs once the host is gone.
struct NoteEditHost {
    // A save ended: saved, or not for this reason.
    std::function<void(std::optional<NoteSaveProblem>)> saveEnded;
    // The service did not take the text as sent and holds this copy, which the host shows now.
    std::function<void(const Note &)> takeServerCopy;
    // A copy of the note from elsewhere (another pane's save), taken once nothing local waits.
    std::function<void(const Note &)> offerNewerCopy;
    // A block put into the text shown, at a kept position (empty: the end); saved as typing is.
    std::function<void(const Json &block, const std::vector<int> &path)> insertBlock;
};

// The window's providers, for work that goes on after the page that started it: live while the
// window's open note editors are (the container may be gone once they are not).
struct NoteEditWindow {
    ProviderContainer *container = nullptr;
    std::weak_ptr<OpenNoteEditors> editors;

    explicit NoteEditWindow(ProviderContainer &container);
    bool live() const;
};

// A snapshot is the title and the stored body, apart by a character neither holds.
QString noteEditSnapshot(const QString &title, const QString &body);
std::pair<QString, QString> noteEditSnapshotParts(const QString &snapshot);
// No title and a body without text.
bool isBlankNoteSnapshot(const QString &snapshot);

// Lists the record among the window's open note editors (record->listing). A second editor of the
// note starts from its live text; the host's newer copies reach it while the host lives.
void listNoteEdit(ProviderContainer &container, const std::shared_ptr<NoteEditRecord> &record,
                  std::weak_ptr<NoteEditHost> host);

// The autosaver's save of `snapshot` for the record. The host hears how it ended while it lives;
// the record takes the service's answer as the base of the next save either way.
QCoro::Task<bool> saveNoteEdit(NoteEditWindow window, std::weak_ptr<NoteEditRecord> record,
                               std::weak_ptr<NoteEditHost> host, QString snapshot);

// Text typed while a save that met a conflict ran (or kept only in the outbox) goes into the copy
// that holds the user's version, unless the copy holds it already; text typed while the copy is
// written goes in too, until the page holds `kept` (the version the service kept) or a later one:
// what the page holds from then on was typed on that version and belongs to the note, not the copy.
// The page's own save and the notice of the conflict both ask for the top-up; one runs at a time,
// and the one asked for while another runs leaves the copy and the page to it.
enum class CopyTopUp {
    done,      // the copy holds the page's text (or nothing is unsaved): the page takes `kept`
    failed,    // writing it failed (logged) or the typing outran it: the page keeps its text
    overtaken, // another top-up runs, or the page holds `kept` already: nothing is left to do
};
QCoro::Task<CopyTopUp> topUpConflictCopy(NoteEditWindow window, std::shared_ptr<NoteEditRecord> record,
                                         Note copy, qint64 kept);

// The host goes: the text it holds now is saved (also when blank), then the record leaves the open
// note editors; `afterClose` runs last (the blank fresh-note discard). The window's quit waits for
// closes that are still saving.
void closeNoteEdit(OpenNoteEditors &editors, std::shared_ptr<NoteEditRecord> record,
                   std::function<void()> afterClose);

// The note's draft from an earlier run (kind "note"): restored into the editor when it was typed on
// the version opened, kept as a conflict copy when it was typed on another (as is one set aside at
// an earlier opening), deleted when it holds what the service has.
struct NoteDraftRestore {
    EditorDraftStore drafts;
    // The record the restore runs for is still the host's.
    std::function<bool()> stillCurrent;
    // Puts the draft's body (and title) into the editor; undo cannot take it back out.
    std::function<void(const EditorDraft &)> apply;
    // The draft became the editor's text: the host saves it soon and tells the user.
    std::function<void()> restored;
    // Keeping a draft as a copy failed for this reason.
    std::function<void(NoteSaveProblem)> keepFailed;
};
QCoro::Task<> restoreNoteDraft(NoteEditWindow window, std::shared_ptr<NoteEditRecord> record,
                               NoteDraftRestore steps);

// The window's drafts of note bodies, in its entity cache.
EditorDraftStore noteDraftStore(ProviderContainer &container);

} // namespace quellory
