#pragma once

// The only code that talks to the service about organisations and people. Each repository describes
// its whole collection (archived records included) to the entity store and offers the single-record
// calls of the mutations; every answer that carries a record is stored before the call returns, except
// the single-person read, whose callers put it into the list themselves.

#include "core/model/people_links.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

namespace quellory {

class EntityCache;
class HttpClient;

// The calls both repositories share, over one collection root ("/organizations", "/people") and the
// entity-cache kind of its rows. Failures of the service arrive as ApiError.
class RecordEndpoints {
public:
    RecordEndpoints(std::shared_ptr<HttpClient> client, CollectionReadContext context, QString root, QString kind,
                    QString listKey);

    // GET "<root>?include_archived=true"; the rows under the list key (required).
    QCoro::Task<std::vector<Json>> fetchAll(RequestContext context = {}) const;
    // With `queuedRow`, a write the outbox keeps shows that row in the store while it waits.
    QCoro::Task<Json> send(HttpMethod method, QString path, std::optional<Json> body = std::nullopt,
                           std::optional<Json> queuedRow = std::nullopt) const;
    // DELETE "<root>/<id>?expected_version=<version>" without a body; then the row goes.
    QCoro::Task<> remove(QString id, qint64 expectedVersion) const;
    void store(const QString &id, const Json &row) const;
    QCoro::Task<std::optional<Json>> cached(QString id) const;
    // "<root>/<id>" and "<root>/<id>/<action>".
    QString itemPath(const QString &id, const QString &action = {}) const;
    const CollectionReadContext &context() const { return m_context; }
    const QString &kind() const { return m_kind; }
    const QString &root() const { return m_root; }
    const std::shared_ptr<HttpClient> &client() const { return m_client; }

private:
    std::shared_ptr<HttpClient> m_client;
    CollectionReadContext m_context;
    QString m_root;
    QString m_kind;
    QString m_listKey;
};

class OrganizationRepository {
public:
    OrganizationRepository(std::shared_ptr<HttpClient> client, CollectionReadContext context);

    // "OrganizationRepository.organizations", kind "organization"; a fetched list replaces the cached one.
    const std::shared_ptr<const CollectionDescriptor<Organization>> &collection() const { return m_collection; }

    QCoro::Task<Organization> get(QString id) const;
    // `queuedRow` is the organisation as the list shows it while a queued create waits.
    QCoro::Task<Organization> create(CreateOrganizationRequest request, Organization queuedRow) const;
    QCoro::Task<Organization> update(QString id, UpdateOrganizationRequest request) const;
    QCoro::Task<> remove(QString id, qint64 expectedVersion) const;
    QCoro::Task<Organization> archive(QString id) const;
    QCoro::Task<Organization> unarchive(QString id) const;
    QCoro::Task<Organization> restore(QString id) const;
    // The cached row, or none without a request.
    QCoro::Task<std::optional<Organization>> readCached(QString id) const;

private:
    RecordEndpoints m_endpoints;
    std::shared_ptr<const CollectionDescriptor<Organization>> m_collection;
};

class PersonRepository {
public:
    PersonRepository(std::shared_ptr<HttpClient> client, CollectionReadContext context);

    // "PersonRepository.people", kind "person"; rows read as PersonWithOrg.
    const std::shared_ptr<const CollectionDescriptor<PersonWithOrg>> &collection() const { return m_collection; }

    // Not stored.
    QCoro::Task<PersonWithOrg> get(QString id) const;
    // `queuedRow` is the person as the list shows it while a queued create waits.
    QCoro::Task<Person> create(CreatePersonRequest request, PersonWithOrg queuedRow) const;
    QCoro::Task<Person> update(QString id, UpdatePersonRequest request) const;
    QCoro::Task<> remove(QString id, qint64 expectedVersion) const;
    QCoro::Task<Person> archive(QString id) const;
    QCoro::Task<Person> unarchive(QString id) const;
    QCoro::Task<PersonWithOrg> restore(QString id) const;
    QCoro::Task<std::optional<PersonWithOrg>> readCached(QString id) const;

private:
    RecordEndpoints m_endpoints;
    std::shared_ptr<const CollectionDescriptor<PersonWithOrg>> m_collection;
};

// Over apiClientProvider and collectionReadContextProvider (the entity cache and the connectivity).
extern const Provider<std::shared_ptr<OrganizationRepository>> organizationRepositoryProvider;
extern const Provider<std::shared_ptr<PersonRepository>> personRepositoryProvider;

} // namespace quellory
