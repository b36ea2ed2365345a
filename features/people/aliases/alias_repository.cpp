/*
 * Fetches, adds and removes the aliases of one item over HTTP, and publishes the fetched list
 * through a provider keyed by that item. Free coroutines build the requests and parse the answers,
 * the repository lends them its client, and the mutations run a repository call and then
 * invalidate the item's list. The alias returned by an add is parsed but goes no further, so
 * listeners see it through the fetch that follows.
 */
#include "features/people/public/alias_repository.h"

#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "platform/http/http_client.h"

#include <QHash>

namespace quellory {

namespace {

// The item's identifier comes from a route: it is encoded so it can only name that item.
QString aliasesPath(const AliasOwner &owner)
{
    return QStringLiteral("/aliases/") + encodePathSegment(owner.kind) + QLatin1Char('/') +
           encodePathSegment(owner.id);
}

// Takes client and owner by value, as the other request coroutines here do: the coroutine may
// outlive the caller's variables, and a reference could dangle once it is suspended.
QCoro::Task<std::vector<EntityAlias>> fetchAliases(std::shared_ptr<HttpClient> client, AliasOwner owner)
{
    const Json answer =
        co_await sendApiRequestForJson(std::move(client), apiRequest(HttpMethod::get, aliasesPath(owner)));
    co_return readAliasList(answer);
}

QCoro::Task<EntityAlias> postAlias(std::shared_ptr<HttpClient> client, AliasOwner owner, QString alias)
{
    RequestOptions options =
        apiRequest(HttpMethod::post, aliasesPath(owner), Json{{"alias", alias.toStdString()}});
    options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
    const Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    co_return readAlias(answer);
}

QCoro::Task<> deleteAlias(std::shared_ptr<HttpClient> client, AliasOwner owner, QString aliasId)
{
    co_await sendApiRequest(
        std::move(client),
        apiRequest(HttpMethod::del, aliasesPath(owner) + QLatin1Char('/') + encodePathSegment(aliasId)));
}

// Runs the change, then has the item's list fetched again while the mutations still exist.
QCoro::Task<> changeThenRefetch(ProviderContainer *container, ProviderAliveToken alive, AliasOwner owner,
                                QCoro::Task<> change)
{
    // A failed change throws from here, so the list is left as it was and the caller gets the
    // error.
    co_await std::move(change);
    if (alive.isAlive())
        container->invalidate(entityAliasesProvider(owner));
}

// Drops the value of an add so that changeThenRefetch can take it and a removal as the same task
// type; an exception still passes through.
QCoro::Task<> discardAnswer(QCoro::Task<EntityAlias> add)
{
    co_await std::move(add);
}

} // namespace

// Kind "person" with id "42" gives "person/42". The parts are not encoded here, unlike in
// aliasesPath.
QString providerArgText(const AliasOwner &owner)
{
    return owner.kind + QLatin1Char('/') + owner.id;
}

// Mixes kind and id, because an id alone may occur under two kinds. The seed is fixed, so equal
// owners give equal hashes.
std::size_t hashValue(const AliasOwner &owner)
{
    return qHashMulti(0, owner.kind, owner.id);
}

AliasRepository::AliasRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

QCoro::Task<std::vector<EntityAlias>> AliasRepository::list(AliasOwner owner) const
{
    return fetchAliases(m_client, std::move(owner));
}

QCoro::Task<EntityAlias> AliasRepository::add(AliasOwner owner, QString alias) const
{
    return postAlias(m_client, std::move(owner), std::move(alias));
}

QCoro::Task<> AliasRepository::remove(AliasOwner owner, QString aliasId) const
{
    return deleteAlias(m_client, std::move(owner), std::move(aliasId));
}

const Provider<std::shared_ptr<AliasRepository>>
    aliasRepositoryProvider(QStringLiteral("aliasRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<AliasRepository>(ref.watch(apiClientProvider));
    });

const FutureProviderFamily<std::vector<EntityAlias>, AliasOwner>
    entityAliasesProvider(QStringLiteral("entityAliasesProvider"), [](Ref &ref, AliasOwner owner) {
        return ref.read(aliasRepositoryProvider)->list(std::move(owner));
    });

std::monostate AliasMutations::build(Ref &)
{
    return {};
}

QCoro::Task<> AliasMutations::add(AliasOwner owner, QString alias)
{
    // The owner is copied into the request because the refetch below still needs it; the alias has
    // no further use and is moved.
    auto change = discardAnswer(ref().read(aliasRepositoryProvider)->add(owner, std::move(alias)));
    return changeThenRefetch(&ref().container(), aliveToken(), std::move(owner), std::move(change));
}

QCoro::Task<> AliasMutations::remove(AliasOwner owner, QString aliasId)
{
    auto change = ref().read(aliasRepositoryProvider)->remove(owner, std::move(aliasId));
    return changeThenRefetch(&ref().container(), aliveToken(), std::move(owner), std::move(change));
}

const NotifierProvider<AliasMutations> aliasMutationsProvider(QStringLiteral("aliasMutationsProvider"),
                                                              KeepAlive::yes);

} // namespace quellory
