#pragma once

#include "features/tasks/parsing/natural_language_options.h"
#include "features/tasks/parsing/recurrence_hint.h"
#include "features/tasks/parsing/title_parse_result.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace quellory {

// What the repeat family found. The unreadable range looked like a repeat but cannot be expressed: the other
// families keep out of it, yet it stays in the title.
struct RecurrenceOutcome {
    std::optional<RecurrenceHint> rule;
    std::vector<NaturalLanguageToken> spans; // kind recurrence
    std::vector<NaturalLanguageWarning> warnings;
    std::optional<TextRange> unreadable;

    bool operator==(const RecurrenceOutcome &other) const = default;
};

// Reads the repeat phrase of a masked title. With a cutoff (start of a relative offset phrase) a rule whose
// spans all end by the cutoff is kept without warnings or unreadable range; one reaching past it is dropped.
RecurrenceOutcome parseRecurrencePhrase(const QString &text, const QDateTime &now,
                                        const NaturalLanguageOptions &options,
                                        std::optional<qsizetype> cutoff = std::nullopt);

// "first"/"1st" 1 to "fifth"/"5th" 5, "last" -1; anything else none.
std::optional<int> ordinalWord(const QString &word);

// The interval a count word gives: none 1, "other" 2, an ordinal its value (last 1), else a number word or
// digits with an optional suffix; unreadable 1; clamped to 1..365.
int repeatCountWord(const std::optional<QString> &word);

// A two-weekday set written as a range ("fri to mon", "mon-thu") becomes every day from the first written
// to the other, wrapping past Sunday. weekdaysInOrder is as written; the result is sorted and unique.
std::vector<int> expandWeekdayRange(const std::vector<int> &weekdaysInOrder, const QString &text);

// The next day `day` of a month on or after today; a month shorter than that gives its last day, as
// the repeat does.
QDate nextMonthDayDate(int day, QDate today);

// The first Nth (or last, -1) weekday (0 Monday) of this month or the next twelve on or after today.
std::optional<QDate> nextNthWeekdayDate(int ordinal, int weekday, QDate today);

// Edit distance counting an adjacent transposition as one edit.
int optimalStringAlignmentDistance(const QString &a, const QString &b);

} // namespace quellory
