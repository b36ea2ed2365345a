/*
 * Serves three title searches over a user's data: keyword, hybrid and mentions. Each route finds
 * the user, parses the query string into a SearchAsk and returns the matches as JSON. Keyword and
 * hybrid share resultsFor(), which reads tasks and notes through the m_searched index of reduced
 * rows and differs only in the shape of the entries. Mentions cover more kinds and read full rows
 * from the entity store on every call, with their own rules for archived and completed rows.
 */
#include "tools/stand-in-service/search_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/row_index.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quellory {

// What the keyword and hybrid searches keep of a task or note: the fields they read, as stored, and
// the title to match.
struct SearchedRow {
    nlohmann::ordered_json fields;
    QString title;
    // None as soon as the title has one non-ASCII character; titleHolds() then falls back to Qt's
    // comparison.
    std::optional<std::string> lowerAsciiTitle;
};

namespace {

using nlohmann::ordered_json;

constexpr int kDefaultLimit = 20;

// The text in lower case when it is ASCII only, else none. Between ASCII texts, a match regardless of
// case is the same as a match of their lower-case forms, and much faster than Qt's case folding.
std::optional<std::string> lowerAscii(const QString &text)
{
    std::string lower;
    lower.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80)
            return std::nullopt;
        // Only A to Z are shifted: 'Q' is 81, and 81 - 65 + 97 gives 113, 'q'.
        lower.push_back(char(unit >= u'A' && unit <= u'Z' ? unit - u'A' + u'a' : unit));
    }
    return lower;
}

// The query is kept twice: as sent, to be echoed in the reply, and trimmed, to be matched.
struct SearchAsk {
    QString query;
    QString trimmed;
    std::optional<std::string> lowerAsciiTrimmed;
    int limit = kDefaultLimit;
    bool activeOnly = true;
    bool includeArchived = false;
};

SearchAsk askOf(const ServiceRequest &request)
{
    SearchAsk ask;
    // Only the parameter's presence is required. "q=" passes, and its empty text is found in every
    // title, so it lists everything the other filters let through.
    if (!request.query.hasQueryItem(QStringLiteral("q")))
        throw ServiceError(400, QStringLiteral("q is required"));
    ask.query = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    ask.trimmed = ask.query.trimmed();
    ask.lowerAsciiTrimmed = lowerAscii(ask.trimmed);
    bool valid = true;
    const QString limit = request.query.queryItemValue(QStringLiteral("limit"));
    // An empty "limit=" keeps the default of 20. Text that is no number, or one too large for an
    // int, clears `valid`; "0" and negatives parse but fail the range check below.
    if (!limit.isEmpty())
        ask.limit = limit.toInt(&valid);
    if (!valid || ask.limit < 1)
        throw ServiceError(400, QStringLiteral("limit must be a positive number"));
    // Any value other than "all", or none, leaves completed rows out; archived rows come in only
    // with exactly "true".
    ask.activeOnly = request.query.queryItemValue(QStringLiteral("status")) != QStringLiteral("all");
    ask.includeArchived =
        request.query.queryItemValue(QStringLiteral("include_archived")) == QStringLiteral("true");
    return ask;
}

// Missing, null and false count as not set, and anything else as set. This lets one test serve
// both flags such as is_archived and timestamps such as completed_at.
bool isSet(const ordered_json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && !found->is_null() && *found != false;
}

// A stored null is treated like a missing field. A value of another type than the fallback is
// returned as it is, so callers that convert it must expect a throw.
ordered_json valueOr(const ordered_json &row, const char *key, ordered_json fallback)
{
    const auto found = row.find(key);
    return found == row.end() || found->is_null() ? fallback : *found;
}

// Must name every field that matches() and entryOf() read: one left out here would look missing to
// them and quietly take its fallback.
constexpr std::array kSearchedFields = {"id",       "title",        "due_date",   "has_due_time",
                                        "priority", "completed_at", "is_archived"};

// Runs when the index reads a row, not on each search. A title that is neither null nor a string
// makes get() throw, which fails the search that triggered the read. Absent fields stay absent, so
// entryOf() supplies their fallbacks.
SearchedRow searchedPartOf(const ordered_json &row)
{
    SearchedRow searched{ordered_json::object(),
                         QString::fromStdString(valueOr(row, "title", "").get<std::string>()), std::nullopt};
    searched.lowerAsciiTitle = lowerAscii(searched.title);
    for (const char *key : kSearchedFields) {
        if (const auto found = row.find(key); found != row.end())
            searched.fields[key] = *found;
    }
    return searched;
}

// Whether the title holds the trimmed query regardless of case, as QString::contains decides.
bool titleHolds(const SearchedRow &row, const SearchAsk &ask)
{
    // Both sides must be ASCII for the byte search: "Quarterly Plan" and "PLAN" become "quarterly
    // plan" and "plan", found at offset 10. If either is not, Qt compares the original texts.
    if (row.lowerAsciiTitle && ask.lowerAsciiTrimmed)
        return std::string_view(*row.lowerAsciiTitle).find(*ask.lowerAsciiTrimmed) != std::string_view::npos;
    return row.title.contains(ask.trimmed, Qt::CaseInsensitive);
}

// The two filters are independent: a row both completed and archived shows up only with status=all
// and include_archived=true.
bool matches(const SearchedRow &row, const SearchAsk &ask)
{
    if (!titleHolds(row, ask))
        return false;
    if (ask.activeOnly && isSet(row.fields, "completed_at"))
        return false;
    return ask.includeArchived || !isSet(row.fields, "is_archived");
}

// One result entry; `nameKey` is "name" for the keyword search and "title" for the hybrid one.
ordered_json entryOf(const ordered_json &row, const char *entityType, const char *nameKey, bool withAlias)
{
    // The id is read with at(), which throws when it is missing, while the other fields fall back
    // to a default.
    ordered_json entry = {{"id", row.at("id")},
                          {"entity_type", entityType},
                          {nameKey, valueOr(row, "title", "")},
                          {"subtitle", nullptr},
                          {"due_date", valueOr(row, "due_date", nullptr)},
                          {"has_due_time", valueOr(row, "has_due_time", false)},
                          {"priority", valueOr(row, "priority", nullptr)},
                          {"completed_at", valueOr(row, "completed_at", nullptr)},
                          {"archived", isSet(row, "is_archived")}};
    if (withAlias)
        entry["matched_alias"] = nullptr;
    return entry;
}

// Tasks come before notes, each in creation order, so tasks can use up the limit. With a limit of
// 20, 25 matching tasks and 3 matching notes, the result holds 20 tasks and matchCount is 28.
ordered_json resultsFor(RowIndex<SearchedRow> &searched, const QString &userId, const SearchAsk &ask,
                        const char *nameKey, bool withAlias, int &matchCount)
{
    constexpr std::array kinds = {std::pair{"tasks", "task"}, std::pair{"notes", "note"}};
    ordered_json results = ordered_json::array();
    matchCount = 0;
    for (const auto &[collection, entityType] : kinds) {
        searched.visit(QString::fromLatin1(collection), userId, [&](const SearchedRow &row) {
            if (!matches(row, ask))
                return;
            ++matchCount;
            // Only the list stops growing at the limit; the walk goes on because matchCount has to
            // cover every match.
            if (int(results.size()) < ask.limit)
                results.push_back(entryOf(row.fields, entityType, nameKey, withAlias));
        });
    }
    return results;
}

// The mentionable kinds in the order their matches are listed: collection, kind word, name key.
struct MentionKind {
    const char *collection;
    const char *entityType;
    const char *nameKey;
};
// The order matters beyond display: earlier kinds fill the limit first, and later ones may not be
// reached.
constexpr std::array kMentionKinds = {
    MentionKind{"people", "person", "name"},        MentionKind{"organizations", "organization", "name"},
    MentionKind{"notes", "note", "title"},          MentionKind{"tasks", "task", "title"},
    MentionKind{"projects", "project", "name"},     MentionKind{"areas", "area", "name"},
    MentionKind{"goals", "goal", "title"},          MentionKind{"habits", "habit", "title"},
};

// A person shows the organization name, else the email, else null; a task shows its state; other
// kinds have no subtitle.
ordered_json mentionSubtitle(const ordered_json &row, const MentionKind &kind)
{
    if (QLatin1String(kind.entityType) == QLatin1String("person")) {
        const ordered_json organisation = valueOr(row, "organization_name", nullptr);
        return organisation.is_null() ? valueOr(row, "email", nullptr) : organisation;
    }
    if (QLatin1String(kind.entityType) == QLatin1String("task"))
        return isSet(row, "completed_at") ? "Completed" : "Active";
    return nullptr;
}

ordered_json mentionResults(const EntityStore &entities, const QString &userId, const SearchAsk &ask,
                            const QStringList &types)
{
    ordered_json results = ordered_json::array();
    for (const MentionKind &kind : kMentionKinds) {
        // No types means all kinds. A word that names no kind is ignored, so a list of only such
        // words gives no results.
        if (!types.isEmpty() && !types.contains(QLatin1String(kind.entityType)))
            continue;
        for (const ordered_json &row : entities.all(QString::fromLatin1(kind.collection), userId)) {
            // Leaves both loops at once, as this search reports no total, unlike resultsFor().
            if (int(results.size()) >= ask.limit)
                return results;
            const QString name = QString::fromStdString(valueOr(row, kind.nameKey, "").get<std::string>());
            // Nameless rows need their own test, because an empty query would match an empty name.
            if (name.isEmpty() || !name.contains(ask.trimmed, Qt::CaseInsensitive))
                continue;
            // Archived rows are left out whatever include_archived says, which is why "archived"
            // below is a constant false. Completed tasks stay in, as the status filter is not
            // consulted here.
            if (isSet(row, "is_archived") || isSet(row, "archived_at"))
                continue;
            results.push_back({{"id", row.at("id")},
                               {"entity_type", kind.entityType},
                               {"name", name.toStdString()},
                               {"subtitle", mentionSubtitle(row, kind)},
                               {"due_date", valueOr(row, "due_date", nullptr)},
                               {"has_due_time", valueOr(row, "has_due_time", false)},
                               {"priority", valueOr(row, "priority", nullptr)},
                               {"completed_at", valueOr(row, "completed_at", nullptr)},
                               {"archived", false},
                               {"matched_alias", nullptr}});
        }
    }
    return results;
}

} // namespace

SearchRoutes::SearchRoutes(EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts),
      m_searched(std::make_unique<RowIndex<SearchedRow>>(entities, searchedPartOf))
{
}

// Defined where SearchedRow is complete, since deleting m_searched destroys the entries it holds.
SearchRoutes::~SearchRoutes() = default;

// The handlers capture `this`, so this object has to live as long as the router may call them.
void SearchRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/search"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const SearchAsk ask = askOf(request);
        // Needed for the call only; the keyword reply does not report the count.
        int matchCount = 0;
        ordered_json body = {{"results", resultsFor(*m_searched, userId, ask, "name", true, matchCount)},
                             {"query", ask.query.toStdString()},
                             {"degraded", false}};
        return ServiceResponse::json(body);
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/search/mentions"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const SearchAsk ask = askOf(request);
        const QString types = request.query.queryItemValue(QStringLiteral("types"), QUrl::FullyDecoded);
        // Splitting an empty string would give a list with one empty word, which matches no kind,
        // instead of the empty list that stands for all. Words are not trimmed, so in "person,
        // task" the second is not recognised.
        const QStringList kinds = types.isEmpty() ? QStringList() : types.split(QLatin1Char(','));
        ordered_json body = {{"results", mentionResults(m_entities, userId, ask, kinds)},
                             {"query", ask.query.toStdString()},
                             {"degraded", false}};
        return ServiceResponse::json(body);
    });
    router.add(
        QStringLiteral("GET"), QStringLiteral("/search/hybrid"), [this](const ServiceRequest &request) {
            const QString userId = m_accounts.requireUser(request);
            const SearchAsk ask = askOf(request);
            const QString strategy = request.query.queryItemValue(QStringLiteral("strategy"));
            int matchCount = 0;
            // Has to run before the body is built, as it fills the matchCount reported there. The
            // strategy is only echoed, with "balanced" when absent, and does not affect the
            // matching.
            ordered_json results = resultsFor(*m_searched, userId, ask, "title", false, matchCount);
            ordered_json body = {{"results", std::move(results)},
                                 {"query", ask.query.toStdString()},
                                 {"strategy", strategy.isEmpty() ? "balanced" : strategy.toStdString()},
                                 {"total_keyword_matches", matchCount},
                                 {"total_semantic_matches", 0},
                                 {"degraded", false}};
            return ServiceResponse::json(body);
        });
}

} // namespace quellory
