/*
 * Builds the rows of the journal and meeting notes screens and carries out their commands. A
 * provider change calls rebuild(), which takes the notes from the subclass's shownNotes(), turns
 * them into rows with rowsOf(), gives the selection the new id order and emits changed(). Both
 * hooks are virtual, so each subclass makes the first rebuild in its own constructor. Navigation
 * and dialogs go through the window's callbacks, which may be unset, and the journal's coroutines
 * check after each wait that the screen still exists.
 */
#include "features/notes/list/note_list_screens.h"

#include "features/notes/public/note_bulk_actions.h"
#include "features/notes/journal/journal_drafts.h"
#include "features/notes/public/note_row_menu.h"
#include "features/notes/list/notes_filter.h"
#include "features/notes/public/notes_screen_model.h"

#include "core/store/collections/collection_providers.h"
#include "core/store/collections/refresh_groups.h"
#include "core/time/calendar_dates.h"
#include "core/time/date_time.h"
#include "core/types/count_format.h"
#include "features/organisation/public/destination_lookups.h"
#include "core/items/organisation/organisation_data.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/multi_select.h"
#include "features/tasks/public/detail_seams.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/provider_container.h"

#include <QLocale>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace quellory {

namespace {

// Rows enter one after another, 25 ms apart, and never wait more than ten steps.
int entranceDelay(int position)
{
    // Position 4 waits 100 ms; position 10 and all later ones wait 250 ms.
    return 25 * std::clamp(position, 0, 10);
}

QString noteRoute(const QString &noteId)
{
    return QStringLiteral("/notes/") + QString::fromUtf8(QUrl::toPercentEncoding(noteId));
}

QDate journalDateOf(const Note &note)
{
    // A daily note is filed under the day it stands for, not the day it was written: one made on 5
    // March for 3 March appears under 3 March. Other entries go by their creation day.
    const DateTime day = note.dailyNoteDate ? *note.dailyNoteDate : userLocalDate(note.createdAt);
    return QDate(day.year(), day.month(), day.day());
}

// A row of the list: a month or day header, or a note. Each carries the keys of both, so the view
// binds whichever part it shows.
QVariantMap listRow(const QString &kind, QVariantMap note, const QString &text = QString(), bool first = false,
                    int position = 0, bool compact = false)
{
    note.insert(QStringLiteral("kind"), kind);
    note.insert(QStringLiteral("text"), text);
    note.insert(QStringLiteral("first"), first);
    note.insert(QStringLiteral("delay"), entranceDelay(position));
    note.insert(QStringLiteral("compact"), compact);
    return note;
}

QVariantMap headerRow(const QString &kind, const QString &text, bool first = false)
{
    // An empty note supplies the keys that a note row has, so the view finds them on headers too.
    // The id is then replaced by one built from kind and text, such as "month:MARCH 2026".
    QVariantMap blank = noteRowData(Note(), QString());
    blank.insert(QStringLiteral("id"), kind + u':' + text);
    return listRow(kind, std::move(blank), text, first);
}

QVariantMap entryRow(const Note &note, int position, bool compact, const QString &caption = QString())
{
    return listRow(QStringLiteral("entry"), noteRowData(note, caption), QString(), false, position, compact);
}

} // namespace

const Provider<NoteListSelection> meetingNotesProvider(QStringLiteral("meetingNotesProvider"), [](Ref &ref) {
    DecodedList<Note> meeting;
    // Null entries are dropped here, which lets the sort below dereference without a check.
    std::ranges::copy_if(ref.watch(activeNotesProvider), std::back_inserter(meeting),
                         [](const auto &note) { return note && note->isMeetingNote; });
    // The swapped arguments put the newest first; notes created at the same moment keep their
    // order from the active notes.
    std::ranges::stable_sort(meeting, [](const auto &a, const auto &b) { return b->createdAt.isBefore(a->createdAt); });
    return NoteListSelection{std::move(meeting)};
});

QString journalMonthLabel(QDate day)
{
    // The locale is fixed, so the month's name is English whatever the system language.
    return (QLocale(QLocale::English).monthName(day.month()) + u' ' + QString::number(day.year())).toUpper();
}

QString journalDayLabel(QDate day, QDate today)
{
    // The offset is negative for past days. With today at 2 January 2026, 1 January is -1 and
    // reads "Yesterday", while 31 December is -2 and reads "Wednesday, Dec 31, 2025". A coming day
    // also takes the long form.
    const qint64 offset = today.daysTo(day);
    if (offset == 0)
        return QStringLiteral("Today");
    if (offset == -1)
        return QStringLiteral("Yesterday");
    const QLocale english(QLocale::English);
    QString label = english.toString(day, QStringLiteral("dddd, MMM d"));
    if (day.year() != today.year())
        label += QStringLiteral(", ") + QString::number(day.year());
    return label;
}

QString journalEntryCountText(qsizetype count)
{
    if (count == 0)
        return QStringLiteral("No entries yet");
    if (count == 1)
        return QStringLiteral("1 entry");
    return QString::number(count) + QStringLiteral(" entries");
}

// ---- shared ----

NotesLoadState readNotesLoadState(ProviderContainer &container)
{
    const auto state = container.read(notesProvider);
    // An error counts as failed only when there is no value: after a failed reload the notes
    // already held stay on screen as "loaded".
    if (!state.hasValue() && state.hasError())
        return {QStringLiteral("failed"), state.errorMessage()};
    return {state.hasValue() ? QStringLiteral("loaded") : QStringLiteral("loading"), QString()};
}

NoteListScreenBase::NoteListScreenBase(ProviderContainer &container, NoteListScreenSeams seams, QString scope,
                                       QObject *parent)
    : QObject(parent), m_container(container), m_seams(std::move(seams)),
      m_selection(new MultiSelectScaffold(container, scope, false, this))
{
    m_selection->setNoteActions(noteBulkActionConfigs(&container, m_selection->viewKey()));
    // No rebuild() here: shownNotes() and rowsOf() are still pure virtual while the base is being
    // constructed.
    watch(holdSubscription(m_container.listen(notesProvider, [this](const auto &, const auto &) { rebuild(); })));
}

NoteListScreenBase::~NoteListScreenBase()
{
    *m_open = false;
}

void NoteListScreenBase::deleteNote(const QString &noteId)
{
    // In selection mode a row's own delete does nothing.
    if (m_selection->selecting())
        return;
    // The id is looked up among the notes of the last rebuild; one no longer shown is ignored.
    const auto found = std::ranges::find_if(m_notes, [&](const auto &note) { return note->id == noteId; });
    if (found != m_notes.end())
        detach(deleteNoteWithUndo(&m_container, **found), QStringLiteral("NoteList.delete"));
}

void NoteListScreenBase::rebuild()
{
    const NotesLoadState load = readNotesLoadState(m_container);
    m_loadState = load.state;
    m_failureText = load.failureText;
    // shownNotes() also sets the subclass's count text, so it must run before changed() tells the
    // view to read it.
    m_notes = shownNotes();
    m_rows = rowsOf(m_notes);
    QStringList ids;
    for (const auto &note : m_notes)
        ids.push_back(note->id);
    // The selection gets note ids alone, without the header rows, in the order shown.
    m_selection->setOrderedNoteIds(std::move(ids));
    emit changed();
}

void NoteListScreenBase::openNote(const QString &noteId)
{
    if (m_seams.push)
        m_seams.push(noteRoute(noteId));
}

void NoteListScreenBase::openTitleMention(const QString &noteId, int index)
{
    const auto found = std::ranges::find_if(m_notes, [&](const auto &note) { return note->id == noteId; });
    if (found == m_notes.end() || !m_seams.push)
        return;
    // An empty route means the mention leads nowhere, and nothing opens.
    if (const QString route = mentionRouteInTitle((*found)->title, index); !route.isEmpty())
        m_seams.push(route);
}

bool NoteListScreenBase::hasNoteMenu() const
{
    // The provider holds a function that may be empty; without one the rows have no menu to offer.
    return bool(m_container.read(showNoteRowMenuProvider));
}

void NoteListScreenBase::openNoteMenu(const QString &noteId, const QRectF &anchor)
{
    if (const ShowNoteRowMenu show = m_container.read(showNoteRowMenuProvider))
        show(noteId, anchor, m_selection->noteSelectionStarter(noteId));
}

void NoteListScreenBase::retry()
{
    m_container.invalidate(notesProvider);
}

void NoteListScreenBase::refresh()
{
    // Passing the screen as owner keeps the callback, which captures it, from running once the
    // screen is gone.
    detach(refreshAllThen(m_container.read(globalRefreshProvider), this, [this] { emit refreshFinished(); }),
           QStringLiteral("NoteListScreen.refresh"));
}

QCoro::Task<> refreshAllThen(GlobalRefresh refreshAll, QPointer<QObject> owner,
                             std::function<void()> finished)
{
    // The indicator stops whether or not the refresh went through; its failure is the refresh's to report.
    std::exception_ptr failure;
    // The exception is stored and not passed straight on, so that `finished` runs first. With no
    // refresh function, `finished` follows at once.
    try {
        if (refreshAll)
            co_await refreshAll();
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked after the wait, during which the owner may have been destroyed.
    if (owner && finished)
        finished();
    if (failure)
        std::rethrow_exception(failure);
}

// ---- the journal ----

JournalScreenModel::JournalScreenModel(ProviderContainer &container, NoteListScreenSeams seams, QObject *parent)
    : NoteListScreenBase(container, std::move(seams), QStringLiteral("journal"), parent)
{
    // The anchor for today is watched as well, because the "Today" and "Yesterday" headers go
    // stale when the day changes.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    watch(holdSubscription(m_container.listen(journalEntriesProvider, changedAny)));
    watch(holdSubscription(m_container.listen(journalAreaPendingProvider, changedAny)));
    watch(holdSubscription(m_container.listen(todayAnchorProvider, changedAny)));
    // Safe to reach the virtual hooks from here on, as this class's overrides are now in place.
    rebuild();
}

bool JournalScreenModel::areaPending() const
{
    return m_container.read(journalAreaPendingProvider);
}

QDate JournalScreenModel::today() const
{
    return m_container.read(todayAnchorProvider);
}

DecodedList<Note> JournalScreenModel::shownNotes()
{
    // The count is of entries, taken before rowsOf() adds the month and day headers.
    DecodedList<Note> notes = m_container.read(journalEntriesProvider);
    m_countText = journalEntryCountText(qsizetype(notes.size()));
    return notes;
}

// Puts a header wherever the day changes from one note to the next, so notes of one day must
// arrive side by side. Entries of 2 April, 31 March and 31 March give: month April, day, entry,
// month March, day, entry, entry. Headers carry no delay; `position` counts entries alone.
QVariantList JournalScreenModel::rowsOf(const DecodedList<Note> &notes)
{
    QVariantList rows;
    const QDate now = today();
    std::optional<QDate> previousDay;
    int position = 0;
    for (const auto &note : notes) {
        const QDate day = journalDateOf(*note);
        if (day != previousDay) {
            // The year is compared too, so March 2025 straight after March 2026 still gets its own
            // month header.
            if (!previousDay || previousDay->year() != day.year() || previousDay->month() != day.month())
                rows.push_back(headerRow(QStringLiteral("month"), journalMonthLabel(day), !previousDay));
            rows.push_back(headerRow(QStringLiteral("day"), journalDayLabel(day, now)));
            previousDay = day;
        }
        rows.push_back(entryRow(*note, position++, note->dailyNoteDate.has_value()));
    }
    return rows;
}

void JournalScreenModel::openById(const QString &noteId)
{
    // The fallback names the base class on purpose: a plain openNote() would dispatch to this
    // class's override, which calls openById() again without end.
    if (m_seams.detailPanelAvailable && m_seams.detailPanelAvailable() && m_seams.openInDetailPanel)
        m_seams.openInDetailPanel(noteId);
    else
        NoteListScreenBase::openNote(noteId);
}

void JournalScreenModel::openNote(const QString &noteId)
{
    const DecodedList<Note> notes = m_container.read(journalEntriesProvider);
    const auto found = std::ranges::find_if(notes, [&](const auto &note) { return note->id == noteId; });
    const bool wide = m_seams.detailPanelAvailable && m_seams.detailPanelAvailable();
    // Only today's daily note gets the today panel. A daily note of another day, an ordinary entry
    // or an id not found goes on to openById().
    const bool todaysDaily = found != notes.end() && (*found)->dailyNoteDate &&
                             journalDateOf(**found) == today();
    if (wide && todaysDaily && m_seams.openTodayInPanel) {
        m_seams.openTodayInPanel();
        return;
    }
    openById(noteId);
}

void JournalScreenModel::newEntry()
{
    const std::optional<QString> areaId = m_container.read(journalAreaIdProvider);
    const DateTime now = DateTime::now(m_container.scheduler().clock());
    Note draft = newJournalDraft(QString(), QUuid::createUuid().toString(QUuid::WithoutBraces), false, std::nullopt,
                                 areaId, now);
    // The draft is stored before its id is opened, so that whatever opens can already find it.
    // With no journal area the draft simply has none.
    m_container.notifier(journalDraftsProvider).put(draft);
    openById(draft.id);
}

void JournalScreenModel::jumpToDate()
{
    if (!m_busy && m_seams.pickDate)
        detach(runJump(this), QStringLiteral("JournalScreen.jumpToDate"));
}

void JournalScreenModel::writeToday()
{
    openDailyNoteFor(today());
}

QCoro::Task<> JournalScreenModel::runJump(QPointer<JournalScreenModel> self)
{
    const QDate now = self->today();
    const std::optional<QDate> chosen = co_await self->m_seams.pickDate(DateDialogRange{now, QDate(2000, 1, 1), now});
    // The screen may have closed while the dialog was up, and a dismissed dialog gives no date.
    if (!self || !chosen)
        co_return;
    self->openDailyNoteFor(*chosen);
}

void JournalScreenModel::openDailyNoteFor(QDate day)
{
    // Needed besides the check in jumpToDate(): writeToday() has none, and a lookup may have begun
    // while the date dialog was open.
    if (m_busy)
        return;
    const bool wide = m_seams.detailPanelAvailable && m_seams.detailPanelAvailable();
    // Today's note in the panel is left to the window, so the busy flag is not raised on this
    // path.
    if (day == today() && wide && m_seams.openTodayInPanel) {
        m_seams.openTodayInPanel();
        return;
    }
    if (!m_seams.openDailyNote)
        return;
    // Set before the coroutine starts, because it runs at once up to its first real wait and may
    // even finish there; set afterwards, the flag would stay on.
    m_busy = true;
    emit changed();
    detach(runDailyNote(this, day), QStringLiteral("JournalScreen.openDailyNote"));
}

QCoro::Task<> JournalScreenModel::runDailyNote(QPointer<JournalScreenModel> self, QDate day)
{
    // The window opens the note and shows a failure itself; the screen only holds its busy flag.
    co_await self->m_seams.openDailyNote(day);
    // The screen can be destroyed during the lookup, and then there is no flag left to clear.
    if (!self)
        co_return;
    self->m_busy = false;
    emit self->changed();
}

// ---- meeting notes ----

MeetingNotesScreenModel::MeetingNotesScreenModel(ProviderContainer &container, NoteListScreenSeams seams,
                                                 QObject *parent)
    : NoteListScreenBase(container, std::move(seams), QStringLiteral("meeting_notes"), parent)
{
    watch(holdSubscription(
        m_container.listen(meetingNotesProvider, [this](const auto &, const auto &) { rebuild(); })));
    // Fills the screen before any provider changes; the subscriptions only report later changes.
    rebuild();
}

DecodedList<Note> MeetingNotesScreenModel::shownNotes()
{
    DecodedList<Note> notes = m_container.read(meetingNotesProvider).notes;
    // Set here, within rebuild(), so the subtitle and the rows change under the same signal.
    m_subtitle = formatCountNoun(qint64(notes.size()), u"note");
    return notes;
}

QVariantList MeetingNotesScreenModel::rowsOf(const DecodedList<Note> &notes)
{
    QVariantList rows;
    // There are no headers on this screen, so the position is also the row's index.
    int position = 0;
    // Each row names its area or project.
    for (const auto &note : notes)
        rows.push_back(entryRow(*note, position++, false, destinationLabel(m_container, note->areaId, note->projectId)));
    return rows;
}

} // namespace quellory
