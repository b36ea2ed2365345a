/*
 * Fetches the feed's pages and its present position over HTTP and turns them into the structures
 * the pull merges. fetchChangesPage() passes the answer's text to readChangesPage(), which falls
 * back to parseChangesPage() on the whole tree when the text reader declines. Tree parsing is
 * lenient, skipping members of an unexpected type, while fetchFreshCursor() throws for them. A
 * group's rows end up in a FeedRows, sorted by identifier so that lookups are binary searches.
 */
#include "core/sync/feed/change_feed.h"

#include "core/api/api_error.h"
#include "core/sync/feed/changes_page_text.h"
#include "platform/http/http_client.h"

#include <algorithm>
#include <stdexcept>

namespace quellory {
namespace {

const auto kSkipRetry = QStringLiteral("skipRetry");

// The value must be a JSON string, since get() throws for other types; callers check is_string()
// first.
QString textOf(const Json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

QStringList identifiersOf(const Json &object, const char *key)
{
    QStringList ids;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array())
        return ids;
    for (const Json &item : *found) {
        if (item.is_string())
            ids.push_back(textOf(item));
    }
    return ids;
}

// A number 1, the text "true" and null all read as false, so only a real JSON true can start a
// resync or ask for more pages.
bool isExactlyTrue(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

// Missing, null and wrongly typed members all give no value; an empty string is still a value.
std::optional<QString> optionalText(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return textOf(*found);
}

RequestOptions withoutRetry()
{
    RequestOptions options;
    options.extras.set(kSkipRetry, true);
    return options;
}

RequestOptions pageRequest()
{
    RequestOptions options = withoutRetry();
    options.responseKind = ResponseKind::feedPage;
    options.responseType = ResponseType::jsonText;
    return options;
}

// Turns an empty answer into {}, which fetchFreshCursor() then reads as all defaults; other
// non-objects pass through and are rejected there.
Json bodyAsObject(Json body)
{
    return body.is_null() ? Json::object() : std::move(body);
}

// Has to order as the constructor's sort does, by QString's own comparison; otherwise lower_bound
// would miss rows that are present.
bool identifierBefore(const FeedRows::Entry &entry, const QString &id)
{
    return entry.first < id;
}

} // namespace

FeedRows::FeedRows(std::vector<Entry> entries) : m_entries(std::move(entries))
{
    // The sort must be stable: entries sharing an identifier keep their input order, which is what
    // makes the last of a run the latest one given.
    if (!std::ranges::is_sorted(m_entries, {}, &Entry::first))
        std::ranges::stable_sort(m_entries, {}, &Entry::first);
    // Of a run of one identifier the last entry stays, moved to where the run starts.
    auto kept = m_entries.begin();
    // For a1, b1, b2, c1 the run of b ends at b2, which moves into b1's slot; c1 then moves up one
    // slot and the erase below drops the leftover fourth. Comparing kept with last avoids moving
    // an entry onto itself.
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++kept) {
        auto last = entry;
        while (last + 1 != m_entries.end() && (last + 1)->first == entry->first)
            ++last;
        if (kept != last)
            *kept = std::move(*last);
        entry = last + 1;
    }
    m_entries.erase(kept, m_entries.end());
}

// The pointer leads into the vector, so it holds only as long as the list is neither changed nor
// destroyed.
const FeedRow *FeedRows::find(const QString &id) const
{
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), id, identifierBefore);
    return found != m_entries.end() && found->first == id ? &found->second : nullptr;
}

const FeedRow &FeedRows::at(const QString &id) const
{
    if (const FeedRow *row = find(id))
        return *row;
    throw std::out_of_range("no feed row has this identifier");
}

ChangeGroup parseChangeGroup(const Json &object)
{
    ChangeGroup group;
    group.upserts = identifiersOf(object, "upserts");
    group.deletes = identifiersOf(object, "deletes");
    const auto rows = object.find("rows");
    // Leaves rows without a value, which differs from the empty list an empty array gives:
    // applyGroup() refetches the whole collection when there is no value.
    if (rows == object.end() || !rows->is_array())
        return group;
    std::vector<FeedRows::Entry> entries;
    for (const Json &row : *rows) {
        if (!row.is_object())
            continue;
        const auto id = row.find("id");
        // A row without a text "id" is dropped. If its identifier is among the upserts,
        // applyGroup() finds no row for it and refetches the collection.
        if (id != row.end() && id->is_string())
            entries.emplace_back(textOf(*id), FeedRow{dumpJson(row), versionOfJson(row), rowStateOf(row)});
    }
    group.rows.emplace(std::move(entries));
    return group;
}

ChangesPage parseChangesPage(const Json &body, const QString &cursorSent)
{
    ChangesPage page;
    page.nextCursor = cursorSent;
    if (!body.is_object())
        return page;
    if (const auto changes = body.find("changes"); changes != body.end() && changes->is_object()) {
        for (const auto &[name, group] : changes->items()) {
            if (group.is_object())
                page.changes.emplace_back(QString::fromStdString(name), parseChangeGroup(group));
        }
    }
    if (auto next = optionalText(body, "next_cursor"))
        page.nextCursor = *next;
    page.hasMore = isExactlyTrue(body, "has_more");
    page.resync = isExactlyTrue(body, "resync");
    page.heldBack = isExactlyTrue(body, "held_back");
    page.pruneHorizon = optionalText(body, "prune_horizon");
    return page;
}

ChangesPage readChangesPage(const QByteArray &body, const QString &cursorSent)
{
    if (std::optional<ChangesPage> page = readChangesPageText(body, cursorSent))
        return *std::move(page);
    // Text the reader leaves is read whole; an empty body is a null value, an empty page.
    return parseChangesPage(body.trimmed().isEmpty() ? Json() : parseJson(body), cursorSent);
}

CollectionChanges toCollectionChanges(const QString &collection, const ChangeGroup &group)
{
    CollectionChanges changes{collection, {}, group.deletes};
    for (const QString &id : group.upserts) {
        // at() throws for an unknown identifier, so contains() is asked first. Without a row, the
        // upsert "n1" becomes {"id": "n1"}.
        const bool hasRow = group.rows && group.rows->contains(id);
        changes.changed.push_back(hasRow ? group.rows->at(id).json() : Json{{"id", id.toStdString()}});
    }
    return changes;
}

CollectionChangeSet toCollectionChangeSet(const ChangesPage &page)
{
    CollectionChangeSet set;
    for (const auto &[name, group] : page.changes)
        set.push_back(toCollectionChanges(name, group));
    return set;
}

// Parameters are taken by value because pullChanges() starts the next page's fetch while it
// applies the current one and may leave it behind; the coroutine frame must own what it uses after
// suspending.
QCoro::Task<ChangesPage> fetchChangesPage(std::shared_ptr<HttpClient> client, QString cursor,
                                          std::optional<QString> horizon)
{
    QueryParameters query;
    query.add(QString::fromLatin1("since"), cursor);
    query.add(QString::fromLatin1("limit"), QString::number(kFeedPageLimit));
    if (horizon)
        query.add(QString::fromLatin1("horizon"), *horizon);
    query.add(QString::fromLatin1("include"), QString::fromLatin1("rows"));
    Response response = co_await client->get(QString::fromLatin1("/sync/changes"), query, pageRequest());
    // The page is read from its text: its rows reach the cache as the service wrote them, never
    // built as trees only to be written out again.
    if (const auto *text = std::get_if<QByteArray>(&response.data)) {
        try {
            co_return readChangesPage(*text, cursor);
        } catch (const JsonParseError &) {
            decodeResponseBody(response, *text, ResponseType::json); // fails as an answer that is not JSON
        }
    }
    co_return parseChangesPage(response.json(), cursor);
}

QCoro::Task<FeedCursor> fetchFreshCursor(std::shared_ptr<HttpClient> client)
{
    const Response response = co_await client->get(QString::fromLatin1("/sync/cursor"), {}, withoutRetry());
    const Json body = bodyAsObject(response.json());
    const QString label = QString::fromLatin1("SyncService.fetchFreshCursor");
    if (!body.is_object())
        throw ApiError::unreadableResponse(label + QString::fromLatin1(": expected an object"));
    // These defaults stand when a member is missing or null: {} gives cursor "0" with no horizon,
    // {"cursor": "42"} gives "42", and a numeric 42 throws.
    FeedCursor position{QString::fromLatin1("0"), std::nullopt};
    if (const auto cursor = body.find("cursor"); cursor != body.end() && !cursor->is_null()) {
        if (!cursor->is_string())
            throw ApiError::unreadableResponse(label + QString::fromLatin1(": \"cursor\" is not a text"));
        position.cursor = textOf(*cursor);
    }
    if (const auto horizon = body.find("prune_horizon"); horizon != body.end() && !horizon->is_null()) {
        if (!horizon->is_string())
            throw ApiError::unreadableResponse(label +
                                               QString::fromLatin1(": \"prune_horizon\" is not a text"));
        position.horizon = textOf(*horizon);
    }
    co_return position;
}

} // namespace quellory
