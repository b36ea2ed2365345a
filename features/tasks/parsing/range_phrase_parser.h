#pragma once

#include "features/tasks/parsing/natural_language_options.h"
#include "features/tasks/parsing/recurrence_hint.h"
#include "features/tasks/parsing/title_parse_result.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <optional>
#include <vector>

namespace quellory {

enum class DurationUnit { day, week, month, year };

struct RepeatDuration {
    int count = 0;
    DurationUnit unit = DurationUnit::day;

    bool operator==(const RepeatDuration &other) const = default;
};

// The phrases that bound a task in time. Days are calendar dates: they never pass through a time zone.
struct RangeOutcome {
    std::optional<QDate> deadline;
    std::optional<QDate> until;
    std::optional<QDate> start;
    std::optional<RepeatDuration> duration;
    // start, until, duration, deadline: those present.
    std::vector<NaturalLanguageToken> spans;

    bool operator==(const RangeOutcome &other) const = default;
};

// Reads start, until and duration (only with a rule) and the deadline of a masked title. occupied holds the
// repeat spans and the unreadable range; nothing is taken past the cutoff.
RangeOutcome parseDurationAndRange(const QString &text, const QDateTime &now,
                                   const NaturalLanguageOptions &options,
                                   const std::vector<TextRange> &occupied,
                                   const std::optional<RecurrenceHint> &rule,
                                   std::optional<qsizetype> cutoff);

// A date read right after a keyword: its day, where its text ends, and the end day of a range phrase.
struct PhraseDate {
    QDate date;
    qsizetype end = 0;
    std::optional<QDate> endDate;

    bool operator==(const PhraseDate &other) const = default;
};

// The date written right after position p ("the 15th", "friday", "jan 5 to feb 9"), or none. Only the next
// 64 characters are read.
std::optional<PhraseDate> readDateAfter(const QString &text, qsizetype p, const QDateTime &now,
                                        const NaturalLanguageOptions &options);

// Whether text holds a digit or a word that may start a date.
bool hasDateWord(const QString &text);

// The last day of a duration counted from firstDay: months keep the day of month, clamped to the month.
QDate lastDayOfDuration(QDate firstDay, const RepeatDuration &duration);

} // namespace quellory
