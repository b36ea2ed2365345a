/*
 * Answers the HTTP routes that create, list, rate and remove links between a user's items. A
 * handler first settles the user, then turns the request's type and id into an Item. The reads go
 * through linksAt, which joins the rows held in m_stored with the links worked out from the items
 * through m_derived; entityLinks, backlinks and suggestionsOf differ in the side and state they
 * ask it for and in how they order and shape the result. Writes go to m_entities, not to the two
 * indexes built over it. Bad input leaves a handler as a thrown ServiceError with the HTTP status.
 */
#include "tools/stand-in-service/link_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/derived_links.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/row_index.h"

#include <QHash>

#include <algorithm>

namespace quellory {

namespace {

using nlohmann::ordered_json;

const QString kLinks = QStringLiteral("links");
// Suggestions answered without "all".
constexpr std::size_t kShortList = 5;

// A missing key, a null and a number all read as an empty string, so callers can compare a field
// without checking its type first. A null "feedback_verdict", for instance, simply differs from
// "rejected". It also works on a body that is no object, where find gives end().
QString textOf(const ordered_json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// Unlike textOf this keeps the value's JSON type, and it turns a missing key into null, so an
// answer has the key even when the row lacks it.
ordered_json nullable(const ordered_json &row, const char *key)
{
    const auto found = row.find(key);
    return found == row.end() ? ordered_json() : *found;
}

// The one check on item references from bodies, paths and queries. The Item keeps the item kind
// ("task"), not the store's kind ("tasks"), so code that reads the entity store has to map it with
// linkStoreKind again.
LinkRoutes::Item requireItem(const QString &kind, const QString &id)
{
    if (linkStoreKind(kind).isEmpty() || id.isEmpty())
        throw ServiceError(400, QStringLiteral("a known entity type and an entity id are required"));
    return {kind, id};
}

LinkRoutes::Item itemOfQuery(const ServiceRequest &request)
{
    // The id is fully decoded because queryItemValue by default leaves some percent codes, such as
    // "%25", as they are, and the id would then not match the stored one. The type needs no such
    // care: only the plain words of linkStoreKind pass.
    return requireItem(request.query.queryItemValue(QStringLiteral("entity_type")),
                       request.query.queryItemValue(QStringLiteral("entity_id"), QUrl::FullyDecoded));
}

LinkRoutes::Item itemOfPath(const ServiceRequest &request)
{
    return requireItem(request.params.value(QStringLiteral("type")), request.params.value(QStringLiteral("id")));
}

// The key a link is found under at one end: "source:task:t1".
QString endKey(const char *side, const QString &kind, const QString &id)
{
    return QLatin1String(side) + QLatin1Char(':') + kind + QLatin1Char(':') + id;
}

// Gives each stored link two keys. A link from note n1 to task t1 is found under "source:note:n1"
// and "target:task:t1", so one lookup answers for one side. linksAt and create build their lookup
// keys with the same endKey; a change of the format must stay in that function.
std::vector<QString> endKeysOf(const ordered_json &link)
{
    return {endKey("source", textOf(link, "source_type"), textOf(link, "source_id")),
            endKey("target", textOf(link, "target_type"), textOf(link, "target_id"))};
}

// A row that gives links is found under every item it mentions.
QString mentionKey(const QString &kind, const QString &id)
{
    return QStringLiteral("mentions:") + kind + QLatin1Char(':') + id;
}

std::vector<QString> derivedKeysOf(const DerivedFrom &from)
{
    std::vector<QString> keys;
    for (const DerivedEnd &end : from.ends) {
        // Only mentions become keys. An end with another relation, such as the project a task is
        // filed in, gets none, so a lookup from that project does not reach the task.
        if (end.relation == DerivedEnd::Mention)
            keys.push_back(mentionKey(end.kind, end.id));
    }
    return keys;
}

// Compares the link's own fields with the item; the side is the prefix of the field names, so
// "source" reads "source_type" and "source_id".
bool isEnd(const ordered_json &link, const char *side, const LinkRoutes::Item &item)
{
    const std::string prefix(side);
    return textOf(link, (prefix + "_type").c_str()) == item.kind && textOf(link, (prefix + "_id").c_str()) == item.id;
}

// Newest first; equal times by identifier, so pages stay stable.
void newestFirst(std::vector<ordered_json> &links)
{
    // Times are compared as text, which follows the clock only while the rows write them in one
    // fixed-width format. A link without "created_at" reads as empty and sorts last. The
    // identifier runs downwards here, whereas suggestionsOf breaks its ties upwards.
    std::ranges::stable_sort(links, [](const ordered_json &a, const ordered_json &b) {
        const QString at = textOf(a, "created_at");
        const QString bt = textOf(b, "created_at");
        return at != bt ? at > bt : textOf(a, "id") > textOf(b, "id");
    });
}

} // namespace

// The entity store's kind of each item kind a link can join.
QString linkStoreKind(const QString &kind)
{
    // A table and not an added "s", since "person" becomes "people". A kind that is not listed
    // gives an empty string, which requireItem takes as the sign of an unknown kind. Adding an
    // item kind here also makes the routes accept it.
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("task"), QStringLiteral("tasks")},      {QStringLiteral("note"), QStringLiteral("notes")},
        {QStringLiteral("project"), QStringLiteral("projects")}, {QStringLiteral("area"), QStringLiteral("areas")},
        {QStringLiteral("person"), QStringLiteral("people")},    {QStringLiteral("organization"), QStringLiteral("organizations")},
        {QStringLiteral("goal"), QStringLiteral("goals")},       {QStringLiteral("habit"), QStringLiteral("habits")},
    };
    return kinds.value(kind);
}

// Each index gets a function that makes an entry from a row and one that lists the entry's keys.
// m_stored keeps the whole link row under its two ends; m_derived keeps what derivedFrom takes out
// of an item row, under the items it mentions.
LinkRoutes::LinkRoutes(EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts),
      m_stored(std::make_unique<RowIndex<ordered_json>>(
          entities, [](const ordered_json &link) { return link; }, endKeysOf)),
      m_derived(std::make_unique<RowIndex<DerivedFrom>>(entities, derivedFrom, derivedKeysOf))
{
}

// Defined here because the header only forward-declares RowIndex, and the unique_ptr members need
// the complete type to delete their indexes.
LinkRoutes::~LinkRoutes() = default;

// The two sides search differently. Outgoing links all come from the item's own row, so one
// visitRow by id is enough. Incoming ones may come from a row of any source kind, so each kind is
// searched by the mention key.
std::vector<ordered_json> LinkRoutes::derivedLinksAt(const QString &userId, const char *side,
                                                     const Item &item) const
{
    std::vector<ordered_json> links;
    // Goes through string_view to compare the characters; == on two const char pointers would
    // compare addresses.
    const bool outgoing = std::string_view(side) == "source";
    for (const QString &kind : derivedLinkSources()) {
        if (outgoing && kind != item.kind)
            continue;
        // Where an item is filed shows on the item itself, not as an incoming link of the project, area
        // or organisation that holds it.
        const auto wanted = [&](const DerivedEnd &end) {
            // A row that mentions both t1 and t2 is found under either key, and without this test
            // a query for t1 would also get the link to t2. An outgoing query wants every end of
            // the row, filing included.
            return outgoing ||
                   (end.relation == DerivedEnd::Mention && end.kind == item.kind && end.id == item.id);
        };
        const auto append = [&](const DerivedFrom &from) {
            appendDerivedLinks(m_entities, userId, kind, from, wanted, links);
        };
        if (outgoing)
            m_derived->visitRow(linkStoreKind(kind), userId, item.id, append);
        else
            m_derived->visitKey(linkStoreKind(kind), userId, mentionKey(item.kind, item.id), append);
    }
    return links;
}

// Stored and derived links pass the same filter and are then sorted together, so callers cannot
// tell from the order where a link came from. A state other than "established" gives stored rows
// only.
std::vector<ordered_json> LinkRoutes::linksAt(const QString &userId, const char *side, const Item &item,
                                              QStringView state) const
{
    std::vector<ordered_json> links;
    // A relationship the user rejected shows nowhere.
    const auto take = [&](const ordered_json &link) {
        // The verdict needs its own test because feedback leaves a rejected link in the state it
        // was found in: a rejected suggestion is still "inferred" and would otherwise come back.
        if (isEnd(link, side, item) && textOf(link, "relationship_state") == state &&
            textOf(link, "feedback_verdict") != u"rejected")
            links.push_back(link);
    };
    m_stored->visitKey(kLinks, userId, endKey(side, item.kind, item.id), take);
    // The derived links are all in force.
    if (state == u"established") {
        for (const ordered_json &link : derivedLinksAt(userId, side, item))
            take(link);
    }
    newestFirst(links);
    return links;
}

// Gives no value when the user has no such row. Callers treat that as an unknown title, not as an
// error, so a link whose other end is gone is still listed.
std::optional<ordered_json> LinkRoutes::itemRow(const QString &userId, const QString &kind, const QString &id) const
{
    return m_entities.current(linkStoreKind(kind), userId, id);
}

QString LinkRoutes::titleOf(const QString &userId, const QString &kind, const QString &id) const
{
    const auto row = itemRow(userId, kind, id);
    return row ? itemTitle(kind, *row) : QString();
}

// The handlers capture this, so the object has to outlive the router's use of them.
void LinkRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("POST"), QStringLiteral("/links"),
               [this](const ServiceRequest &request) { return create(request); });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/links/:id"), [this](const ServiceRequest &request) {
        const QString userId = m_accounts.requireUser(request);
        const QString id = request.params.value(QStringLiteral("id"));
        // The lookup is made for this user, so an id that exists only among another user's links
        // answers 404 as well.
        if (!m_entities.current(kLinks, userId, id))
            throw ServiceError(404, QStringLiteral("link not found"));
        m_entities.remove(kLinks, userId, id);
        return ServiceResponse::noContent();
    });
    router.add(QStringLiteral("GET"), QStringLiteral("/links/entity/:type/:id"),
               [this](const ServiceRequest &request) { return entityLinks(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/links/backlinks/:type/:id"),
               [this](const ServiceRequest &request) { return backlinks(request); });
    router.add(QStringLiteral("GET"), QStringLiteral("/links/suggestions/count"),
               [this](const ServiceRequest &request) { return suggestionCount(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/graph/relationships/:id/feedback"),
               [this](const ServiceRequest &request) { return feedback(request); });
    for (const QString &path : {QStringLiteral("/links/suggestions"), QStringLiteral("/graph/suggestions")})
        router.add(QStringLiteral("GET"), path, [this](const ServiceRequest &request) { return suggestions(request); });
}

// Checks run from cheap to costly and nothing is stored until all have passed: the form of both
// ends (400), their existence (404), then a duplicate (409).
ServiceResponse LinkRoutes::create(const ServiceRequest &request)
{
    const QString userId = m_accounts.requireUser(request);
    const ordered_json body = request.json();
    // A body that is no object has no readable fields, so it fails here with 400 like one without
    // the keys.
    const Item source = requireItem(textOf(body, "source_type"), textOf(body, "source_id"));
    const Item target = requireItem(textOf(body, "target_type"), textOf(body, "target_id"));
    for (const Item &end : {source, target}) {
        if (!m_entities.current(linkStoreKind(end.kind), userId, end.id))
            throw ServiceError(404, end.kind + QStringLiteral(" not found"));
    }
    // Looks at the stored rows directly and not through linksAt, so a link in any state conflicts,
    // even a suggestion or one the user rejected. The link type plays no part: a second link
    // between the same ends with another "link_type" is refused too. Direction does count, so t1
    // to n1 does not block n1 to t1. The throw from the visitor ends the search.
    m_stored->visitKey(kLinks, userId, endKey("source", source.kind, source.id),
                       [&](const ordered_json &link) {
                           if (isEnd(link, "source", source) && isEnd(link, "target", target))
                               throw ServiceError(409, QStringLiteral("link exists"),
                                                  ordered_json{{"conflict", "link_exists"}});
                       });
    // A missing, empty or non-text "link_type" becomes "related".
    const QString linkType = textOf(body, "link_type");
    ordered_json fields = {{"source_type", source.kind.toStdString()}, {"source_id", source.id.toStdString()},
                           {"target_type", target.kind.toStdString()}, {"target_id", target.id.toStdString()},
                           {"link_type", linkType.isEmpty() ? "related" : linkType.toStdString()},
                           {"relation_type", nullable(body, "relation_type")},
                           {"source_kind", "manual"},
                           {"relationship_state", "established"},
                           {"explanation", ordered_json()},
                           {"context_snippet", ordered_json()}};
    // The answer is built from the row that create returns, because "id" and "created_at" are not
    // among the fields passed in.
    const ordered_json link = m_entities.create(kLinks, userId, fields);
    return ServiceResponse::json({{"id", link.at("id")},
                                  {"source_type", link.at("source_type")},
                                  {"source_id", link.at("source_id")},
                                  {"target_type", link.at("target_type")},
                                  {"target_id", link.at("target_id")},
                                  {"link_type", link.at("link_type")},
                                  {"created_at", link.at("created_at")}},
                                 201);
}

ServiceResponse LinkRoutes::entityLinks(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Item item = itemOfPath(request);
    ordered_json rows = ordered_json::array();
    std::vector<ordered_json> links = linksAt(userId, "source", item, u"established");
    // Moves the structural links behind the others. The partition must be stable, or both groups
    // would lose the newest-first order from linksAt.
    std::ranges::stable_partition(
        links, [](const ordered_json &link) { return textOf(link, "source_kind") != u"structural"; });
    for (const ordered_json &link : links) {
        const QString kind = textOf(link, "target_type");
        const QString id = textOf(link, "target_id");
        // The target row is fetched once and serves both the title and the completion. If it is
        // missing, the title is empty and "is_completed" is false.
        const auto target = itemRow(userId, kind, id);
        const ordered_json completed = target ? nullable(*target, "completed_at") : ordered_json();
        const QString title = target ? itemTitle(kind, *target) : QString();
        // Keys read with at() must be in the row, since at() throws when they are missing; those
        // read with nullable may be left out. Rows put into the store by other means have to
        // follow this too.
        rows.push_back({{"id", link.at("id")},
                        {"entity_type", link.at("target_type")},
                        {"entity_id", link.at("target_id")},
                        {"canonical_id", link.at("target_id")},
                        {"stack_count", 1},
                        {"title", title.toStdString()},
                        {"link_type", link.at("link_type")},
                        {"context_snippet", nullable(link, "context_snippet")},
                        {"is_completed", !completed.is_null()},
                        {"completed_at", completed},
                        {"source_kind", link.at("source_kind")},
                        {"relation_type", nullable(link, "relation_type")},
                        {"weight", 1.0},
                        {"relationship_state", link.at("relationship_state")},
                        {"feedback_verdict", nullable(link, "feedback_verdict")},
                        {"explanation", nullable(link, "explanation")}});
    }
    return ServiceResponse::json({{"links", rows}, {"has_more", false}});
}

ServiceResponse LinkRoutes::backlinks(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Item item = itemOfPath(request);
    // A missing, unreadable, zero or negative limit becomes 0 here, which the loop reads as 20;
    // anything above 100 becomes 100.
    const int limit = std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 0, 100);
    const int offset = std::max(0, request.query.queryItemValue(QStringLiteral("offset")).toInt());
    const std::vector<ordered_json> links = linksAt(userId, "target", item, u"established");
    ordered_json rows = ordered_json::array();
    // With 45 links, offset 40 and no limit, this answers the last 5. An offset past the end gives
    // an empty list. Titles are looked up inside the loop, so only for the rows on the page.
    for (std::size_t i = std::size_t(offset); i < links.size() && rows.size() < std::size_t(limit ? limit : 20); ++i) {
        const ordered_json &link = links[i];
        const QString title = titleOf(userId, textOf(link, "source_type"), textOf(link, "source_id"));
        rows.push_back({{"link_id", link.at("id")},
                        {"source_type", link.at("source_type")},
                        {"source_id", link.at("source_id")},
                        {"canonical_id", link.at("source_id")},
                        {"stack_count", 1},
                        {"title", title.toStdString()},
                        {"link_type", link.at("link_type")},
                        {"snippet", nullable(link, "context_snippet")},
                        {"relation_type", nullable(link, "relation_type")},
                        {"source_kind", link.at("source_kind")},
                        {"relationship_state", link.at("relationship_state")},
                        {"feedback_verdict", nullable(link, "feedback_verdict")},
                        {"link_created_at", link.at("created_at")},
                        {"explanation", nullable(link, "explanation")}});
    }
    return ServiceResponse::json(rows);
}

// Shared by the list and the count, so both see the same suggestions. Asks linksAt once for each
// side and names the opposite end, so the caller gets the other item whichever way the link
// points.
std::vector<LinkRoutes::Suggestion> LinkRoutes::suggestionsOf(const QString &userId, const Item &item) const
{
    std::vector<Suggestion> found;
    for (const char *side : {"source", "target"}) {
        const char *other = std::string_view(side) == "source" ? "target" : "source";
        for (ordered_json &link : linksAt(userId, side, item, u"inferred")) {
            const std::string prefix(other);
            // The end and the weight must be read before the link is moved into the result below.
            Item end{textOf(link, (prefix + "_type").c_str()), textOf(link, (prefix + "_id").c_str())};
            const auto weight = link.find("weight");
            // A weight that is missing or not a number counts as 0.5, both for the order and in
            // the answer.
            const double value = weight != link.end() && weight->is_number() ? weight->get<double>() : 0.5;
            found.push_back({std::move(link), std::move(end), value});
        }
    }
    // Heaviest first, equal weights by identifier: the order the cursor "weight:id" pages through.
    std::ranges::stable_sort(found, [](const Suggestion &a, const Suggestion &b) {
        return a.weight != b.weight ? a.weight > b.weight : textOf(a.link, "id") < textOf(b.link, "id");
    });
    return found;
}

ServiceResponse LinkRoutes::suggestions(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Item item = itemOfQuery(request);
    std::vector<Suggestion> found = suggestionsOf(userId, item);
    const bool all = request.query.queryItemValue(QStringLiteral("all")) == u"true";
    std::size_t first = 0;
    std::size_t limit = kShortList;
    if (all) {
        // With "all", a missing or unreadable limit parses as 0 and is raised to 1. Without "all",
        // limit and cursor are not read.
        limit =
            std::size_t(std::clamp(request.query.queryItemValue(QStringLiteral("limit")).toInt(), 1, 100));
        const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded);
        if (!cursor.isEmpty()) {
            const double weight = cursor.section(QLatin1Char(':'), 0, 0).toDouble();
            // Takes everything after the first colon, so an id that contains colons stays whole.
            const QString id = cursor.section(QLatin1Char(':'), 1);
            // Skips what sorts up to and including the cursor, by the same order as suggestionsOf.
            // With 0.9:a, 0.5:a, 0.5:b and 0.5:c, the cursor "0.5:b" skips three and the page
            // starts at 0.5:c. The cursor is a place in the order and not a count, so a suggestion
            // that was confirmed or rejected meanwhile does not shift the next page. Equal weights
            // are matched exactly, so the weight must be sent back unrounded.
            while (first < found.size() &&
                   (found[first].weight > weight ||
                    (found[first].weight == weight && textOf(found[first].link, "id") <= id)))
                ++first;
        }
    }
    ordered_json rows = ordered_json::array();
    for (std::size_t i = first; i < found.size() && rows.size() < limit; ++i) {
        const Suggestion &suggestion = found[i];
        const ordered_json &link = suggestion.link;
        const QString title = titleOf(userId, suggestion.other.kind, suggestion.other.id);
        rows.push_back({{"id", link.at("id")},
                        {"entity_type", suggestion.other.kind.toStdString()},
                        {"entity_id", suggestion.other.id.toStdString()},
                        {"title", title.toStdString()},
                        {"link_type", link.at("link_type")},
                        {"source_kind", link.at("source_kind")},
                        {"relation_type", nullable(link, "relation_type")},
                        {"weight", suggestion.weight},
                        {"relationship_state", "inferred"},
                        {"feedback_verdict", nullable(link, "feedback_verdict")},
                        {"explanation", nullable(link, "explanation")}});
    }
    return ServiceResponse::json(rows);
}

ServiceResponse LinkRoutes::suggestionCount(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    // Counts the full list: with 12 suggestions this says 12, while the short answer shows 5.
    return ServiceResponse::json({{"count", suggestionsOf(userId, itemOfQuery(request)).size()}});
}

// Stores the verdict together with the state the link had before the first one. An inferred link
// that is confirmed becomes "established" with "found_state" "inferred"; a later "neutral" reads
// that and makes it "inferred" again.
ServiceResponse LinkRoutes::feedback(const ServiceRequest &request)
{
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    const ordered_json body = request.json();
    const QString verdict = textOf(body, "verdict");
    if (verdict != u"confirmed" && verdict != u"rejected" && verdict != u"neutral")
        throw ServiceError(400, QStringLiteral("verdict must be confirmed, rejected or neutral"));
    // An explicit null counts as no reason and is accepted with each verdict.
    if (body.contains("reason") && !body.at("reason").is_null() && verdict != u"rejected")
        throw ServiceError(400, QStringLiteral("a reason is valid only when rejecting"));
    const std::optional<ordered_json> link = m_entities.current(kLinks, userId, id);
    if (!link)
        throw ServiceError(404, QStringLiteral("relationship not found"));
    // The state the service found it in comes back when the user takes the verdict back.
    const QString found =
        link->contains("found_state") ? textOf(*link, "found_state") : textOf(*link, "relationship_state");
    ordered_json fields = {{"found_state", found.toStdString()}};
    if (verdict == u"neutral") {
        fields["relationship_state"] = found.toStdString();
        fields["feedback_verdict"] = nullptr;
        fields["feedback_reason"] = nullptr;
    } else {
        // Rejecting also goes back to the found state, so a link confirmed first and rejected
        // later does not stay established. It is the verdict that hides it in linksAt.
        fields["relationship_state"] = verdict == u"confirmed" ? "established" : found.toStdString();
        fields["feedback_verdict"] = verdict.toStdString();
        fields["feedback_reason"] = nullable(body, "reason");
    }
    const ordered_json stored = m_entities.update(kLinks, userId, id, fields);
    return ServiceResponse::json({{"relationship_state", stored.at("relationship_state")},
                                  {"verdict", stored.at("feedback_verdict")},
                                  {"applied", true}});
}

} // namespace quellory
