#pragma once

// Feeds today's note card from the daily-note state: the note as it loads, whether to make the
// reminder offer, and what the offer's buttons do.

#include "core/model/tasks_notes.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <optional>
#include <vector>

namespace quellory {

// Whether the card makes the reminder offer: daily notes on, the daily-note reminder off, the
// preferences document loaded without the offer's answer, and today's note holding text.
struct ReminderOfferInputs {
    bool dailyNotesOn = false;
    bool reminderOn = false;
    // The preferences document; none while it loads.
    std::optional<Json> preferences;
    std::optional<Note> todaysNote;
};
bool reminderOfferVisible(const ReminderOfferInputs &inputs);

// The card's providers, bound for a window's container.
std::vector<Override> todayNoteCardOverrides();

} // namespace quellory
