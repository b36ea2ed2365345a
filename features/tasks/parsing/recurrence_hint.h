#pragma once

#include "core/types/enums.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace quellory {

QString toString(RecurrenceFrequencyHint frequency);

// The repeat rule read from a title. Weekdays run 0 Monday to 6 Sunday.
struct RecurrenceHint {
    RecurrenceFrequencyHint frequency = RecurrenceFrequencyHint::daily;
    int interval = 1;
    std::optional<std::vector<int>> weekdays; // sorted ascending
    std::optional<int> dayOfMonth;            // 1 to 31
    std::optional<int> weekOrdinal;           // 1 to 4, or -1 for the last
    RecurrenceScheduleHint schedule = RecurrenceScheduleHint::fixed;
    // The last day of the repeat: a calendar date, never an instant, so no time zone can move it.
    std::optional<QDate> until;
    std::optional<QDateTime> anchor; // the first occurrence, when the rule needs one
    std::optional<QTime> timeOfDay;
    std::optional<QString> sourceText;

    bool operator==(const RecurrenceHint &other) const = default;
};

QString toString(const RecurrenceHint &hint);

} // namespace quellory
