#pragma once

// The journal's live state: the daily notes the service reports as active, today's daily note, the
// daily roll-over that runs before today's note is read, and the patch that brings notes changed
// elsewhere into both without reading them again.

#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace quellory {

class NoteRepository;
class RefreshRegistry;

// The copy of one note to keep when a held copy meets an incoming one: by revision when both carry
// one, else by version; an incoming copy that only brings a newer revision keeps the held text.
Note preferNewerNote(const Note &held, const Note &incoming);

// Notes changed elsewhere, by id, and ids of notes removed.
struct JournalPatch {
    std::map<QString, Note> upserts;
    std::set<QString> removals;

    bool empty() const { return upserts.empty() && removals.empty(); }
};

// The active daily notes in the service's order; notes a patch adds go to the end. Empty while
// nobody is signed in.
class ActiveJournalEntries final : public Notifier<AsyncValue<DecodedList<Note>>> {
public:
    State build(Ref &ref) override;

    // Reads the list again; a failure is logged and the list kept. A patch that lands meanwhile makes
    // it read once more, so an older answer never buries the patch.
    QCoro::Task<> refresh();
    void applyJournalPatch(const JournalPatch &patch);
    // A saved note: ignored when the held entry is newer (by revision when both carry one, else by
    // version); otherwise the entry goes and the note is appended while it is an active daily note.
    void upsertEntry(const Note &note);
    // Raised by every patch that changed the list.
    quint64 generation() const { return m_generation; }

private:
    static QCoro::Task<> load(ActiveJournalEntries *self, AliveToken alive, std::shared_ptr<NoteRepository> repository,
                              quint64 build);
    static QCoro::Task<> refreshIn(ActiveJournalEntries *self, AliveToken alive,
                                   std::shared_ptr<NoteRepository> repository);

    std::shared_ptr<NoteRepository> m_repository;
    quint64 m_generation = 0;
    quint64 m_builds = 0;
    AliveFlag m_alive;
};
extern const NotifierProvider<ActiveJournalEntries> activeJournalEntriesProvider;

// Today's daily note (or its journal draft while the service has none); none while signed out or
// with daily notes switched off. Its build runs the day's roll-over first; a change of day rolls
// over and reads the new day's note, but never under the writer's hands: while the held note was
// edited less than a minute ago, the switch waits until a minute after the last edit.
class DailyNoteNotifier final : public Notifier<AsyncValue<std::optional<Note>>> {
public:
    State build(Ref &ref) override;

    // Reads the held day's note again (rebuilds after a failed first read); failures are logged and
    // the held note kept.
    QCoro::Task<> refresh();
    // Reads the note again when the patch removed it, brings a newer version of it, or makes another
    // note the daily note of its day; otherwise keeps the newer of the held and the patched copy.
    QCoro::Task<> applyJournalPatch(JournalPatch patch);
    void onTodayChanged(std::optional<QDate> previous, QDate next);
    // An edit made here in the held note: a pending change of day waits another minute.
    void applyLocalEdit();
    // The one-minute wait for the change of day, while the held note is of a day before today.
    void armDayTimer();
    static constexpr Duration kDaySwitchQuiet = std::chrono::seconds(60);

    // Whether the held note has that id.
    bool holds(const QString &id) const;
    // The held note becomes `note` when it has the same id or the same day.
    void replaceIfSameDay(const Note &note);
    // A save of the note made here: when it is the held note, the held note takes the saved title
    // and body, merged with the service's copy (dailyNoteAfterLocalSave). Marks a local change.
    void applyLocalSave(const QString &id, std::optional<QString> contentDelta, std::optional<Note> server,
                        std::optional<QString> title, DateTime now);
    // The time of the latest local change; a reload started before it does not publish.
    void markLocalChange(DateTime now) { m_localChangeAt = now; }
    std::optional<DateTime> lastLocalChange() const { return m_localChangeAt; }

private:
    static QCoro::Task<> load(DailyNoteNotifier *self, AliveToken alive, ProviderContainer *container, QDate today,
                              quint64 build);
    static QCoro::Task<> refreshIn(DailyNoteNotifier *self, AliveToken alive, ProviderContainer *container);
    static QCoro::Task<> refreshForNewDay(DailyNoteNotifier *self, AliveToken alive, ProviderContainer *container);
    const Note *held() const;

    quint64 m_builds = 0;
    std::optional<DateTime> m_localChangeAt;
    std::optional<TimePoint> m_lastLocalEditAt;
    Timer m_dayTimer;
    AliveFlag m_alive;
};
extern const NotifierProvider<DailyNoteNotifier> dailyNoteProvider;

// The day's roll-over in the user's zone (else the device's); when it moved notes, the notes list
// and the active entries refresh. Never fails: "[DailyNote] Rollover failed: " is logged instead.
QCoro::Task<> runDailyNoteRollover(ProviderContainer *container);

// Note id -> the changed row, or nothing for a removed note.
using JournalRowChanges = std::map<QString, std::optional<Json>>;
// The sync service's hand-over after a change-feed pass: patches the loaded journal state, or
// refreshes the "journal" group when it is not loaded or a row cannot be read.
std::vector<QCoro::Task<bool>> applyJournalSyncPatch(ProviderContainer &container, JournalRowChanges rows);

// The "journal" group: the active entries and today's note read again.
void registerJournalLists(RefreshRegistry &registry);

// Whether someone is signed in, watched by who it is: a new access token for the same user
// rebuilds nothing that watches this.
bool watchSignedIn(Ref &ref);

} // namespace quellory
