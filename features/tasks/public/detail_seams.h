#pragma once

// What the detail and count providers read from neighbouring subsystems (notes, journal, habits,
// people, the outbox). Each is a small overridable provider; the owning subsystem overrides it.

#include "core/model/habits_goals_calendar.h"
#include "core/model/people_links.h"
#include "core/model/selections.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/sync/outbox/queued_operation.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QHash>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class OfflineQueueService;

// Every listed note's display title (an untitled note's first line, else "Untitled note") by its id,
// from notesProvider's latest list; empty while it has none.
extern const Provider<QHash<QString, QString>> noteTitlesByIdProvider;
// Reads one note from the service, none when it has no such note. Seam: reads nothing until the
// notes feature binds it.
using ReadNote = std::function<QCoro::Task<std::optional<Note>>(QString noteId)>;
extern const Provider<ReadNote> readNoteProvider;
// A note's display name from noteTitlesByIdProvider; once the notes have loaded without it (archived,
// in the trash, not in the list yet), from the note read on its own. None while it is unknown.
extern const ProviderFamily<std::optional<QString>, QString> noteNameProvider;

// The inbox notes: active notes without area and project, daily notes and the scratch pad left out
// (from notesProvider's latest list).
extern const Provider<NoteListSelection> inboxNotesProvider;

// A note row's menu at the rectangle (window coordinates) of the control or pointer that opened it.
// `startSelection` starts the list's multi-select with the note selected; empty where the list
// offers none (the menu then has no "Select").
using ShowNoteRowMenu = std::function<void(QString noteId, QRectF anchor, std::function<void()> startSelection)>;
// Seam: empty (rows offer no menu) until the notes subsystem binds it.
extern const Provider<ShowNoteRowMenu> showNoteRowMenuProvider;

// A note row swiped far enough: "pin" toggles the note's pin, "archive" archives it.
using SwipeNoteRow = std::function<void(QString noteId, QString action)>;
// Seam: empty (rows offer no swipe) until the notes subsystem binds it.
extern const Provider<SwipeNoteRow> swipeNoteRowProvider;

// One day of the journal with its notes.
struct JournalDay {
    QDate day;
    DecodedList<Note> notes;

    friend bool operator==(const JournalDay &, const JournalDay &) = default;
};
// The journal's notes in the journal's own order; the window binds it to the notes screen's journal.
extern const Provider<DecodedList<Note>> journalNotesProvider;
// The notes grouped by day, in the order the days first occur; each day's notes keep their order.
// A note's day is its daily-note date as stored, else its creation's day in the user's zone.
std::vector<JournalDay> groupJournalDays(const DecodedList<Note> &notes);
// The journal's notes by day (groupJournalDays of journalNotesProvider).
extern const Provider<std::vector<JournalDay>> journalDaysProvider;

// Habits that are not archived, from habitsProvider's latest list.
extern const Provider<DecodedList<Habit>> activeHabitsProvider;

// The people without an archive time, in the people list's order; empty until a window binds it.
extern const Provider<DecodedList<PersonWithOrg>> activePeopleProvider;

using QueuedOperations = std::vector<QueuedOperation>;

// The outbox queue as this library needs it: its current list and its change stream.
class OutboxQueueSource {
public:
    virtual ~OutboxQueueSource() = default;
    virtual QueuedOperations current() const = 0;
    virtual Stream<QueuedOperations> changes() const = 0;
};
// None by default: no queued operations are known.
extern const Provider<std::shared_ptr<OutboxQueueSource>> outboxQueueSourceProvider;

// A source over the offline queue (kept alive by it). The queue's own stream cannot be left, so the
// source listens once and fans out to listeners that can leave.
std::shared_ptr<OutboxQueueSource> outboxQueueSourceOf(std::shared_ptr<OfflineQueueService> service);

} // namespace quellory
