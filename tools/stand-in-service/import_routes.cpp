/*
 * Takes batches of items read from another application, stores them as rows of the user and
 * remembers which external ids have been imported. The memory is m_imported, one entry per user
 * and source, loaded from m_stored at construction and written back by persist() at the end of
 * each batch. batch() consults it to skip known items and to redirect areas, and externalIds()
 * reports it so a client can tell what is already there. Areas have to arrive before the items
 * that name them, because the redirects are recorded as areas are handled.
 */
#include "tools/stand-in-service/import_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/service_router.h"
#include "tools/stand-in-service/tag_routes.h"

#include <QUrlQuery>

namespace quellory {

namespace {

using ordered_json = nlohmann::ordered_json;

// The error text in batch() spells this number out, so the two have to change together.
constexpr int kMaxBatchItems = 200;

bool isSource(const QString &source)
{
    return source == u"ticktick-csv" || source == u"todoist-api" || source == u"markdown-files";
}

// The stored kind of a batch kind word; empty for a word the service does not take.
QString storedKind(const QString &kind)
{
    if (kind == u"area")
        return QStringLiteral("areas");
    if (kind == u"project")
        return QStringLiteral("projects");
    if (kind == u"section")
        return QStringLiteral("sections");
    if (kind == u"note")
        return QStringLiteral("notes");
    if (kind == u"task")
        return QStringLiteral("tasks");
    return {};
}

// Gives an empty string when the key is missing, null or not a string, so callers test only for
// emptiness. A number such as 12 under "external_id" therefore reads as no id.
QString textOf(const ordered_json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// Each result has the same five keys: without a message "message" is null, and without refused
// tags "tags_not_added" is an empty list.
ordered_json result(const QString &externalId, const char *outcome, const char *reason,
                    const std::optional<QString> &message = std::nullopt,
                    const QStringList &tagsNotAdded = {})
{
    ordered_json tags = ordered_json::array();
    for (const QString &name : tagsNotAdded)
        tags.push_back(name.toStdString());
    return {{"external_id", externalId.toStdString()},
            {"outcome", outcome},
            {"reason", reason},
            {"message", message ? ordered_json(message->toStdString()) : ordered_json()},
            {"tags_not_added", tags}};
}

// Entries that are not strings are dropped silently, and anything but a list gives no texts.
QStringList textsAt(const ordered_json &object, const char *key)
{
    QStringList texts;
    const auto found = object.find(key);
    if (found != object.end() && found->is_array())
        for (const ordered_json &text : *found)
            if (text.is_string())
                texts.append(QString::fromStdString(text.get<std::string>()));
    return texts;
}

// QSet has no fixed order, so the ids are sorted to give the same list for the same set. The order
// is that of text: "10" comes before "9".
ordered_json idList(const QSet<QString> &ids)
{
    QStringList sorted(ids.begin(), ids.end());
    sorted.sort();
    ordered_json list = ordered_json::array();
    for (const QString &id : sorted)
        list.push_back(id.toStdString());
    return list;
}

} // namespace

ImportRoutes::ImportRoutes(ServiceStore &store, EntityStore &entities, AccountStore &accounts)
    : m_entities(entities), m_accounts(accounts), m_stored(store, QStringLiteral("imports"))
{
    const auto idSet = [](const ordered_json &list) {
        QSet<QString> ids;
        for (const ordered_json &id : list)
            ids.insert(QString::fromStdString(id.get<std::string>()));
        return ids;
    };
    // The reads use at(), which throws on a missing key, so persist() has to write all three keys
    // even when they are empty.
    for (const auto &[key, stored] : m_stored.all()) {
        Imported &imported = m_imported[key];
        for (const auto &[kind, ids] : stored.at("by_kind").items())
            imported.byKind[QString::fromStdString(kind)] = idSet(ids);
        imported.tasksOutsideASeries = idSet(stored.at("tasks_outside_a_series"));
        for (const auto &[area, into] : stored.at("areas_filed_into").items())
            imported.areasFiledInto.insert(QString::fromStdString(area),
                                           QString::fromStdString(into.get<std::string>()));
    }
}

// Replaces the whole document under the key, so a field added to Imported has to be written here
// and read back in the constructor.
void ImportRoutes::persist(const QString &key)
{
    const Imported &imported = m_imported[key];
    ordered_json byKind = ordered_json::object();
    for (const auto &[kind, ids] : imported.byKind)
        byKind[kind.toStdString()] = idList(ids);
    ordered_json filed = ordered_json::object();
    for (auto it = imported.areasFiledInto.cbegin(); it != imported.areasFiledInto.cend(); ++it)
        filed[it.key().toStdString()] = it.value().toStdString();
    m_stored.put(key, {{"by_kind", byKind},
                       {"tasks_outside_a_series", idList(imported.tasksOutsideASeries)},
                       {"areas_filed_into", filed}});
}

void ImportRoutes::registerRoutes(ServiceRouter &router)
{
    router.add(QStringLiteral("GET"), QStringLiteral("/imports/external-ids"),
               [this](const ServiceRequest &request) { return externalIds(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/imports/batch"),
               [this](const ServiceRequest &request) { return batch(request); });
    router.add(QStringLiteral("POST"), QStringLiteral("/imports/runs"),
               [this](const ServiceRequest &request) { return recordRun(request); });
}

ServiceResponse ImportRoutes::externalIds(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString source = request.query.queryItemValue(QStringLiteral("source"));
    if (!isSource(source))
        throw ServiceError(400, QStringLiteral("unknown import source"));
    ordered_json answer = ordered_json::object();
    // Uses find() rather than operator[], so asking about a source never imported from adds no
    // entry. The answer then has the full set of keys, each with an empty list.
    const auto found = m_imported.find(userId + u'|' + source);
    for (const char *kind : {"area", "project", "section", "note", "task"}) {
        QSet<QString> ids;
        if (found != m_imported.end())
            if (const auto ofKind = found->second.byKind.find(QString::fromLatin1(kind));
                ofKind != found->second.byKind.end())
                ids = ofKind->second;
        // Ids are kept under the singular batch word and answered under the plural: "task" becomes
        // "tasks".
        answer[std::string(kind) + "s"] = idList(ids);
    }
    answer["tasks_outside_a_series"] =
        idList(found != m_imported.end() ? found->second.tasksOutsideASeries : QSet<QString>());
    return ServiceResponse::json(answer);
}

ServiceResponse ImportRoutes::batch(const ServiceRequest &request)
{
    const QString userId = m_accounts.requireUser(request);
    // Checked on the raw size before the body is parsed. A limit of 0 turns the check off.
    if (m_maxBatchBytes > 0 && request.body.size() > m_maxBatchBytes)
        throw ServiceError(413, QStringLiteral("the batch is larger than %1 bytes").arg(m_maxBatchBytes));
    const ordered_json body = request.json();
    if (!body.is_object())
        throw ServiceError(400, QStringLiteral("the body must be an object"));
    const QString source = textOf(body, "source");
    const QString kind = textOf(body, "entity_type");
    const QString stored = storedKind(kind);
    if (!isSource(source) || stored.isEmpty())
        throw ServiceError(400, QStringLiteral("unknown import source or entity type"));
    const auto items = body.find("items");
    if (items == body.end() || !items->is_array())
        throw ServiceError(400, QStringLiteral("\"items\" must be a list"));
    // 200 items pass and 201 are refused. This is the last check on the batch as a whole, so a
    // refused batch has stored nothing and left m_imported unchanged.
    if (items->size() > kMaxBatchItems)
        throw ServiceError(400, QStringLiteral("a batch holds at most 200 items"));
    const QString importKey = userId + u'|' + source;
    Imported &imported = m_imported[importKey];
    QSet<QString> &known = imported.byKind[kind];
    QSet<QString> inBatch;
    ordered_json results = ordered_json::array();
    for (const ordered_json &item : *items) {
        // An item that is not an object gets an empty id here and does not stop the batch; it can
        // only end as a skipped or failed result.
        const QString externalId = item.is_object() ? textOf(item, "external_id") : QString();
        if (known.contains(externalId)) {
            results.push_back(result(externalId, "skipped", "already_imported"));
            continue;
        }
        if (inBatch.contains(externalId)) {
            results.push_back(result(externalId, "skipped", "duplicate_in_batch"));
            continue;
        }
        inBatch.insert(externalId);
        const QString title = textOf(item, kind == u"note" || kind == u"task" ? "title" : "name");
        // A failed item is not added to the known ids, so a later batch can send it again with a
        // title.
        if (externalId.isEmpty() || title.trimmed().isEmpty()) {
            results.push_back(result(externalId, "failed", "invalid", QStringLiteral("a title is required")));
            continue;
        }
        // An area the user already has by that name takes the imported one's projects, rather than
        // a second area of the same name beside it.
        if (kind == u"area") {
            if (const auto existing = liveAreaNamed(userId, title)) {
                // Say the user has "Work" with id "a1" and the import sends "work" with id "a9":
                // this records a9 → a1, and a project that later names area "a9" is stored under
                // "a1". The external id becomes known too, so the area is skipped when sent again.
                imported.areasFiledInto.insert(textOf(item, "id"), textOf(*existing, "id"));
                known.insert(externalId);
                results.push_back(result(
                    externalId, "skipped", "already_imported",
                    QStringLiteral("Filed into the existing area \"%1\"").arg(textOf(*existing, "name"))));
                continue;
            }
        }
        // Works on a copy without the two keys that are not stored as sent: the external id goes
        // in as "import_external_id", and the tag names become links further down.
        ordered_json fields = item;
        fields.erase("external_id");
        fields.erase("tag_names");
        // The redirect may come from an earlier batch or an earlier run of the service, since
        // persist() saves it with the ids.
        if (const QString area = textOf(item, "area_id"); imported.areasFiledInto.contains(area))
            fields["area_id"] = imported.areasFiledInto.value(area).toStdString();
        fields["import_source"] = source.toStdString();
        fields["import_external_id"] = externalId.toStdString();
        const ordered_json row = m_entities.create(stored, userId, fields);
        known.insert(externalId);
        // A task that names a recurring parent belongs to a series and is left out; a task with a
        // missing, null or empty parent is counted.
        if (kind == u"task" && textOf(item, "recurring_parent_id").isEmpty())
            imported.tasksOutsideASeries.insert(externalId);
        // Linking needs the id of the stored row, so it follows create(). Names that could not be
        // linked are only reported; the item still counts as created.
        const QStringList tagsNotAdded =
            tagItemByNames(m_entities, userId, kind, textOf(row, "id"), textsAt(item, "tag_names"));
        results.push_back(result(externalId, "created", "created", std::nullopt, tagsNotAdded));
    }
    // Written once for the whole batch, after the loop, rather than once per item.
    persist(importKey);
    return ServiceResponse::json({{"results", results}});
}

std::optional<ordered_json> ImportRoutes::liveAreaNamed(const QString &userId, const QString &name) const
{
    // Trims and case-folds both names, so " Work " matches "work". Blanks inside a name still
    // count.
    const auto key = [](const QString &text) { return text.trimmed().toCaseFolded(); };
    for (ordered_json &area : m_entities.all(QStringLiteral("areas"), userId)) {
        // A missing or null "archived_at" reads as empty, which is what marks an area as
        // unarchived.
        if (key(textOf(area, "name")) == key(name) && textOf(area, "archived_at").isEmpty())
            return std::move(area);
    }
    return std::nullopt;
}

ServiceResponse ImportRoutes::recordRun(const ServiceRequest &request)
{
    // Called only to turn away requests without a signed-in user; the id is not needed, as the
    // answer is the sent body plus "recorded".
    m_accounts.requireUser(request);
    const ordered_json body = request.json();
    if (!body.is_object() || !isSource(textOf(body, "source")))
        throw ServiceError(400, QStringLiteral("unknown import source"));
    ordered_json run = body;
    run["recorded"] = true;
    return ServiceResponse::json(run, 201);
}

} // namespace quellory
