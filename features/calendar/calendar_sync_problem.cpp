/*
 * Reduces the sync status and the events failure to a single problem, then gives that problem its
 * banner text, button and icon. The result of calendarSyncProblem() serves as the input of
 * calendarSyncBannerText(); neither keeps any state.
 */
#include "features/calendar/calendar_sync_problem.h"

#include "core/api/api_error.h"

namespace quellory {

std::optional<GoogleSyncState> calendarSyncProblem(const std::optional<GoogleSyncState> &status,
                                                   const std::exception_ptr &eventsError)
{
    // A known bad status outranks the request's error: needsReauth together with a network failure
    // stays needsReauth.
    if (status && *status != GoogleSyncState::ok)
        return status;
    if (!eventsError)
        return std::nullopt;
    // An exception_ptr can be inspected only by rethrowing it. Both handlers end here, and
    // whatever is not offline falls through to failed.
    try {
        std::rethrow_exception(eventsError);
    } catch (const ApiError &error) {
        if (error.isNetworkFailure || error.isCircuitOpen)
            return GoogleSyncState::offline;
    } catch (...) {
    }
    return GoogleSyncState::failed;
}

CalendarSyncBannerText calendarSyncBannerText(GoogleSyncState problem, const std::optional<QString> &email)
{
    switch (problem) {
    case GoogleSyncState::notConnected:
        return {QStringLiteral("Connect Google Calendar to see your events here."), QStringLiteral("Connect"),
                false, true, QString(QChar(0xE878))}; // event
    case GoogleSyncState::needsReauth:
        // An empty e-mail is treated like a missing one, which avoids a sentence with a gap in it.
        if (email && !email->isEmpty())
            return {QStringLiteral("Google stopped syncing ") + *email +
                        QStringLiteral(". Reconnect to see those events again."),
                    QStringLiteral("Reconnect"), true, true, QString(QChar(0xE629))}; // sync_problem
        return {QStringLiteral("Google stopped syncing. Reconnect to see your events again."),
                QStringLiteral("Reconnect"), true, true, QString(QChar(0xE629))};
    case GoogleSyncState::offline:
        return {QStringLiteral("No connection, so your events could not be loaded."),
                QStringLiteral("Try again"), true, false, QString(QChar(0xE2C1))}; // cloud_off
    // Listing ok keeps the switch complete; it shares the general failure banner.
    case GoogleSyncState::failed:
    case GoogleSyncState::ok:
        break;
    }
    return {QStringLiteral("Your events could not be loaded."), QStringLiteral("Try again"), true, false,
            QString(QChar(0xE000))}; // error
}

} // namespace quellory
