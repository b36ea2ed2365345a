#pragma once

// Opening a daily note from the window (the welcome's note card, a "notes/today" link, a daily-note
// reminder): with daily notes switched off the journal instead, otherwise the day's note, or its
// journal draft while the service has none (never made there by opening it): today's in the side
// detail panel where the window has room for it, any other as a page.

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>

#include <exception>
#include <functional>

namespace quellory {

class ProviderContainer;

struct DailyNoteOpening {
    // Replaces the history ("/journal").
    std::function<void(const QString &location)> go;
    // Opens an item page over the current one ("/notes/<id>").
    std::function<void(const QString &location)> push;
    std::function<void(std::exception_ptr failure)> showFailure;
    // Shows today's note in the side detail panel; false (or unset) when the window has no room for
    // it, and the note opens as a page.
    std::function<bool()> showTodayInPanel;
};

// Opens the daily note of `day`, or today's when `day` is not before `today` (a reminder for a
// coming day opens today's). Reads the daily-note switch at once; the note's fetch then runs on.
// A failure reaches `showFailure` and nothing opens.
QCoro::Task<> openDailyNote(ProviderContainer &container, QDate day, QDate today, DailyNoteOpening opening);

} // namespace quellory
