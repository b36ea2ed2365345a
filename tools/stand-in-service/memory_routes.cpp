/*
 * Answers the routes for a user's memories, the dates hidden from them and the items suppressed in
 * them. The three lists are separate kinds of rows in the entity store, and this class keeps no
 * state of its own besides references to the stores. Short handlers are written in registerRoutes;
 * paging and feedback have their own methods. The hide and unhide routes for dates work together
 * through a shared row id made of month and day.
 */
#include "tools/stand-in-service/memory_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"

#include <QDate>

#include <algorithm>

namespace quellory {

namespace {

const QString kMemories = QStringLiteral("memories");
const QString kHiddenDates = QStringLiteral("memory_hidden_dates");
const QString kSuppressions = QStringLiteral("memory_suppressions");

} // namespace

MemoryRoutes::MemoryRoutes(EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts)
{
}

// The handlers capture this, so the object must outlive the router's use of them.
void MemoryRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/memories/today"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        // Starts as JSON null, which is the answer when there is no memory or all are hidden.
        nlohmann::ordered_json memory;
        for (const nlohmann::ordered_json &row : m_entities.all(QStringLiteral("memories"), userId)) {
            const auto hidden = row.find("is_hidden");
            // A row without the flag counts as visible. The loop does not stop at the first match,
            // so the last visible row in the store's order is the one answered.
            if (hidden == row.end() || *hidden != true)
                memory = row;
        }
        return ServiceResponse::json({{"memory", memory}});
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/memories"),
               [this](const ServiceRequest &request) { return history(request); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/memories"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        qint64 removed = 0;
        for (const nlohmann::ordered_json &row : m_entities.all(kMemories, userId)) {
            // The rows are removed one by one and counted, and the count is the answer; a user
            // without memories gets 0.
            m_entities.remove(kMemories, userId, QString::fromStdString(row.at("id").get<std::string>()));
            ++removed;
        }
        return ServiceResponse::json({{"removed", removed}});
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/memories/:id"), [this](const ServiceRequest &request) {
        m_entities.remove(kMemories, m_accounts.requireUser(request), request.params.value(QStringLiteral("id")));
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/memories/:id/seen"), [this](const ServiceRequest &request) {
        // The row is looked up but not used, and no mark is written to it.
        m_entities.get(kMemories, m_accounts.requireUser(request), request.params.value(QStringLiteral("id")));
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("POST"), QStringLiteral("/memories/:id/dismiss"), [this](const ServiceRequest &request) {
        // Only sets the flag that /memories/today checks. The row stays, and the history, which
        // does not look at the flag, still lists it.
        m_entities.update(kMemories, m_accounts.requireUser(request), request.params.value(QStringLiteral("id")),
                          {{"is_hidden", true}});
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("PUT"), QStringLiteral("/memories/:id/feedback"),
               [this](const ServiceRequest &request) { return setFeedback(request, false); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/memories/:id/feedback"),
               [this](const ServiceRequest &request) { return setFeedback(request, true); });
    router.add(QStringLiteral("POST"), QStringLiteral("/memories/dates/:date/hide"), [this](const ServiceRequest &request) {
        // The year takes part in the check although it is dropped afterwards: 2024-02-29 is
        // accepted, 2023-02-29 is no real date and answers 400.
        const QDate day = QDate::fromString(request.params.value(QStringLiteral("date")), Qt::ISODate);
        if (!day.isValid())
            throw ServiceError(400, QStringLiteral("the date must be YYYY-MM-DD"));
        const QString userId = m_accounts.requireUser(request);
        // Both numbers are padded to two digits, so 2024-03-09 gives "03-09". The id leaves out
        // the year, so one row stands for that day in each year.
        const QString id = QStringLiteral("%1-%2").arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.day(), 2, 10, QLatin1Char('0'));
        // Hiding 2023-03-09 after 2024-03-09 finds the row "03-09" and creates no second one; the
        // answer is 204 either way.
        if (!m_entities.current(kHiddenDates, userId, id))
            m_entities.create(kHiddenDates, userId, {{"id", id.toStdString()}, {"month", day.month()}, {"day", day.day()}});
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/memories/dates/:key/hide"), [this](const ServiceRequest &request) {
        // Drops the first five characters, the year and its dash, so "2024-03-09" gives "03-09",
        // the id the hide route made. The padding there and the cut here must stay in step. The
        // key is not checked to be a date.
        m_entities.remove(kHiddenDates, m_accounts.requireUser(request), request.params.value(QStringLiteral("key")).mid(5));
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/memories/hidden-dates"), [this](const ServiceRequest &request) {
        nlohmann::ordered_json dates = nlohmann::ordered_json::array();
        for (const nlohmann::ordered_json &row : m_entities.all(kHiddenDates, m_accounts.requireUser(request)))
            dates.push_back({{"month", row.at("month")}, {"day", row.at("day")}});
        return ServiceResponse::json({{"dates", dates}});
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/memories/suppressions"), [this](const ServiceRequest &request) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const nlohmann::ordered_json &row : m_entities.all(kSuppressions, m_accounts.requireUser(request)))
            items.push_back({{"entity_type", row.at("entity_type")}, {"entity_id", row.at("entity_id")},
                             {"title", row.value("title", nlohmann::ordered_json())}});
        return ServiceResponse::json({{"items", items}});
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/memories/suppressions/:type/:id"),
               [this](const ServiceRequest &request) {
                   const QString userId = m_accounts.requireUser(request);
                   const QString type = request.params.value(QStringLiteral("type"));
                   const QString id = request.params.value(QStringLiteral("id"));
                   // The path names the suppressed item, not the suppression row, so the rows are
                   // searched by their fields. Each match is removed, and finding none still
                   // answers 204.
                   for (const nlohmann::ordered_json &row : m_entities.all(kSuppressions, userId)) {
                       if (row.value("entity_type", std::string()) == type.toStdString() &&
                           row.value("entity_id", std::string()) == id.toStdString())
                           m_entities.remove(kSuppressions, userId, QString::fromStdString(row.at("id").get<std::string>()));
                   }
                   return ServiceResponse::noContent();
               });
}

// Sorts all rows and cuts one page out of them. The cursor is the index of the page's first row,
// written as text, so rows added or removed between two requests shift the pages.
ServiceResponse MemoryRoutes::history(const ServiceRequest &request) const
{
    std::vector<nlohmann::ordered_json> rows = m_entities.all(kMemories, m_accounts.requireUser(request));
    std::stable_sort(rows.begin(), rows.end(), [](const nlohmann::ordered_json &a, const nlohmann::ordered_json &b) {
        // Latest date first, compared as text, which is right for dates written year first with
        // padded numbers. A row without a date reads as empty and goes last; the stable sort keeps
        // the store's order within a day.
        return a.value("local_date", std::string()) > b.value("local_date", std::string());
    });
    // A missing or unreadable limit parses as 0 and is raised to 1. The cursor below falls back to
    // 0 in the same way, the first page.
    const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 100);
    const int offset = std::max(0, request.query.queryItemValue(QStringLiteral("cursor")).toInt());
    nlohmann::ordered_json page = nlohmann::ordered_json::array();
    for (int i = offset; i < int(rows.size()) && i < offset + limit; ++i)
        page.push_back(rows[std::size_t(i)]);
    const int next = offset + limit;
    // With 25 rows, limit 10 and cursor "10", the page holds rows 10 to 19 and the next cursor is
    // "20". From there 30 is past the end, so the cursor is null and the client stops.
    return ServiceResponse::json({{"memories", page},
                                  {"next_cursor", next < int(rows.size()) ? nlohmann::ordered_json(std::to_string(next))
                                                                          : nlohmann::ordered_json()}});
}

// Serves both feedback routes. With clear set the body is not read and null is stored as the
// feedback. Otherwise the body is checked first, so a wrong value answers 400 before the user is
// even looked up.
ServiceResponse MemoryRoutes::setFeedback(const ServiceRequest &request, bool clear) const
{
    nlohmann::ordered_json feedback;
    if (!clear) {
        const nlohmann::ordered_json body = request.json();
        // value() throws on anything but an object, hence the test. Another kind of body gives an
        // empty string and is refused by the next check, so the reason below is read only from an
        // object.
        const std::string value = body.is_object() ? body.value("value", std::string()) : std::string();
        if (value != "positive" && value != "negative")
            throw ServiceError(400, QStringLiteral("value must be positive or negative"));
        feedback = {{"value", value}, {"reason", body.value("reason", nlohmann::ordered_json())}};
    }
    return ServiceResponse::json(m_entities.update(kMemories, m_accounts.requireUser(request),
                                                   request.params.value(QStringLiteral("id")), {{"feedback", feedback}}));
}

} // namespace quellory
