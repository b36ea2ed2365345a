/*
 * Finds the tasks and notes a user created on one calendar day, by shifting each creation time by
 * the caller's offset from UTC and comparing dates. It keeps no index by day: each request goes
 * through the user's rows from the entity store. Matching tasks come before matching notes, each
 * group in the order the store returns it.
 */
#include "tools/stand-in-service/date_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"

#include <QDateTime>
#include <QUrl>

namespace quellory {

namespace {

using nlohmann::ordered_json;

// A missing parameter counts as 0, but one that is present and empty or not a number is refused
// with 400. Both bounds are allowed: 1440 passes, 1441 does not.
int offsetMinutes(const ServiceRequest &request)
{
    const QString name = QStringLiteral("tz_offset_minutes");
    if (!request.query.hasQueryItem(name))
        return 0;
    bool valid = false;
    const int minutes = request.query.queryItemValue(name, QUrl::FullyDecoded).toInt(&valid);
    if (!valid || minutes < -24 * 60 || minutes > 24 * 60)
        throw ServiceError(400, QStringLiteral("tz_offset_minutes must be a number of minutes"));
    return minutes;
}

} // namespace

DateRoutes::DateRoutes(EntityStore &entities, AccountStore &accounts) : m_entities(entities), m_accounts(accounts)
{
}

void DateRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/dates/:date/entities"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const QString text = QUrl::fromPercentEncoding(request.params.value(QStringLiteral("date")).toUtf8());
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid() || text.size() != 10)
            throw ServiceError(400, QStringLiteral("date must be YYYY-MM-DD"));
        const int offset = offsetMinutes(request);
        ordered_json entities = ordered_json::array();
        for (const auto &[kind, word] : {std::pair{"tasks", "task"}, std::pair{"notes", "note"}}) {
            for (const ordered_json &row : m_entities.all(QString::fromLatin1(kind), userId)) {
                const QString created = QString::fromStdString(row.value("created_at", std::string()));
                const QDateTime at = QDateTime::fromString(created, Qt::ISODateWithMs);
                // With an offset of 60, 2024-03-01T23:30Z becomes 00:30 on 2024-03-02 and counts
                // for the second day. A row whose time does not parse is skipped rather than
                // failing the request.
                if (!at.isValid() || at.toUTC().addSecs(qint64(offset) * 60).date() != day)
                    continue;
                entities.push_back({{"entity_type", word},
                                    {"entity_id", row.value("id", std::string())},
                                    {"title", row.value("title", std::string())},
                                    {"created_at", created.toStdString()}});
            }
        }
        // Counted before the reply is built, since the list is moved into it ahead of the total.
        const auto total = entities.size();
        return ServiceResponse::json(
            {{"date", text.toStdString()}, {"entities", std::move(entities)}, {"total", total}});
    });
}

} // namespace quellory
