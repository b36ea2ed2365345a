#pragma once

// The save-status line beside a task's title: what it says while saving, after a save and after a
// failure, and the toast its "Show why" action shows.

#include "platform/async/clock.h"

#include <QString>

#include <exception>
#include <optional>

namespace quellory {

// "Saving…" while saving; else the failure text with its "Show why" when there is one; else
// "Saved · " and the age of the last save (relativeSaveTime); nothing before the first save.
QString saveStatusText(bool saving, std::optional<TimePoint> lastSavedAt, TimePoint now,
                       const std::optional<QString> &failureText);

// The failure's short text: "Not saved: too long" for a text too long, "Not saved" for any other.
std::optional<QString> saveFailureText(const std::exception_ptr &failure);
// The toast that explains the failure.
QString saveFailureToastText(const std::exception_ptr &failure);

// A length counter beside a field with a limit: nothing below 450, then count + "/" + limit, over
// the limit once the count passes 500 (both thresholds are fixed, whatever the limit).
struct CharacterCount {
    bool shown = false;
    bool over = false;
    QString text;        // "480/500"
    QString spokenLabel; // "480 of 500 characters", "Over the 500 character limit"
    bool operator==(const CharacterCount &) const = default;
};
CharacterCount characterCount(qsizetype count, qsizetype limit);

} // namespace quellory
