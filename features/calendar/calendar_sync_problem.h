#pragma once

// Why the calendar cannot show Google events, and what its inline banner says about it.

#include "core/types/enums.h"

#include <QString>

#include <exception>
#include <optional>

namespace quellory {

// The problem to show: the known sync status when it is not ok; else, when the events request
// failed, offline for a network failure or an open circuit and failed for anything else; else none.
// Never ok.
std::optional<GoogleSyncState> calendarSyncProblem(const std::optional<GoogleSyncState> &status,
                                                   const std::exception_ptr &eventsError);

struct CalendarSyncBannerText {
    QString message;
    QString button;
    // The accent (warning) tone; otherwise secondary ink.
    bool accent = false;
    // Connecting and reconnecting happen in Settings; the others load the events again.
    bool opensSettings = false;
    QString icon; // a Material icon code point, as text
};

// The banner of a problem; `email` is the account to reconnect (needsReauth only).
CalendarSyncBannerText calendarSyncBannerText(GoogleSyncState problem, const std::optional<QString> &email);

} // namespace quellory
