#pragma once

// Ends the usage session and sends both usage streams, as the window does when it is paused, after a
// long time hidden and when it quits.

#include "platform/async/shared_future.h"

namespace quellory {

class AnalyticsLogger;
class InteractionsLogger;

// Ends the analytics session (recording "session_ended" when one is open) and flushes the usage
// events and the link clicks; both uploads start at once and the result completes when both have
// ended. Either logger may be missing. Never fails: upload failures stay in the batchers.
SharedFuture<> endSessionAndFlushAll(AnalyticsLogger *analytics, InteractionsLogger *interactions);

} // namespace quellory
