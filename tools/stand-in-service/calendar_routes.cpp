#include "tools/stand-in-service/calendar_routes.h"

#include "tools/stand-in-service/account_store.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace quellory {

namespace {

using nlohmann::ordered_json;

QString textOf(const ordered_json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// The instant of an event's start or end: its "dateTime", else its "date" as midnight in the
// calendar's zone (UTC when it has none), as Google reads all-day dates.
QDateTime instantOf(const ordered_json &event, const char *key, const QTimeZone &zone)
{
    const auto found = event.find(key);
    if (found == event.end() || !found->is_object())
        return {};
    const QString dateTime = textOf(*found, "dateTime");
    if (!dateTime.isEmpty())
        return QDateTime::fromString(dateTime, Qt::ISODateWithMs);
    const QDate date = QDate::fromString(textOf(*found, "date"), Qt::ISODate);
    return date.isValid() ? QDateTime(date, QTime(0, 0), zone) : QDateTime();
}

bool flagOf(const ServiceRequest &request, const char *name)
{
    return request.query.queryItemValue(QString::fromLatin1(name)) == QLatin1String("true");
}

ordered_json defaultAccountTemplate(int counter)
{
    return {{"email", "calendar" + std::to_string(counter) + "@gmail.example"},
            {"calendars", ordered_json::array({{{"id", "primary"},
                                                {"summary", "Personal"},
                                                {"background_color", "#7A8560"},
                                                {"access_role", "owner"},
                                                {"primary", true}}})},
            {"events", ordered_json::object()}};
}

// An edit's {"date"} or {"date_time", "time_zone"} in Google's own form.
ordered_json googleTime(const ordered_json &edit)
{
    if (!edit.is_object())
        throw ServiceError(400, QStringLiteral("start and end must be objects"));
    if (edit.contains("date"))
        return {{"date", edit.at("date")}};
    return {{"dateTime", edit.value("date_time", ordered_json())}, {"timeZone", edit.value("time_zone", ordered_json())}};
}

} // namespace

CalendarRoutes::CalendarRoutes(ServiceStore &store, AccountStore &accounts)
    : m_accounts(accounts), m_stored(store, QStringLiteral("google-calendars"))
{
    for (const auto &[userId, stored] : m_stored.all()) {
        UserCalendars &calendars = m_users[userId];
        for (const ordered_json &entry : stored.value("connections", ordered_json::array())) {
            Connection connection{
                entry.at("account"), entry.at("calendars").get<std::vector<ordered_json>>(), {}};
            for (const auto &[calendarId, events] : entry.at("events").items())
                connection.events[QString::fromStdString(calendarId)] =
                    events.get<std::vector<ordered_json>>();
            // New accounts are numbered on from the highest "gacct-N" kept.
            m_counter = std::max(m_counter, textOf(connection.account, "id").section(u'-', 1).toInt());
            calendars.connections.push_back(std::move(connection));
        }
        calendars.preferences =
            stored.value("preferences", ordered_json::array()).get<std::vector<ordered_json>>();
    }
}

void CalendarRoutes::persist(const QString &userId)
{
    const UserCalendars &calendars = m_users[userId];
    ordered_json connections = ordered_json::array();
    for (const Connection &connection : calendars.connections) {
        ordered_json events = ordered_json::object();
        for (const auto &[calendarId, list] : connection.events)
            events[utf8(calendarId)] = list;
        connections.push_back(
            {{"account", connection.account}, {"calendars", connection.calendars}, {"events", events}});
    }
    m_stored.put(userId, {{"connections", connections}, {"preferences", calendars.preferences}});
}

CalendarRoutes::Connection *CalendarRoutes::findConnection(const QString &accountId, QString *userId)
{
    for (auto &[user, calendars] : m_users) {
        for (Connection &connection : calendars.connections) {
            if (textOf(connection.account, "id") == accountId) {
                if (userId)
                    *userId = user;
                return &connection;
            }
        }
    }
    return nullptr;
}

CalendarRoutes::Connection &CalendarRoutes::requireConnection(const QString &userId, const QString &accountId)
{
    QString owner;
    Connection *connection = findConnection(accountId, &owner);
    if (!connection || owner != userId)
        throw ServiceError(404, QStringLiteral("account not found"));
    return *connection;
}

void CalendarRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/calendar/google/accounts"), [this](const ServiceRequest &request) {
        ordered_json accounts = ordered_json::array();
        for (const Connection &connection : m_users[m_accounts.requireUser(request)].connections)
            accounts.push_back(connection.account);
        return ServiceResponse::json(accounts);
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/calendar/google/calendars"), [this](const ServiceRequest &request) {
        ordered_json calendars = ordered_json::array();
        for (const Connection &connection : m_users[m_accounts.requireUser(request)].connections) {
            for (const ordered_json &calendar : connection.calendars)
                calendars.push_back(calendar);
        }
        return ServiceResponse::json(calendars);
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/calendar/google/events"),
               [this](const ServiceRequest &request) { return events(request); });
    router.add(QStringLiteral("PATCH"), QStringLiteral("/calendar/google/events"),
               [this](const ServiceRequest &request) { return editEvent(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/calendar/google/connect"),
               [this](const ServiceRequest &request) { return connect(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/calendar/google/authorize"), [this](const ServiceRequest &request) {
        const QString state = request.query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        const auto pending = m_pending.find(state);
        if (pending == m_pending.end())
            throw ServiceError(400, QStringLiteral("unknown state"));
        QUrl callback(QStringLiteral("quellory://calendar/google/callback"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("code"), pending->second.code);
        query.addQueryItem(QStringLiteral("state"), state);
        callback.setQuery(query);
        return ServiceResponse::redirect(callback);
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/calendar/google/complete"),
               [this](const ServiceRequest &request) { return complete(request); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/calendar/google/disconnect"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const QString accountId = request.query.queryItemValue(QStringLiteral("account_id"), QUrl::FullyDecoded);
        auto &connections = m_users[userId].connections;
        const auto removed = std::ranges::remove_if(connections, [&](const Connection &connection) {
            return textOf(connection.account, "id") == accountId;
        });
        if (removed.empty())
            throw ServiceError(404, QStringLiteral("account not found"));
        connections.erase(removed.begin(), removed.end());
        persist(userId);
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/calendar/preferences"), [this](const ServiceRequest &request) {
        ordered_json preferences = ordered_json::array();
        for (const ordered_json &preference : m_users[m_accounts.requireUser(request)].preferences)
            preferences.push_back(preference);
        return ServiceResponse::json(preferences);
    });
    router.add(QStringLiteral("PUT"), QStringLiteral("/calendar/preferences"),
               [this](const ServiceRequest &request) { return savePreference(request); });

    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/calendar/next-account"), [this](const ServiceRequest &request) {
        m_nextAccounts.push_back(request.json());
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/calendar/events"), [this](const ServiceRequest &request) {
        const ordered_json body = request.json();
        QString owner;
        Connection *connection = findConnection(textOf(body, "account_id"), &owner);
        if (!connection)
            throw ServiceError(404, QStringLiteral("account not found"));
        auto &events = connection->events[textOf(body, "calendar_id")];
        for (const ordered_json &event : body.value("events", ordered_json::array()))
            events.push_back(event);
        persist(owner);
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/test-control/calendar/account"), [this](const ServiceRequest &request) {
        const ordered_json body = request.json();
        QString owner;
        Connection *connection = findConnection(textOf(body, "account_id"), &owner);
        if (!connection)
            throw ServiceError(404, QStringLiteral("account not found"));
        connection->account["needs_reauth"] = body.value("needs_reauth", false);
        persist(owner);
        return ServiceResponse::noContent();
    });
}

ServiceResponse CalendarRoutes::connect(const ServiceRequest &request)
{
    const QString userId = m_accounts.requireUser(request);
    ++m_counter;
    const QString state = QStringLiteral("state-%1-%2").arg(m_counter).arg(QDateTime::currentMSecsSinceEpoch());
    m_pending[state] = PendingConnect{userId, QStringLiteral("code-%1").arg(m_counter), flagOf(request, "read_only")};
    // The consent page is served here too: the host the client reached us under.
    const QString host = QString::fromUtf8(request.header("Host"));
    QUrl consent(QStringLiteral("http://") + host + QStringLiteral("/calendar/google/authorize"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("state"), state);
    if (flagOf(request, "force_reauth"))
        query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("consent"));
    consent.setQuery(query);
    return ServiceResponse::json({{"url", utf8(consent.toString(QUrl::FullyEncoded))}});
}

ServiceResponse CalendarRoutes::complete(const ServiceRequest &request)
{
    const QString userId = m_accounts.requireUser(request);
    const ordered_json body = request.json();
    const auto pending = m_pending.find(textOf(body, "state"));
    if (pending == m_pending.end())
        throw ServiceError(400, QStringLiteral("That connection is not known."), {{"reason", "state_invalid"}});
    if (pending->second.userId != userId)
        throw ServiceError(400, QStringLiteral("Another account started this connection."), {{"reason", "account_mismatch"}});
    if (pending->second.code != textOf(body, "code"))
        throw ServiceError(400, QStringLiteral("The code has expired."), {{"reason", "code_expired"}});
    const bool readOnly = pending->second.readOnly;
    m_pending.erase(pending);

    ordered_json source = defaultAccountTemplate(m_counter);
    if (!m_nextAccounts.empty()) {
        source = m_nextAccounts.front();
        m_nextAccounts.erase(m_nextAccounts.begin());
    }
    connectAccount(userId, source, readOnly);
    return ServiceResponse::noContent();
}

QString CalendarRoutes::connectAccount(const QString &userId, const ordered_json &source, bool readOnly)
{
    const QString email = textOf(source, "email");
    auto &connections = m_users[userId].connections;
    for (Connection &connection : connections) {
        if (textOf(connection.account, "email") == email) {
            connection.account["needs_reauth"] = false;
            connection.account["read_only"] = readOnly;
            persist(userId);
            return textOf(connection.account, "id");
        }
    }
    Connection connection;
    const std::string accountId = "gacct-" + std::to_string(++m_counter);
    connection.account = {{"id", accountId}, {"email", utf8(email)}, {"connected_at", utf8(nowText())},
                          {"read_only", readOnly}, {"needs_reauth", false}};
    for (ordered_json calendar : source.value("calendars", ordered_json::array())) {
        calendar["account_id"] = accountId;
        calendar["account_email"] = utf8(email);
        connection.calendars.push_back(calendar);
    }
    const ordered_json eventsByCalendar = source.value("events", ordered_json::object());
    for (const auto &[calendarId, events] : eventsByCalendar.items()) {
        for (const ordered_json &event : events)
            connection.events[QString::fromStdString(calendarId)].push_back(event);
    }
    connections.push_back(std::move(connection));
    persist(userId);
    return QString::fromStdString(accountId);
}

ServiceResponse CalendarRoutes::events(const ServiceRequest &request)
{
    const QString userId = m_accounts.requireUser(request);
    const auto param = [&](const char *name) {
        return request.query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
    };
    Connection &connection = requireConnection(userId, param("account_id"));
    const QDateTime from = QDateTime::fromString(param("time_min"), Qt::ISODateWithMs);
    const QDateTime to = QDateTime::fromString(param("time_max"), Qt::ISODateWithMs);
    if (!from.isValid() || !to.isValid())
        throw ServiceError(400, QStringLiteral("time_min and time_max are required"));
    const QString calendarId = param("calendar_id");
    QTimeZone zone = QTimeZone::utc();
    for (const ordered_json &calendar : connection.calendars) {
        if (textOf(calendar, "id") == calendarId && !textOf(calendar, "time_zone").isEmpty())
            zone = QTimeZone(textOf(calendar, "time_zone").toUtf8());
    }
    ordered_json answer = ordered_json::array();
    for (const ordered_json &event : connection.events[calendarId]) {
        const QDateTime start = instantOf(event, "start", zone);
        const QDateTime end = instantOf(event, "end", zone);
        // Ends are exclusive, as Google's are: an all-day event ends at the next day's midnight.
        if (start.isValid() && start < to && (end.isValid() ? end > from : start >= from))
            answer.push_back(event);
    }
    return ServiceResponse::json(answer);
}

ServiceResponse CalendarRoutes::editEvent(const ServiceRequest &request)
{
    const QString userId = m_accounts.requireUser(request);
    const ordered_json body = request.json();
    Connection &connection = requireConnection(userId, textOf(body, "account_id"));
    if (connection.account.value("read_only", false))
        throw ServiceError(403, QStringLiteral("This account is read-only."));
    for (ordered_json &event : connection.events[textOf(body, "calendar_id")]) {
        if (textOf(event, "id") != textOf(body, "event_id"))
            continue;
        event["start"] = googleTime(body.value("start", ordered_json()));
        event["end"] = googleTime(body.value("end", ordered_json()));
        event["updated"] = utf8(nowText());
        const ordered_json moved = event;
        persist(userId);
        return ServiceResponse::json(moved);
    }
    throw ServiceError(404, QStringLiteral("event not found"));
}

ServiceResponse CalendarRoutes::savePreference(const ServiceRequest &request)
{
    const QString userId = m_accounts.requireUser(request);
    const ordered_json body = request.json();
    if (!body.contains("account_id") || !body.contains("calendar_id") || !body.value("visible", ordered_json()).is_boolean())
        throw ServiceError(400, QStringLiteral("account_id, calendar_id and visible are required"));
    const ordered_json preference = {{"account_id", body.at("account_id")}, {"calendar_id", body.at("calendar_id")},
                                     {"visible", body.at("visible")}, {"color", body.value("color", ordered_json())}};
    auto &preferences = m_users[userId].preferences;
    const auto same = std::ranges::find_if(preferences, [&](const ordered_json &existing) {
        return existing.at("account_id") == preference.at("account_id") &&
               existing.at("calendar_id") == preference.at("calendar_id");
    });
    if (same != preferences.end())
        *same = preference;
    else
        preferences.push_back(preference);
    persist(userId);
    return ServiceResponse::noContent();
}

} // namespace quellory
