#include "features/notes/todays_daily_note.h"

#include "features/notes/note_repository.h"
#include "features/preferences/bool_preference.h"
#include "platform/providers/provider_container.h"

#include <QUrl>

#include <stdexcept>

namespace quellory {

namespace {

QCoro::Task<> fetchAndOpen(bool enabled, std::shared_ptr<NoteRepository> repository, QDate day, bool isToday,
                           DailyNoteOpening opening)
{
    if (!enabled) {
        opening.go(QStringLiteral("/journal"));
        co_return;
    }
    std::optional<Note> note;
    std::exception_ptr failure;
    try {
        note = co_await repository->getDailyNote(day, true);
        if (!note)
            throw std::runtime_error("The service made no daily note for that day.");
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
    opening.push(QStringLiteral("/notes/") + QString::fromLatin1(QUrl::toPercentEncoding(note->id)));
}

} // namespace

QCoro::Task<> openDailyNote(ProviderContainer &container, QDate day, QDate today, DailyNoteOpening opening)
{
    return fetchAndOpen(container.read(dailyNoteEnabledProvider), container.read(noteRepositoryProvider),
                        day < today ? day : today, day >= today, std::move(opening));
}

} // namespace quellory
