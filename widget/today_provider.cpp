/*
 * Produces what the widget shows from the shared session, the service's answer and the answer last
 * kept for that session. getTimeline goes through fetchEntry and afterFetch, which saves a good
 * answer before showing it and otherwise ends signed out or in snapshotEntry. Entries then pass
 * through deliver with the identity they were built for and a signed-out replacement. The provider
 * holds no state of its own, so the session is loaded again whenever an entry is built from it.
 */
#include "widget/today_provider.h"

#include "shared-native/quellory_api_client.h"
#include "shared-native/shared_auth_manager.h"
#include "widget/today_snapshot_store.h"

namespace quellory {

namespace {

TodayEntry entryOf(TodayEntry::State state, TodayPayload payload,
                   std::optional<SharedSessionIdentity> session)
{
    return TodayEntry{QDateTime::currentDateTime(), state, std::move(payload), std::move(session)};
}

void afterFetch(const SharedAuthManager::Session &session, const APIResult<QByteArray> &result,
                const TodayProvider::EntryDone &completion)
{
    // The identity the request was sent with, which may no longer be the signed-in one when the
    // answer arrives.
    const auto &identity = session.identity;
    if (const auto *error = std::get_if<APIError>(&result)) {
        if (error->kind == APIError::Kind::notSignedIn) {
            // The service refused this sign-in: its kept list must never be shown again.
            SharedAuthManager::clearWidgetSnapshot(WidgetSnapshotSlot::today, identity);
            // If someone else signed in while the request ran, the refusal does not concern them,
            // and the fallback below builds an entry for the new session instead.
            if (SharedAuthManager::isCurrent(identity))
                return completion(TodayEntry::signedOut());
        }
        return completion(TodayProvider::snapshotEntry());
    }
    const auto &bytes = std::get<QByteArray>(result);
    auto payload = TodayPayload::read(bytes);
    if (!payload)
        return completion(TodayProvider::snapshotEntry());
    // Runs after parsing, so an unreadable answer cannot replace the kept one. The raw bytes are
    // stored, not a rewritten payload. When saving reports failure, the fresh payload is dropped
    // and snapshotEntry decides what to show.
    if (!SharedAuthManager::saveWidgetSnapshot(bytes, WidgetSnapshotSlot::today, identity))
        return completion(TodayProvider::snapshotEntry());
    completion(entryOf(TodayEntry::State::data, std::move(*payload), identity));
}

} // namespace

TodayEntry TodayEntry::signedOut()
{
    return entryOf(State::signedOut, {}, std::nullopt);
}

TodayEntry TodayEntry::sample()
{
    // The total equals the number of tasks, so the medium and large families show all three rows
    // and no "more" line.
    TodayPayload payload{
        QString(),
        3,
        {{QStringLiteral("1"), QStringLiteral("Review meeting notes"), QStringLiteral("10:00"), false},
         {QStringLiteral("2"), QStringLiteral("Water the plants"), std::nullopt, false},
         {QStringLiteral("3"), QStringLiteral("Send invoice"), QStringLiteral("16:30"), false}}};
    return entryOf(State::data, std::move(payload), std::nullopt);
}

QString toString(TodayEntry::State state)
{
    switch (state) {
    case TodayEntry::State::data:
        return QStringLiteral("data");
    case TodayEntry::State::signedOut:
        return QStringLiteral("signedOut");
    case TodayEntry::State::unavailable:
        return QStringLiteral("unavailable");
    }
    return {};
}

TodayEntry TodayProvider::placeholder()
{
    return TodayEntry::sample();
}

TodayEntry TodayProvider::snapshotEntry()
{
    const auto session = SharedAuthManager::loadSession();
    if (!session)
        return TodayEntry::signedOut();
    // Loaded for the identity of the session just read, so the entry's payload and its session
    // belong together.
    auto cached = TodaySnapshotStore::load(session->identity);
    if (!cached)
        return entryOf(TodayEntry::State::unavailable, {}, session->identity);
    return entryOf(TodayEntry::State::data, std::move(*cached), session->identity);
}

void TodayProvider::getSnapshot(bool preview, const EntryDone &completion)
{
    if (preview)
        return completion(TodayEntry::sample());
    auto entry = snapshotEntry();
    // Copied before the entry is moved. The evaluation order of call arguments is unspecified, so
    // reading entry.session inside the call below could find it already emptied.
    const auto identity = entry.session;
    SharedAuthManager::deliver<TodayEntry>(std::move(entry), identity, &TodayEntry::signedOut, completion);
}

void TodayProvider::getTimeline(TimelineDone completion)
{
    fetchEntry([completion = std::move(completion)](TodayEntry entry) {
        // Only an unavailable entry gets the shorter wait; a signed-out one waits as long as one
        // with data.
        const auto wait =
            entry.state == TodayEntry::State::unavailable ? unavailableReloadInterval : reloadInterval;
        // Counted from the arrival of the entry, not from the request: data arriving at 10:00 is
        // due again at 10:30, an unavailable entry at 10:15. It is computed once, so the
        // signed-out replacement carries the same time.
        const auto reloadAfter = QDateTime::currentDateTime().addSecs(wait.count());
        const auto identity = entry.session;
        SharedAuthManager::deliver<TodayTimeline>(
            TodayTimeline{std::move(entry), reloadAfter}, identity,
            [reloadAfter] {
                return TodayTimeline{TodayEntry::signedOut(), reloadAfter};
            },
            completion);
    });
}

void TodayProvider::fetchEntry(EntryDone completion)
{
    const auto session = SharedAuthManager::loadSession();
    if (!session)
        return completion(TodayEntry::signedOut());
    // The callback keeps its own copy of the session, so afterFetch can still tell whose answer it
    // holds after the shared session has changed.
    QuelloryAPIClient::authorizedRequest(
        QString::fromLatin1(todayPath), "GET", std::nullopt, session,
        [session = *session, completion = std::move(completion)](APIResult<QByteArray> result) {
            afterFetch(session, result, completion);
        });
}

} // namespace quellory
