/*
 * Finds the note to write in for a given day. noteForDay() asks the repository first and turns to
 * the drafts when there is no note or the service can't be reached. draftForDay() then looks
 * through the held drafts, next through the creations still running, and only then starts a new
 * one. The draft list is replaced as a whole through setState(), and isJournalDraftProvider
 * derives its answer from that list.
 */
#include "features/notes/journal/journal_drafts.h"

#include "core/api/api_error.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/time/app_clock.h"
#include "features/notes/public/note_repository.h"
#include "core/items/organisation/organisation_data.h"
#include "platform/providers/provider_container.h"

#include <QLocale>

#include <algorithm>
#include <stdexcept>

namespace quellory {

namespace {

std::optional<QString> userIdOf(const AuthState &state)
{
    return state.user ? std::optional(state.user->id) : std::nullopt;
}

// A note without a daily date matches no day. Drafts carry local midnight of their day, so the
// date read back is the day they were made for.
bool isDraftOn(const Note &note, QDate day)
{
    return note.dailyNoteDate && note.dailyNoteDate->toQDateTime().date() == day;
}

} // namespace

// The month's name follows the default locale, but the order of month, day and year is fixed.
QString journalDraftTitle(QDate day)
{
    return QLocale().monthName(day.month(), QLocale::LongFormat) + QLatin1Char(' ')
           + QString::number(day.day()) + QStringLiteral(", ") + QString::number(day.year());
}

Note newJournalDraft(QString title, QString id, bool isDailyNote, std::optional<QDate> dailyNoteDate,
                     std::optional<QString> areaId, DateTime now)
{
    Note note;
    note.id = std::move(id);
    note.title = std::move(title);
    note.areaId = std::move(areaId);
    note.createdAt = now;
    note.updatedAt = now;
    note.isDailyNote = isDailyNote;
    if (dailyNoteDate)
        note.dailyNoteDate = DateTime::local(dailyNoteDate->year(), dailyNoteDate->month(), dailyNoteDate->day());
    note.version = 0;
    return note;
}

std::vector<Note> JournalDrafts::build(Ref &ref)
{
    // Another user starts with no drafts; creations still on their way are dropped.
    ref.watch(select(authStateProvider, userIdOf));
    m_creating.clear();
    return {};
}

std::optional<Note> JournalDrafts::draft(const QString &id) const
{
    const std::vector<Note> &drafts = state();
    const auto it = std::ranges::find(drafts, id, &Note::id);
    return it == drafts.end() ? std::nullopt : std::optional(*it);
}

// A draft with a known id is replaced where it stands, so the order of the list doesn't change
// when a draft is put again.
Note JournalDrafts::put(Note note)
{
    std::vector<Note> drafts = state();
    if (const auto it = std::ranges::find(drafts, note.id, &Note::id); it != drafts.end())
        *it = note;
    else
        drafts.push_back(note);
    setState(std::move(drafts));
    return note;
}

void JournalDrafts::remove(const QString &id)
{
    std::vector<Note> drafts = state();
    std::erase_if(drafts, [&](const Note &note) { return note.id == id; });
    setState(std::move(drafts));
}

QCoro::Task<Note> JournalDrafts::draftForDay(QDate day, QDate today)
{
    for (const Note &note : state())
        if (isDraftOn(note, day))
            co_return note;
    auto creating = m_creating.find(day);
    if (creating == m_creating.end())
        creating = m_creating.emplace(day, SharedFuture<Note>(createDraft(this, aliveToken(), day, today))).first;
    // Copied out of the map before waiting: createDraft() erases the entry when it finishes, after
    // which `creating` no longer points at anything.
    const SharedFuture<Note> shared = creating->second;
    co_return co_await SharedFuture<Note>(shared);
}

// Static, with the token passed in, because the notifier can be gone when the id arrives. `self`
// is used before the first wait and after that only once the token has been tested.
QCoro::Task<Note> JournalDrafts::createDraft(JournalDrafts *self, ProviderAliveToken alive, QDate day, QDate today)
{
    const auto repository = self->ref().read(noteRepositoryProvider);
    QString id;
    try {
        id = co_await repository->journalDayNoteId(day);
    } catch (...) {
        // Removes the failed creation so that the next request for the day tries again instead of
        // receiving the same exception.
        if (alive.isAlive())
            self->m_creating.erase(day);
        throw;
    }
    // With today March 6, a draft for March 6 or 7 is flagged as a daily note and one for March 5
    // is not.
    const bool daily = day >= today;
    // Signed out (or another user) meanwhile: the draft is nobody's to keep.
    if (!alive.isAlive())
        co_return newJournalDraft(journalDraftTitle(day), std::move(id), daily, day, std::nullopt, AppClock::now());
    // There is no wait between this erase and put(), so another caller finds either the running
    // creation or the held draft, never a gap in which it would start a second one.
    self->m_creating.erase(day);
    co_return self->put(newJournalDraft(journalDraftTitle(day), std::move(id), daily, day,
                                        self->ref().read(journalAreaIdProvider), AppClock::now()));
}

QCoro::Task<Note> noteForDay(ProviderContainer &container, QDate day, QDate today)
{
    const auto repository = container.read(noteRepositoryProvider);
    // The container may be deleted by the time the service answers (the window closed while the
    // note was read): its drafts' liveness is asked then, never the container itself.
    const ProviderAliveToken drafts = container.notifier(journalDraftsProvider).aliveToken();
    try {
        // An empty answer is not an error: it leaves the try block and goes on to the draft, as a
        // network failure does.
        if (std::optional<Note> note = co_await repository->getDailyNote(day, false))
            co_return *note;
    } catch (const ApiError &error) {
        // Offline the day is written in its draft, and saved once the service is back.
        if (!error.isNetworkFailure && !error.isCircuitOpen)
            throw;
    }
    if (!drafts.isAlive())
        throw std::runtime_error("The window closed while the day's note was read.");
    co_return co_await container.notifier(journalDraftsProvider).draftForDay(day, today);
}

const NotifierProvider<JournalDrafts> journalDraftsProvider(QStringLiteral("journalDraftsProvider"), KeepAlive::yes);

// Selecting down to a bool means that changes to a draft's text, or to other drafts, leave the
// answer the same; it turns when this id is added or removed.
const ProviderFamily<bool, QString>
    isJournalDraftProvider(QStringLiteral("isJournalDraftProvider"), [](Ref &ref, const QString &id) {
        return ref.watch(select(journalDraftsProvider, [id](const std::vector<Note> &drafts) {
            return std::ranges::find(drafts, id, &Note::id) != drafts.end();
        }));
    });

} // namespace quellory
