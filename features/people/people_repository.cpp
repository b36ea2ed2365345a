/*
 * Sends the organisation and person calls to the service and keeps the entity cache in step with
 * the answers. The repositories are thin: each method picks an HTTP method, an action, a body and
 * a storage rule, and sendForRecord does the request, the decoding and the storing through
 * RecordEndpoints. Whole lists take another path, through the descriptor built by describeAll,
 * which calls fetchAll. Cache rows are raw JSON, turned into typed records only when read. Much of
 * the code runs after a suspension, so what it needs then is copied or moved into the coroutine
 * first.
 */
#include "features/people/people_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "features/people/public/people_records.h"
#include "platform/http/http_client.h"

namespace quellory {

namespace {

// Where an answer's record is stored: under the id the call was made for, or the answer's own.
enum class StoreUnder { requested, answered, nowhere };

template <typename T> T readRecord(const Json &answer, const QString &label)
{
    return decodeApiObject(
        answer, [](const Json &row) { return fromJson<T>(row); }, label);
}

// The parameters are taken by value so that the coroutine owns them across the wait; with its own
// copy of the endpoints, it doesn't depend on the repository staying alive.
template <typename T>
QCoro::Task<T> sendForRecord(RecordEndpoints endpoints, HttpMethod method, QString id, QString action,
                             std::optional<Json> body, QString label, StoreUnder under,
                             std::optional<Json> queuedRow = std::nullopt)
{
    // An empty id addresses the collection root, which is how the creates post. Calls about one
    // record must therefore pass a non-empty id. The id is not moved from here because storing may
    // need it later.
    const QString path = id.isEmpty() ? endpoints.root() : endpoints.itemPath(id, action);
    const Json answer = co_await endpoints.send(method, path, std::move(body), std::move(queuedRow));
    // Decoding comes before storing, so an answer that fails to decode throws and leaves the cache
    // as it was.
    T record = readRecord<T>(answer, label);
    // The cache gets the raw answer, not the decoded record. StoreUnder::nowhere matches neither
    // branch.
    if (under == StoreUnder::requested)
        endpoints.store(id, answer);
    else if (under == StoreUnder::answered)
        endpoints.store(record.id, answer);
    co_return record;
}

// Gives none both when there is no cache and when the cache has no such row; it never falls back
// to a request.
template <typename T> QCoro::Task<std::optional<T>> readCachedRecord(RecordEndpoints endpoints, QString id)
{
    const std::optional<Json> row = co_await endpoints.cached(std::move(id));
    if (!row)
        co_return std::nullopt;
    co_return fromJson<T>(*row);
}

template <typename T>
std::shared_ptr<const CollectionDescriptor<T>> describeAll(const RecordEndpoints &endpoints)
{
    const CollectionEntry &entry = collectionEntry(endpoints.kind());
    // The closure holds a copy of the endpoints, so the descriptor can fetch without a pointer
    // back to the repository. The copies share one HttpClient.
    CollectionFetch fetch = [endpoints](RequestContext context) { return endpoints.fetchAll(std::move(context)); };
    return describeCollection<T>(entry, endpoints.context(), std::move(fetch), fromJson<T>);
}

const QString kOrganizationsLabel = QStringLiteral("OrganizationRepository.organizations");
const QString kPeopleLabel = QStringLiteral("PersonRepository.people");

} // namespace

// The root starts with a slash and has none at the end, because itemPath adds the separator. The
// kind names the cache rows, while the list key is the field of the list answer that holds them:
// "/people", "person" and "people" for people.
RecordEndpoints::RecordEndpoints(std::shared_ptr<HttpClient> client, CollectionReadContext context, QString root,
                                 QString kind, QString listKey)
    : m_client(std::move(client)), m_context(std::move(context)), m_root(std::move(root)), m_kind(std::move(kind)),
      m_listKey(std::move(listKey))
{
}

QString RecordEndpoints::itemPath(const QString &id, const QString &action) const
{
    // Only the id is encoded. The action is appended as it is, so it should be a plain path word:
    // id "7" with "archive" under "/people" gives "/people/7/archive".
    QString path = m_root + u'/' + encodePathSegment(id);
    if (!action.isEmpty())
        path += u'/' + action;
    return path;
}

// Reads m_listKey after the wait, so this object must outlive the task.
QCoro::Task<std::vector<Json>> RecordEndpoints::fetchAll(RequestContext context) const
{
    // The caller's context is applied first; the method, path and query set below then replace
    // whatever it put there.
    RequestOptions options = context.apply(RequestOptions());
    options.method = HttpMethod::get;
    options.path = m_root;
    options.query = QueryParameters{{QStringLiteral("include_archived"), QStringLiteral("true")}};
    const QString label = collectionEntry(m_kind).label;
    const Json body = co_await sendApiRequestForJson(m_client, std::move(options));
    // A missing list is an error and not an empty result, since a fetched list replaces the cached
    // one and an empty one would take the known rows with it.
    if (!body.is_object() || !body.contains(m_listKey.toStdString()))
        throw ApiError::unreadableResponse(label + QStringLiteral(": the answer has no \"") + m_listKey +
                                           QStringLiteral("\""));
    // The decoder passes each row through unchanged, so the rows stay JSON until the descriptor
    // applies fromJson.
    std::vector<Json> rows = decodeApiList(
        body.at(m_listKey.toStdString()), [](const Json &row) { return row; }, label);
    co_return rows;
}

QCoro::Task<Json> RecordEndpoints::send(HttpMethod method, QString path, std::optional<Json> body,
                                        std::optional<Json> queuedRow) const
{
    RequestOptions options = apiRequest(method, std::move(path), std::move(body));
    // Only the extras are taken from the queue options, so the method, path and body built above
    // stay in place. Calls without a queued row skip this; in the repositories below, only the
    // creates pass one.
    if (queuedRow)
        options.extras = offlineQueueRequestOptions(false, std::move(queuedRow)).extras;
    Json answer = co_await sendApiRequestForJson(m_client, std::move(options));
    co_return answer;
}

QCoro::Task<> RecordEndpoints::remove(QString id, qint64 expectedVersion) const
{
    RequestOptions options = apiRequest(HttpMethod::del, itemPath(id));
    options.query = QueryParameters{{QStringLiteral("expected_version"), QString::number(expectedVersion)}};
    // The guarded pointer and the copied kind let the code after the wait run without touching
    // this object, and the pointer turns null if the cache is destroyed meanwhile.
    QPointer<EntityCache> cache = m_context.cache;
    const QString kind = m_kind;
    co_await sendApiRequest(m_client, std::move(options));
    // Reached only when the request didn't throw, so a refused delete, for example over the
    // version, keeps its row.
    if (cache)
        cache->removeRow(kind, id);
}

// Without a cache this does nothing, and the caller still returns its record.
void RecordEndpoints::store(const QString &id, const Json &row) const
{
    if (m_context.cache)
        m_context.cache->putOne(m_kind, id, row);
}

QCoro::Task<std::optional<Json>> RecordEndpoints::cached(QString id) const
{
    QPointer<EntityCache> cache = m_context.cache;
    if (!cache)
        co_return std::nullopt;
    std::optional<Json> row = co_await cache->readOne(m_kind, std::move(id));
    co_return row;
}

// m_collection is built from m_endpoints, so m_endpoints must stay declared first in the class:
// members are initialised in declaration order, whatever the order written here.
OrganizationRepository::OrganizationRepository(std::shared_ptr<HttpClient> client, CollectionReadContext context)
    : m_endpoints(std::move(client), std::move(context), QStringLiteral("/organizations"),
                  QStringLiteral("organization"), QStringLiteral("organizations")),
      m_collection(describeAll<Organization>(m_endpoints))
{
}

// A plain function that hands back sendForRecord's task. The same holds for the other
// single-record calls, whose request bodies are built before the task is created.
QCoro::Task<Organization> OrganizationRepository::get(QString id) const
{
    return sendForRecord<Organization>(m_endpoints, HttpMethod::get, std::move(id), {}, std::nullopt,
                                       QStringLiteral("OrganizationRepository.get"), StoreUnder::requested);
}

// Both the id and the action are empty, so this posts to the root. The row is stored under the
// answer's id because the request may carry none.
QCoro::Task<Organization> OrganizationRepository::create(CreateOrganizationRequest request,
                                                         Organization queuedRow) const
{
    return sendForRecord<Organization>(m_endpoints, HttpMethod::post, {}, {}, createOrganizationBody(request),
                                       QStringLiteral("OrganizationRepository.create"), StoreUnder::answered,
                                       toJson(queuedRow));
}

QCoro::Task<Organization> OrganizationRepository::update(QString id, UpdateOrganizationRequest request) const
{
    return sendForRecord<Organization>(m_endpoints, HttpMethod::put, std::move(id), {},
                                       updateOrganizationBody(request), QStringLiteral("OrganizationRepository.update"),
                                       StoreUnder::requested);
}

// Works on m_endpoints itself, not on a copy as sendForRecord does; RecordEndpoints::remove copies
// what it needs after the wait.
QCoro::Task<> OrganizationRepository::remove(QString id, qint64 expectedVersion) const
{
    return m_endpoints.remove(std::move(id), expectedVersion);
}

QCoro::Task<Organization> OrganizationRepository::archive(QString id) const
{
    return sendForRecord<Organization>(m_endpoints, HttpMethod::post, std::move(id), QStringLiteral("archive"),
                                       std::nullopt, QStringLiteral("OrganizationRepository.archive"),
                                       StoreUnder::requested);
}

QCoro::Task<Organization> OrganizationRepository::unarchive(QString id) const
{
    return sendForRecord<Organization>(m_endpoints, HttpMethod::post, std::move(id), QStringLiteral("unarchive"),
                                       std::nullopt, QStringLiteral("OrganizationRepository.unarchive"),
                                       StoreUnder::requested);
}

// Unlike archive and unarchive, stores the row under the id in the answer, so a record that came
// back under another id would be filed under that one.
QCoro::Task<Organization> OrganizationRepository::restore(QString id) const
{
    return sendForRecord<Organization>(m_endpoints, HttpMethod::post, std::move(id), QStringLiteral("restore"),
                                       std::nullopt, QStringLiteral("OrganizationRepository.restore"),
                                       StoreUnder::answered);
}

QCoro::Task<std::optional<Organization>> OrganizationRepository::readCached(QString id) const
{
    return readCachedRecord<Organization>(m_endpoints, std::move(id));
}

PersonRepository::PersonRepository(std::shared_ptr<HttpClient> client, CollectionReadContext context)
    : m_endpoints(std::move(client), std::move(context), QStringLiteral("/people"), QStringLiteral("person"),
                  QStringLiteral("people")),
      m_collection(describeAll<PersonWithOrg>(m_endpoints))
{
}

QCoro::Task<PersonWithOrg> PersonRepository::get(QString id) const
{
    return sendForRecord<PersonWithOrg>(m_endpoints, HttpMethod::get, std::move(id), {}, std::nullopt,
                                        QStringLiteral("PersonRepository.get"), StoreUnder::nowhere);
}

// The answer is read as a Person, but the queued row is a PersonWithOrg, the type the people list
// decodes its rows as.
QCoro::Task<Person> PersonRepository::create(CreatePersonRequest request, PersonWithOrg queuedRow) const
{
    return sendForRecord<Person>(m_endpoints, HttpMethod::post, {}, {}, createPersonBody(request),
                                 QStringLiteral("PersonRepository.create"), StoreUnder::answered,
                                 toJson(queuedRow));
}

// The expected version is optional here and goes in the body when set; remove requires one and
// sends it in the query.
QCoro::Task<Person> PersonRepository::update(QString id, UpdatePersonRequest request) const
{
    return sendForRecord<Person>(m_endpoints, HttpMethod::put, std::move(id), {}, updatePersonBody(request),
                                 QStringLiteral("PersonRepository.update"), StoreUnder::requested);
}

QCoro::Task<> PersonRepository::remove(QString id, qint64 expectedVersion) const
{
    return m_endpoints.remove(std::move(id), expectedVersion);
}

QCoro::Task<Person> PersonRepository::archive(QString id) const
{
    return sendForRecord<Person>(m_endpoints, HttpMethod::post, std::move(id), QStringLiteral("archive"),
                                 std::nullopt, QStringLiteral("PersonRepository.archive"), StoreUnder::requested);
}

QCoro::Task<Person> PersonRepository::unarchive(QString id) const
{
    return sendForRecord<Person>(m_endpoints, HttpMethod::post, std::move(id), QStringLiteral("unarchive"),
                                 std::nullopt, QStringLiteral("PersonRepository.unarchive"), StoreUnder::requested);
}

// Decodes the answer as PersonWithOrg, while archive and unarchive read theirs as Person.
QCoro::Task<PersonWithOrg> PersonRepository::restore(QString id) const
{
    return sendForRecord<PersonWithOrg>(m_endpoints, HttpMethod::post, std::move(id), QStringLiteral("restore"),
                                        std::nullopt, QStringLiteral("PersonRepository.restore"),
                                        StoreUnder::answered);
}

QCoro::Task<std::optional<PersonWithOrg>> PersonRepository::readCached(QString id) const
{
    return readCachedRecord<PersonWithOrg>(m_endpoints, std::move(id));
}

// Both repositories draw on the same two providers, so a change to what the client or the read
// context provides concerns organisations and people alike.
const Provider<std::shared_ptr<OrganizationRepository>>
    organizationRepositoryProvider(QStringLiteral("organizationRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<OrganizationRepository>(ref.watch(apiClientProvider),
                                                        ref.watch(collectionReadContextProvider));
    });

const Provider<std::shared_ptr<PersonRepository>>
    personRepositoryProvider(QStringLiteral("personRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<PersonRepository>(ref.watch(apiClientProvider),
                                                  ref.watch(collectionReadContextProvider));
    });

} // namespace quellory
