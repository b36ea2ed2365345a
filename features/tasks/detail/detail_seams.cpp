/*
 * Provides note names, filtered note and habit lists, journal days and a view of the offline queue
 * through providers, so that dependants recompute when the watched data changes. A name comes from
 * the titles of the loaded list first, and only after that from a single read. Several providers
 * hold just an empty default and are registered as seams further down. The queue view wraps the
 * service in OfflineQueueSource, which outboxQueueSourceOf creates and starts.
 */
#include "features/tasks/public/detail_seams.h"
#include "platform/providers/seams.h"

#include "core/store/collections/collection_providers.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/time/calendar_dates.h"
#include "features/editor/public/plain_text.h"
#include "core/items/lookups/item_lookups.h"

#include <QHash>

#include <algorithm>
#include <iterator>

namespace quellory {

const Provider<QHash<QString, QString>>
    noteTitlesByIdProvider(QStringLiteral("noteTitlesByIdProvider"), [](Ref &ref) {
        const AsyncValue<DecodedList<Note>> state = ref.watch(notesProvider);
        QHash<QString, QString> titles;
        if (const auto *notes = state.valueOrNull()) {
            titles.reserve(qsizetype(notes->size()));
            for (const auto &note : *notes)
                titles.insert(note->id, noteDisplayTitle(*note));
        }
        return titles;
    });

const Provider<ReadNote> readNoteProvider(QStringLiteral("readNoteProvider"),
                                          [](Ref &) { return ReadNote(); });

namespace {

QCoro::Task<std::optional<QString>> readNoteName(ReadNote read, QString noteId)
{
    if (!read)
        co_return std::nullopt;
    const std::optional<Note> note = co_await read(std::move(noteId));
    if (!note)
        co_return std::nullopt;
    co_return noteDisplayTitle(*note);
}

// The name of a note the notes list does not hold, read once per note while it is watched.
const FutureProviderFamily<std::optional<QString>, QString>
    unlistedNoteNameProvider(QStringLiteral("unlistedNoteNameProvider"), [](Ref ref, QString noteId) {
        return readNoteName(ref.watch(readNoteProvider), std::move(noteId));
    });

} // namespace

const ProviderFamily<std::optional<QString>, QString>
    noteNameProvider(QStringLiteral("noteNameProvider"), [](Ref &ref, const QString &noteId) {
        // select narrows the watch to this one title, so a change to another note does not
        // recompute the name.
        const std::optional<QString> listed =
            ref.watch(select(noteTitlesByIdProvider, [noteId](const QHash<QString, QString> &titles) {
                const auto found = titles.constFind(noteId);
                return found == titles.cend() ? std::optional<QString>() : std::optional<QString>(*found);
            }));
        const bool notesLoaded = ref.watch(select(
            notesProvider, [](const AsyncValue<DecodedList<Note>> &notes) { return notes.hasValue(); }));
        // Example: while the list loads the name is empty and nothing is read. Once loaded, a
        // listed note gives its title; an unlisted id goes on to the single read, whose name is
        // empty until it arrives. Without the notesLoaded test, a name asked for during startup
        // would cause its own read even when the list is about to supply it.
        if (listed || !notesLoaded)
            return listed;
        const AsyncValue<std::optional<QString>> read = ref.watch(unlistedNoteNameProvider(noteId));
        // Two layers: no pointer means the read has no value to give, a pointer to an empty
        // optional means it ended without a name. Both give no name.
        const std::optional<QString> *name = read.valueOrNull();
        return name ? *name : std::nullopt;
    });

const Provider<NoteListSelection> inboxNotesProvider(QStringLiteral("inboxNotesProvider"), [](Ref &ref) {
    NoteListSelection inbox;
    // Keeps the order of the active notes; a note in an area or a project, a daily note and a
    // scratch pad stay out.
    std::ranges::copy_if(ref.watch(activeNotesProvider), std::back_inserter(inbox.notes), [](const auto &note) {
        return !note->areaId && !note->projectId && !note->isDailyNote && !note->isScratchPad;
    });
    return inbox;
});

const Provider<ShowNoteRowMenu> showNoteRowMenuProvider(QStringLiteral("showNoteRowMenuProvider"),
                                                        [](Ref &) { return ShowNoteRowMenu(); });

const Provider<SwipeNoteRow> swipeNoteRowProvider(QStringLiteral("swipeNoteRowProvider"),
                                                  [](Ref &) { return SwipeNoteRow(); });

const Provider<DecodedList<Note>> journalNotesProvider(QStringLiteral("journalNotesProvider"),
                                                      [](Ref &) { return DecodedList<Note>(); });

// Days come in the order their first note appears, with no sorting here. Notes of 5 May, 4 May and
// 5 May give two days: 5 May with the first and third note, then 4 May with the second.
std::vector<JournalDay> groupJournalDays(const DecodedList<Note> &notes)
{
    std::vector<JournalDay> days;
    // Holds positions, not pointers, since growing the vector can move its elements.
    QHash<QDate, std::size_t> indexOfDay;
    for (const auto &note : notes) {
        // A daily note's date is a calendar day already: its fields, never shifted by a zone.
        const DateTime day = note->dailyNoteDate ? *note->dailyNoteDate : userLocalDate(note->createdAt);
        const QDate date(day.year(), day.month(), day.day());
        auto found = indexOfDay.constFind(date);
        if (found == indexOfDay.constEnd()) {
            found = indexOfDay.insert(date, days.size());
            days.push_back(JournalDay{date, {}});
        }
        days[*found].notes.push_back(note);
    }
    return days;
}

const Provider<std::vector<JournalDay>> journalDaysProvider(
    QStringLiteral("journalDaysProvider"), [](Ref &ref) { return groupJournalDays(ref.watch(journalNotesProvider)); });

const Provider<DecodedList<Habit>> activeHabitsProvider(QStringLiteral("activeHabitsProvider"), [](Ref &ref) {
    DecodedList<Habit> active;
    const auto state = ref.watch(habitsProvider);
    if (const auto *habits = state.valueOrNull())
        std::ranges::copy_if(*habits, std::back_inserter(active),
                             [](const auto &habit) { return !habit->archivedAt; });
    // Stable, so habits with equal sortOrder keep the order of the watched list.
    std::ranges::stable_sort(active, {}, [](const auto &habit) { return habit->sortOrder; });
    return active;
});

const Provider<DecodedList<PersonWithOrg>> activePeopleProvider(QStringLiteral("activePeopleProvider"),
                                                         [](Ref &) { return DecodedList<PersonWithOrg>(); });

const Provider<std::shared_ptr<OutboxQueueSource>>
    outboxQueueSourceProvider(QStringLiteral("outboxQueueSourceProvider"),
                              [](Ref &) { return std::shared_ptr<OutboxQueueSource>(); });

namespace {

class OfflineQueueSource final : public OutboxQueueSource {
public:
    explicit OfflineQueueSource(std::shared_ptr<OfflineQueueService> service) : m_service(std::move(service))
    {
    }

    // Separate from the constructor because the weak pointer needs a shared_ptr that already owns
    // the object. The listener is weak because the source owns the service: a strong one held by
    // the service's stream would keep both alive. Events after the source is gone are dropped.
    void start(const std::shared_ptr<OfflineQueueSource> &self)
    {
        m_service->queueStream().listen([weak = std::weak_ptr<OfflineQueueSource>(self)](const auto &queue) {
            if (const auto source = weak.lock(); source && !source->m_changes.isClosed())
                source->m_changes.add(queue);
        });
    }
    ~OfflineQueueSource() override { m_changes.close(); }

    // Read straight from the service, so it does not depend on a change having come through
    // changes() first.
    QueuedOperations current() const override { return m_service->queue(); }
    Stream<QueuedOperations> changes() const override { return m_changes; }

private:
    std::shared_ptr<OfflineQueueService> m_service;
    Stream<QueuedOperations> m_changes;
};

} // namespace

std::shared_ptr<OutboxQueueSource> outboxQueueSourceOf(std::shared_ptr<OfflineQueueService> service)
{
    if (!service)
        return {};
    auto source = std::make_shared<OfflineQueueSource>(std::move(service));
    source->start(source);
    return source;
}

// Seams the running window is to bind; until then their defaults do nothing.
const SeamRegistration journalNotesSeam(journalNotesProvider, "s19");
// Placed below the providers they name: objects like these in one file are initialised in order of
// definition.
const SeamRegistration showNoteRowMenuSeam(showNoteRowMenuProvider, "s19");
const SeamRegistration readNoteSeam(readNoteProvider, "s17");
const SeamRegistration swipeNoteRowSeam(swipeNoteRowProvider, "s9");
const SeamRegistration activePeopleSeam(activePeopleProvider, "s29");
const SeamRegistration outboxQueueSourceSeam(outboxQueueSourceProvider, "s4");

} // namespace quellory
