#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace quellory {

enum class RecurrenceFrequencyHint { daily, weekly, monthly, yearly };

enum class RecurrenceScheduleHint { fixed };

QString toString(RecurrenceFrequencyHint frequency);

// The repeat rule read from a title. Weekdays run 0 Monday to 6 Sunday.
struct RecurrenceHint {
    RecurrenceFrequencyHint frequency = RecurrenceFrequencyHint::daily;
    int interval = 1;
    std::optional<std::vector<int>> weekdays; // sorted ascending
    std::optional<int> dayOfMonth;            // 1 to 31
    std::optional<int> weekOrdinal;           // 1 to 4, or -1 for the last
    RecurrenceScheduleHint schedule = RecurrenceScheduleHint::fixed;
    std::optional<QDateTime> until;
    std::optional<QDateTime> anchor; // the first occurrence, when the rule needs one
    std::optional<QTime> timeOfDay;
    std::optional<QString> sourceText;

    bool operator==(const RecurrenceHint &other) const = default;
};

QString toString(const RecurrenceHint &hint);

} // namespace quellory
