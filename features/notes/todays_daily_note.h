#pragma once

// Opening today's daily note from the window (the welcome's note card and the like): with daily notes
// switched off the journal instead, otherwise the day's note as a page, made by the service when the
// day has none yet.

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
};

// Reads the daily-note switch and the note repository at once; the note's fetch then runs on. A failure
// reaches `showFailure` and nothing opens.
QCoro::Task<> openTodaysDailyNote(ProviderContainer &container, QDate today, DailyNoteOpening opening);

} // namespace quellory
