#pragma once

// A heavy user's account written straight into the stand-in service's store: areas, projects with
// sections, tags, a saved filter of the high-priority tasks, and tasks spread over them with due dates, tags and repeat rules; notes with block
// documents (a few very long ones); people in organisations and links between people, tasks and notes;
// habits with two years of check-ins and goals with two years of progress; a connected Google
// calendar account with two calendars of events over the year before and the year after. Every
// date is counted from the account's "today", so an account made this morning looks lived in. The
// same seed and today give the same rows (identifiers, fields, order), so benchmarks over it compare
// like with like. Everything is written in one transaction, so an account of 100,000 tasks takes
// seconds.

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>

namespace quellory {

class StandInService;

struct HeavyAccountSize {
    // Areas hold projects, projects hold sections; the tags are spread over a third of the tasks.
    int areas = 40, projects = 400, sectionsPerProject = 3, tags = 60;
    int tasks = 100'000;
    // Of the tasks, this many are the first project's, which holds no others: a big project's screen.
    int bigProjectTasks = 2'000;
    // Of the notes, `longNotes` are logs of `longNoteBlocks` blocks (sampleLogDocument), short enough
    // for a save to send; the others have a few.
    int notes = 20'000, longNotes = 3, longNoteBlocks = 5'000;
    int people = 5'000, organisations = 300, links = 50'000;
    // Check-ins and progress cover the `historyDays` days up to the account's today.
    int habits = 12, goals = 20, historyDays = 730;
    // Spread over the year before today and the year after it.
    int calendarEvents = 10'000;

    // Every count divided by `divisor`, keeping at least one of each (the long notes' length, the
    // sections of a project, the days of history and the big project's tasks, up to half the tasks,
    // stay).
    HeavyAccountSize dividedBy(int divisor) const;
};

// Rows written, by the service's collection name; the calendar events under "calendar_events".
using HeavyAccountRows = std::map<QString, int>;

// The calendar account's address.
inline constexpr const char *kHeavyCalendarEmail = "heavy.calendar@gmail.example";

// Writes the account's rows for `userId` (who must exist) into `service`, dated around `today`.
HeavyAccountRows fillHeavyAccount(StandInService &service, const QString &userId,
                                  const HeavyAccountSize &size, std::uint32_t seed, QDate today);

} // namespace quellory
