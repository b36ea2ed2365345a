/*
 * Keeps two provider-held states, a list of daily notes and one current daily note, in step with
 * reads, local edits and patches. Each build starts a detached load that publishes only if no
 * later build has begun, and the coroutines test their alive token after a wait before they touch
 * the notifier again. Changes from sync enter through applyJournalSyncPatch, which sorts rows into
 * one patch for both notifiers or falls back to a group refresh. Revision and version comparisons
 * decide which copy of a note survives, with ties going to the held copy. The roll-over runs ahead
 * of publishing a day's note, both on first load and when the day changes.
 */
#include "features/notes/journal/journal_state.h"

#include "features/notes/public/note_mutations.h"

#include "features/notes/journal/journal_drafts.h"
#include "features/notes/public/note_repository.h"

#include "core/model/record_json.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/collections/refresh_groups.h"
#include "core/time/calendar_dates.h"
#include "core/time/device_timezone_provider.h"
#include "features/preferences/public/bool_preference.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"

namespace quellory {

namespace {

DecodedList<Note> sharedNotes(std::vector<Note> notes)
{
    // The notes are moved into shared immutable objects, so later copies of the list copy pointers
    // and not note texts.
    DecodedList<Note> shared;
    shared.reserve(notes.size());
    for (Note &note : notes)
        shared.push_back(std::make_shared<const Note>(std::move(note)));
    return shared;
}

QDate calendarDayOf(const DateTime &day)
{
    return QDate(day.year(), day.month(), day.day());
}

bool sameDailyDate(const Note &a, const Note &b)
{
    // Two notes without a date do not count as the same day; with dates, the formatted day keys
    // are compared, so the time of day plays no part.
    return a.dailyNoteDate && b.dailyNoteDate && formatDateKey(*a.dailyNoteDate) == formatDateKey(*b.dailyNoteDate);
}

// Whether the incoming copy replaces the held one in the journal: by revision when both have one,
// else by version; an incoming copy with a revision always wins over a held one without.
bool isNewerEntry(const Note &held, const Note &incoming)
{
    // Equal revisions keep the held copy: held 7 against incoming 7 is not newer, even if the
    // incoming version is higher.
    if (held.revision && incoming.revision)
        return *incoming.revision > *held.revision;
    if (!incoming.revision)
        return incoming.version > held.version;
    return true;
}

template <typename P> bool hasLoadedValue(ProviderContainer &container, const P &provider)
{
    // The existence test comes first, so a provider that has not been built counts as not loaded
    // and is not read.
    return container.exists(provider) && container.read(provider).hasValue();
}

QCoro::Task<> nothingLeft()
{
    // A task that is already finished, for methods that are not coroutines themselves but must
    // return something to await.
    co_return;
}

QCoro::Task<bool> patchedDailyNote(ProviderContainer *container, JournalPatch patch)
{
    // The patch is a by-value parameter, so it lives in the coroutine frame for as long as the
    // notifier works on it.
    if (!container->isDisposed() && container->exists(dailyNoteProvider))
        co_await container->notifier(dailyNoteProvider).applyJournalPatch(std::move(patch));
    co_return true;
}

QCoro::Task<bool> refreshJournal(ProviderContainer *container)
{
    if (!container->isDisposed() && container->exists(activeJournalEntriesProvider))
        co_await container->notifier(activeJournalEntriesProvider).refresh();
    // Disposal is tested a second time because the container may have gone away while the entries
    // were being read.
    if (!container->isDisposed() && container->exists(dailyNoteProvider))
        co_await container->notifier(dailyNoteProvider).refresh();
    co_return true;
}

} // namespace

Note preferNewerNote(const Note &held, const Note &incoming)
{
    // Equal revisions keep the held note whole, whatever the versions say.
    if (held.revision && incoming.revision && *held.revision >= *incoming.revision)
        return held;
    if (!incoming.revision)
        return held.version >= incoming.version ? held : incoming;
    // Reached only when the incoming copy has a revision that is newer, or the held copy has none.
    // A higher version then means newer text, so the incoming copy is taken whole.
    if (incoming.version > held.version)
        return incoming;
    // The incoming copy has the newer revision but no newer text. Held version 5, revision 10
    // against incoming version 5, revision 12 gives revision 12 and the other incoming fields,
    // with the held title, body and version 5.
    Note kept = incoming;
    kept.title = held.title;
    kept.content = held.content;
    kept.contentDelta = held.contentDelta;
    kept.version = held.version;
    return kept;
}

bool watchSignedIn(Ref &ref)
{
    return ref.watch(select(authStateProvider, signedInUserId)).has_value();
}

// ---- the active entries ----

ActiveJournalEntries::State ActiveJournalEntries::build(Ref &ref)
{
    // The number identifies this build; a load begun by an earlier build sees a different m_builds
    // when it finishes and drops its answer.
    const quint64 build = ++m_builds;
    // Cleared before the sign-in test, so that refresh() finds no repository while signed out and
    // does nothing.
    m_repository.reset();
    if (!watchSignedIn(ref))
        return State::data({});
    m_repository = ref.watch(noteRepositoryProvider);
    detach(load(this, m_alive.token(), m_repository, build), QStringLiteral("ActiveJournalEntries"));
    return State::loading();
}

QCoro::Task<> ActiveJournalEntries::load(ActiveJournalEntries *self, AliveToken alive,
                                         std::shared_ptr<NoteRepository> repository, quint64 build)
{
    State state;
    try {
        state = State::data(sharedNotes(co_await repository->getActiveDailyNotes()));
    } catch (...) {
        state = State::fromError(std::current_exception());
    }
    // The token is tested first because self may no longer exist after the await; the other tests
    // read through it.
    if (alive && self->mounted() && self->m_builds == build)
        self->setState(std::move(state));
}

QCoro::Task<> ActiveJournalEntries::refresh()
{
    if (!m_repository)
        return nothingLeft();
    return refreshIn(this, m_alive.token(), m_repository);
}

QCoro::Task<> ActiveJournalEntries::refreshIn(ActiveJournalEntries *self, AliveToken alive,
                                              std::shared_ptr<NoteRepository> repository)
{
    for (;;) {
        // Taken before the read starts. If a patch raises the counter from 4 to 5 during the read,
        // the comparison after publishing fails and the loop reads again; with no change in
        // between it ends after one pass.
        const quint64 generation = self->m_generation;
        std::vector<Note> notes;
        try {
            notes = co_await repository->getActiveDailyNotes();
        } catch (...) {
            logLine(QStringLiteral("[ActiveJournalEntries] Refresh failed: ") +
                    exceptionMessage(std::current_exception()));
            co_return;
        }
        // A rebuild while the read was under way may have cleared or replaced the repository; the
        // answer then belongs to an earlier session and is dropped.
        if (!alive || !self->mounted() || self->m_repository != repository)
            co_return;
        self->setState(State::data(sharedNotes(std::move(notes))));
        if (self->m_generation == generation)
            co_return;
    }
}

void ActiveJournalEntries::applyJournalPatch(const JournalPatch &patch)
{
    const DecodedList<Note> *held = state().valueOrNull();
    if (!held)
        return;
    // The patch works on a copy of the list, and the state is replaced in one step at the end, so
    // nobody watching sees a half-applied patch.
    DecodedList<Note> entries = *held;
    bool changed = false;
    const auto positionOf = [&entries](const QString &id) {
        return std::ranges::find_if(entries, [&id](const auto &entry) { return entry->id == id; });
    };
    // Removals go before upserts, so an id present in both ends up as the upserted note at the end
    // of the list, provided it is an active daily note.
    for (const QString &id : patch.removals) {
        if (const auto found = positionOf(id); found != entries.end()) {
            entries.erase(found);
            changed = true;
        }
    }
    for (const auto &[id, note] : patch.upserts) {
        const auto found = positionOf(id);
        // Staleness is checked before the archive test below; otherwise an old archived copy could
        // throw out a newer active entry.
        if (found != entries.end() && !isNewerEntry(**found, note))
            continue;
        // A note that stopped being a daily note or was archived leaves the list. If it was not
        // listed, nothing changes and the generation stays as it is.
        if (!note.isDailyNote || note.archivedAt) {
            if (found != entries.end()) {
                entries.erase(found);
                changed = true;
            }
            continue;
        }
        auto shared = std::make_shared<const Note>(note);
        // A known note is replaced in place and keeps its position.
        if (found != entries.end())
            *found = std::move(shared);
        else
            entries.push_back(std::move(shared));
        changed = true;
    }
    if (!changed)
        return;
    // Raised before the state is set, so whatever reacts to the new list already sees the new
    // generation, and a refresh in flight knows that its answer may lack this patch.
    ++m_generation;
    setState(State::data(std::move(entries)));
}

const NotifierProvider<ActiveJournalEntries> activeJournalEntriesProvider(QStringLiteral("activeJournalEntriesProvider"));
void ActiveJournalEntries::upsertEntry(const Note &note)
{
    const auto *loaded = state().valueOrNull();
    if (!loaded)
        return;
    DecodedList<Note> list = *loaded;
    for (const auto &entry : list) {
        if (!entry || entry->id != note.id)
            continue;
        // With revisions on both sides the higher one decides. A note without a revision is
        // compared by version, where 3 against 3 keeps the entry. A note with a revision replaces
        // an entry that has none.
        const bool heldNewer = entry->revision && note.revision
                                   ? *entry->revision >= *note.revision
                                   : !note.revision && entry->version >= note.version;
        if (heldNewer)
            return;
    }
    // Unlike a patch, this takes the old entry out and appends the note, so a saved note moves to
    // the end of the list.
    std::erase_if(list, [&](const auto &entry) { return entry && entry->id == note.id; });
    if (note.isDailyNote && !note.archivedAt)
        list.push_back(std::make_shared<const Note>(note));
    ++m_generation;
    setState(State::data(std::move(list)));
}

// ---- today's daily note ----

DailyNoteNotifier::State DailyNoteNotifier::build(Ref &ref)
{
    const quint64 build = ++m_builds;
    // The timer and the edit time belong to the note held before this build; left in place, they
    // could delay or trigger a day switch for the new one.
    m_dayTimer.cancel();
    m_lastLocalEditAt.reset();
    if (!watchSignedIn(ref) || !ref.watch(dailyNoteEnabledProvider))
        return State::data(std::nullopt);
    // The day is listened to and, below, read rather than watched, so a new day reaches
    // onTodayChanged instead of forcing a rebuild that would replace the note while it is being
    // edited.
    ref.listen(todayAnchorProvider, [this](const std::optional<QDate> &previous, const QDate &next) {
        onTodayChanged(previous, next);
    });
    detach(load(this, m_alive.token(), &ref.container(), ref.read(todayAnchorProvider), build),
           QStringLiteral("DailyNoteNotifier"));
    return State::loading();
}

QCoro::Task<> DailyNoteNotifier::load(DailyNoteNotifier *self, AliveToken alive, ProviderContainer *container,
                                      QDate today, quint64 build)
{
    // Out of the build first: an answer at hand (a stored copy, a refusal while offline) must not
    // set the state while the provider is still building.
    co_await container->scheduler().yield();
    if (!alive || !self->mounted() || self->m_builds != build)
        co_return;
    // The roll-over and the read run side by side; the note is shown once both are done, so that
    // what the roll-over moved is in the list the note joins.
    QCoro::Task<> rollover = runDailyNoteRollover(container);
    State state;
    try {
        state = State::data(co_await noteForDay(*container, today, today));
    } catch (...) {
        // The error is stored and not handled here, because the roll-over still has to be awaited
        // and co_await is not allowed inside a catch handler.
        state = State::fromError(std::current_exception());
    }
    co_await std::move(rollover);
    if (alive && self->mounted() && self->m_builds == build)
        self->setState(std::move(state));
}

const Note *DailyNoteNotifier::held() const
{
    // Two levels can be empty: the state may have no value yet, or its value may be "no note".
    // Both give null. The pointer leads into the current state, so don't use it after a setState
    // or across an await.
    const auto *value = state().valueOrNull();
    return value && *value ? &**value : nullptr;
}

bool DailyNoteNotifier::holds(const QString &id) const
{
    const Note *note = held();
    return note && note->id == id;
}

void DailyNoteNotifier::replaceIfSameDay(const Note &note)
{
    const Note *current = held();
    if (!current)
        return;
    // Matching by day requires the new note to have a date; otherwise two undated notes with
    // different ids would count as the same day.
    if (current->id == note.id || (note.dailyNoteDate && current->dailyNoteDate == note.dailyNoteDate))
        setState(State::data(note));
}

void DailyNoteNotifier::applyLocalSave(const QString &id, std::optional<QString> contentDelta,
                                       std::optional<Note> server, std::optional<QString> title, DateTime now)
{
    if (const Note *current = held(); current && current->id == id)
        setState(State::data(dailyNoteAfterLocalSave(*current, contentDelta, server, title, now)));
    // The change is marked even when the saved note is not the held one.
    markLocalChange(now);
}

QCoro::Task<> DailyNoteNotifier::refresh()
{
    return refreshIn(this, m_alive.token(), &ref().container());
}

QCoro::Task<> DailyNoteNotifier::refreshIn(DailyNoteNotifier *self, AliveToken alive, ProviderContainer *container)
{
    const Note *held = self->held();
    if (!held) {
        // With no note held, only a failed state is rebuilt; a loading state or a loaded "no note"
        // is left alone.
        if (self->state().hasError())
            container->invalidate(dailyNoteProvider);
        co_return;
    }
    // A copy, since the held pointer may dangle once the state is replaced during the await.
    const Note before = *held;
    // The held note's own day is read, which can be yesterday while a day switch is still waiting.
    // Today is used only for a note without a date.
    const QDate day = before.dailyNoteDate ? calendarDayOf(*before.dailyNoteDate) : container->read(todayAnchorProvider);
    try {
        std::optional<Note> fetched = co_await container->read(noteRepositoryProvider)->getDailyNote(day, false);
        if (!fetched || !alive || !self->mounted())
            co_return;
        const Note *now = self->held();
        // If the notifier moved to another day's note during the read, the answer is for the wrong
        // day and is dropped.
        if (!now || now->dailyNoteDate != before.dailyNoteDate)
            co_return;
        // Only copies of the same note are merged; a fetched note with another id takes the held
        // one's place outright.
        if (fetched->id == now->id)
            fetched = preferNewerNote(*now, *fetched);
        self->setState(State::data(std::move(fetched)));
    } catch (...) {
        logLine(QStringLiteral("[DailyNoteNotifier] Refresh failed: ") + exceptionMessage(std::current_exception()));
    }
}

void DailyNoteNotifier::onTodayChanged(std::optional<QDate> previous, QDate next)
{
    // Without a previous day there is no change to act on, as the build already loads the current
    // day.
    if (!previous || *previous == next)
        return;
    // For an edit at 23:59:30 and a new day at 00:00:00, 30 seconds is under the 60-second limit,
    // so the switch is put on the timer instead of run at once.
    if (m_lastLocalEditAt && ref().scheduler().now() - *m_lastLocalEditAt < kDaySwitchQuiet)
        return armDayTimer();
    detach(refreshForNewDay(this, m_alive.token(), &ref().container()), QStringLiteral("DailyNoteNotifier"));
}

void DailyNoteNotifier::applyLocalEdit()
{
    m_lastLocalEditAt = ref().scheduler().now();
    armDayTimer();
}

void DailyNoteNotifier::armDayTimer()
{
    // Cancelling first leaves at most one wait pending, so repeated edits keep pushing the switch
    // back.
    m_dayTimer.cancel();
    const Note *note = held();
    // A note of today or later needs no switch, so editing it only records the time; the wait
    // starts if the day then changes.
    if (!note || !note->dailyNoteDate ||
        calendarDayOf(*note->dailyNoteDate) >= ref().read(todayAnchorProvider))
        return;
    m_dayTimer = ref().scheduler().singleShot(kDaySwitchQuiet, [this, alive = m_alive.token()] {
        if (alive && mounted())
            detach(refreshForNewDay(this, alive, &ref().container()), QStringLiteral("DailyNoteNotifier"));
    });
}

QCoro::Task<> DailyNoteNotifier::refreshForNewDay(DailyNoteNotifier *self, AliveToken alive,
                                                  ProviderContainer *container)
{
    const QDate today = container->read(todayAnchorProvider);
    // The build number and edit time are noted before the first await and compared before
    // publishing, so neither a rebuild nor an edit made during the reads is overwritten by this
    // answer.
    const quint64 build = self->m_builds;
    const std::optional<TimePoint> editedAt = self->m_lastLocalEditAt;
    co_await runDailyNoteRollover(container);
    if (!alive || !self->mounted())
        co_return;
    State state;
    try {
        state = State::data(co_await noteForDay(*container, today, today));
    } catch (...) {
        state = State::fromError(std::current_exception());
    }
    // An edit made meanwhile re-armed the wait; its timer reads the day again.
    if (alive && self->mounted() && self->m_builds == build && self->m_lastLocalEditAt == editedAt)
        self->setState(std::move(state));
}

QCoro::Task<> DailyNoteNotifier::applyJournalPatch(JournalPatch patch)
{
    const Note *held = this->held();
    if (!held)
        return nothingLeft();
    const auto own = patch.upserts.find(held->id);
    // A higher version means the text changed elsewhere, so the note is read again rather than
    // taken from the patch.
    bool reread = patch.removals.contains(held->id) || (own != patch.upserts.end() && own->second.version > held->version);
    // Another note dated to the held note's day may now be that day's daily note; the patch alone
    // does not settle it, so the note is read again.
    for (const auto &[id, note] : patch.upserts)
        reread = reread || (id != held->id && note.isDailyNote && sameDailyDate(note, *held));
    if (reread)
        return refresh();
    // Here the patched version is not above the held one, so at most a newer revision is merged in
    // and the held text stays.
    if (own != patch.upserts.end())
        setState(State::data(preferNewerNote(*held, own->second)));
    return nothingLeft();
}

const NotifierProvider<DailyNoteNotifier> dailyNoteProvider(QStringLiteral("dailyNoteProvider"));

// ---- the roll-over and the sync patch ----

QCoro::Task<> runDailyNoteRollover(ProviderContainer *container)
{
    // The whole body is guarded because callers await this outside their own try blocks; an
    // exception escaping here would end their load before it publishes anything.
    try {
        const AuthState auth = container->read(authStateProvider);
        // Signed out, or signed in without a zone, both leave this empty, and the device's zone is
        // used.
        const QString userZone = auth.isSignedIn() ? auth.user->timezone : QString();
        const QString zone = userZone.isEmpty() ? container->read(deviceTimezoneProvider) : userZone;
        const std::shared_ptr<NoteRepository> repository = container->read(noteRepositoryProvider);
        const std::vector<Note> moved = co_await repository->rolloverForZone(zone);
        // When no note moved, the lists are still right and no refresh is started. Disposal is
        // tested because the container is used again after the await.
        if (moved.empty() || container->isDisposed())
            co_return;
        if (container->exists(notesProvider))
            detach(container->notifier(notesProvider).silentRefresh(), QStringLiteral("DailyNoteRollover"));
        if (container->exists(activeJournalEntriesProvider))
            detach(container->notifier(activeJournalEntriesProvider).refresh(), QStringLiteral("DailyNoteRollover"));
    } catch (...) {
        logLine(QStringLiteral("[DailyNote] Rollover failed: ") + exceptionMessage(std::current_exception()));
    }
}

std::vector<QCoro::Task<bool>> applyJournalSyncPatch(ProviderContainer &container, JournalRowChanges rows)
{
    std::vector<QCoro::Task<bool>> steps;
    if (rows.empty())
        return steps;
    // Both states must be loaded, since a patch can only change values that are there; if either
    // is missing, the group is refreshed instead.
    if (!hasLoadedValue(container, activeJournalEntriesProvider) || !hasLoadedValue(container, dailyNoteProvider))
        return refreshGroups(container, {InvalidationGroup::journal});
    // The ids now on display. Rows for other notes matter only if they are daily notes, which
    // keeps ordinary note changes out of the journal.
    std::set<QString> known;
    const auto entries = container.read(activeJournalEntriesProvider);
    for (const auto &entry : entries.value())
        known.insert(entry->id);
    const auto daily = container.read(dailyNoteProvider);
    if (const std::optional<Note> &held = daily.value())
        known.insert(held->id);

    JournalPatch patch;
    for (const auto &[id, row] : rows) {
        if (!row) {
            if (known.contains(id))
                patch.removals.insert(id);
            continue;
        }
        // The object test comes first because value() throws on other JSON types. A known note
        // that is no longer daily still passes the next test by its id, which is how it gets
        // removed from the entries.
        const bool daily = row->is_object() && row->value("is_daily_note", Json()) == Json(true);
        if (!daily && !known.contains(id))
            continue;
        try {
            patch.upserts.insert_or_assign(id, fromJson<Note>(*row));
        } catch (...) {
            logLine(QStringLiteral("[Sync] Unreadable note row, reading the journal again: ") +
                    exceptionMessage(std::current_exception()));
            // One unreadable row gives up the whole patch. Nothing has been applied at this point,
            // so the refresh does not start from a half-patched state.
            return refreshGroups(container, {InvalidationGroup::journal});
        }
    }
    if (patch.empty())
        return steps;
    // The entries take the patch by reference and at once; it is moved into the daily note's step
    // only afterwards, so these two lines must keep their order. The daily note may need a read,
    // hence a task for the caller to await.
    container.notifier(activeJournalEntriesProvider).applyJournalPatch(patch);
    steps.push_back(patchedDailyNote(&container, std::move(patch)));
    return steps;
}

void registerJournalLists(RefreshRegistry &registry)
{
    registry.addGroupRefresher(InvalidationGroup::journal, [](ProviderContainer &container, RequestContext) {
        return refreshJournal(&container);
    });
    registry.addFailureProbe(InvalidationGroup::journal, retryableFailureOf(dailyNoteProvider));
    registry.addFailureProbe(InvalidationGroup::journal, retryableFailureOf(activeJournalEntriesProvider));
}

} // namespace quellory
