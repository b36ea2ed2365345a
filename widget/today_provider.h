#pragma once

#include "shared-native/shared_session_store.h"
#include "widget/today_payload.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <optional>

namespace quellory {

// What the widget draws at one moment.
struct TodayEntry {
    enum class State {
        data,        // today's tasks, fresh or the kept answer of the same identity
        signedOut,   // no usable shared session, or it ended before the entry could be shown
        unavailable, // a session, but neither a fresh nor a kept answer for it
    };

    QDateTime date;
    State state = State::signedOut;
    TodayPayload payload; // meaningful for `data` only
    std::optional<SharedSessionIdentity> session;

    static TodayEntry signedOut();
    // Three made-up tasks for previews, without a session.
    static TodayEntry sample();
};

QString toString(TodayEntry::State state);

// One entry and when to fetch again.
struct TodayTimeline {
    TodayEntry entry;
    QDateTime reloadAfter;
};

// Decides what the widget shows: reads the shared session, asks the service for today's tasks,
// keeps each good answer in the identity's snapshot slot, and hands an entry over only while its
// identity is still the signed-in one. Every failure ends in an entry. Call from the application
// object's thread; completions arrive on its event loop.
class TodayProvider {
public:
    static constexpr std::chrono::seconds reloadInterval{1800};
    static constexpr std::chrono::seconds unavailableReloadInterval{900};
    static constexpr auto todayPath = "/widgets/today";

    using EntryDone = std::function<void(TodayEntry)>;
    using TimelineDone = std::function<void(TodayTimeline)>;

    // The sample entry, reading nothing.
    static TodayEntry placeholder();
    // From the shared session and the kept answer alone: signed out without a session, else the kept
    // payload or unavailable.
    static TodayEntry snapshotEntry();
    // A preview gets the sample; otherwise snapshotEntry, delivered while its identity is current.
    static void getSnapshot(bool preview, const EntryDone &completion);
    // One fetched entry, delivered while its identity is current (a signed-out one otherwise), to be
    // fetched again 1800 s later (900 s after an unavailable entry).
    static void getTimeline(TimelineDone completion);
    // An entry from the service, falling back to snapshotEntry.
    static void fetchEntry(EntryDone completion);
};

} // namespace quellory
