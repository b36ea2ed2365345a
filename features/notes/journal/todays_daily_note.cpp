/*
 * Turns a requested day into one navigation: the journal when daily notes are off, the failure
 * callback when the lookup throws, the side panel when it takes today's note, and a pushed page
 * otherwise. The callbacks are taken by value so they last across the wait; the container is a
 * reference and must outlive the task.
 */
#include "features/notes/journal/todays_daily_note.h"

#include "features/notes/journal/journal_drafts.h"
#include "features/preferences/public/bool_preference.h"
#include "platform/providers/provider_container.h"

#include <QUrl>

namespace quellory {

namespace {

QCoro::Task<> fetchAndOpen(ProviderContainer &container, QDate day, QDate today, DailyNoteOpening opening)
{
    if (!container.read(dailyNoteEnabledProvider)) {
        opening.go(QStringLiteral("/journal"));
        co_return;
    }
    const bool isToday = day >= today;
    std::optional<Note> note;
    std::exception_ptr failure;
    try {
        // With today at 10 March, a request for 12 March fetches the note of 10 March.
        note = co_await noteForDay(container, isToday ? today : day, today);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (opening.showFailure)
            opening.showFailure(failure);
        co_return;
    }
    if (isToday && opening.showTodayInPanel && opening.showTodayInPanel())
        co_return;
    // Encoding keeps an id such as "a/b" in one path segment, as "a%2Fb".
    opening.push(QStringLiteral("/notes/") + QString::fromLatin1(QUrl::toPercentEncoding(note->id)));
}

} // namespace

QCoro::Task<> openDailyNote(ProviderContainer &container, QDate day, QDate today, DailyNoteOpening opening)
{
    return fetchAndOpen(container, day, today, std::move(opening));
}

} // namespace quellory
