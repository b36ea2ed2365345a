#pragma once

// The aliases of people and organisations on the service ("/aliases/<kind>/<id>"), the list of one
// item's aliases and the two changes. There is no local copy and no optimistic change: an item's
// list changes when it has been fetched again after a change went through.

#include "features/people/aliases/entity_alias.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <variant>
#include <vector>

namespace quellory {

class HttpClient;

// The item whose aliases these are: its kind ("person", "organization") and identifier.
struct AliasOwner {
    QString kind;
    QString id;

    friend bool operator==(const AliasOwner &, const AliasOwner &) = default;
};
QString providerArgText(const AliasOwner &owner);
std::size_t hashValue(const AliasOwner &owner);

// Failures are ApiError (a write kept in the outbox fails with the "OFFLINE_QUEUED" one); an
// answer that cannot be read fails with RecordReadError.
class AliasRepository {
public:
    explicit AliasRepository(std::shared_ptr<HttpClient> client);

    // GET: in the service's order.
    QCoro::Task<std::vector<EntityAlias>> list(AliasOwner owner) const;
    // POST {"alias": text}, the text as given; the created alias.
    QCoro::Task<EntityAlias> add(AliasOwner owner, QString alias) const;
    QCoro::Task<> remove(AliasOwner owner, QString aliasId) const;

private:
    std::shared_ptr<HttpClient> m_client;
};

extern const Provider<std::shared_ptr<AliasRepository>> aliasRepositoryProvider;

// One item's aliases, fetched when first watched and again after an invalidation.
extern const FutureProviderFamily<std::vector<EntityAlias>, AliasOwner> entityAliasesProvider;

// Adds or removes, then has the item's list fetched again; a failure reaches the caller and
// leaves the list as it was.
class AliasMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    QCoro::Task<> add(AliasOwner owner, QString alias);
    QCoro::Task<> remove(AliasOwner owner, QString aliasId);
};

extern const NotifierProvider<AliasMutations> aliasMutationsProvider;

} // namespace quellory
