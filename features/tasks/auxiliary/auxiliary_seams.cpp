/*
 * Gives the providers that auxiliary task code reads from other subsystems their default values,
 * and implements the one repository here that talks to the service, for saved filters. Defaults
 * come in three kinds: a plain starting state, loaded data that is empty, and a ProviderError on
 * reading. The filter repository describes its cached collection once, when it is built, and posts
 * for the default set on each request. The seam registrations at the end name the providers still
 * to be bound.
 */
#include "features/tasks/auxiliary/auxiliary_seams.h"
#include "platform/providers/seams.h"

#include "core/api/api_request.h"
#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_providers.h"
#include "platform/http/http_client.h"

namespace quellory {

namespace {

// Never returns, yet is declared to return T, so that a provider's lambda can write "return
// unprovided<...>" and have its return type deduced as the provider's value type.
template <typename T> [[noreturn]] T unprovided(const char *name)
{
    throw ProviderError(QString::fromLatin1(name) + QStringLiteral(" was not provided"));
}

// POSTs `path` and answers the JSON body; a failure of the client becomes an ApiError.
QCoro::Task<Json> postForJson(std::shared_ptr<HttpClient> client, QString path)
{
    RequestOptions options;
    options.method = HttpMethod::post;
    options.path = std::move(path);
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    co_return response.json();
}

class ServiceFilterRepository final : public FilterRepository {
public:
    ServiceFilterRepository(std::shared_ptr<HttpClient> client, CollectionReadContext context)
        : m_client(std::move(client))
    {
        const CollectionEntry &entry = collectionEntry(QStringLiteral("filter"));
        // Uses m_client because the constructor parameter has already been moved from. The
        // descriptor is built once, so every call of filters() hands out the same one.
        m_filters = describeCollection<PinnedFilter>(entry, std::move(context),
                                                     endpointFetch(m_client, entry), fromJson<PinnedFilter>);
    }

    std::shared_ptr<const CollectionDescriptor<PinnedFilter>> filters() const override { return m_filters; }

    QCoro::Task<PinnedFilterList> createDefaults() override { return fetchDefaults(m_client); }

private:
    // Static, with the client passed by value: the coroutine holds its own reference and never
    // touches the repository, which may be destroyed while the request is still running.
    static QCoro::Task<PinnedFilterList> fetchDefaults(std::shared_ptr<HttpClient> client)
    {
        const Json body = co_await postForJson(client, QString::fromLatin1(defaultsPath));
        // Accepts the rows bare or wrapped: [a, b] and {"items": [a, b]} give the same list. An
        // object without "items" is passed on whole to decodeApiList.
        const Json items = body.is_object() && body.contains("items") ? body.at("items") : body;
        auto read = [](const Json &row) {
            return std::make_shared<const PinnedFilter>(fromJson<PinnedFilter>(row));
        };
        PinnedFilterList filters =
            decodeApiList(items, read, QString::fromLatin1("FilterRepository.defaults"));
        co_return filters;
    }

    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<const CollectionDescriptor<PinnedFilter>> m_filters;
};

} // namespace

const StateProvider<std::optional<DragSession>> dragSessionProvider(QStringLiteral("dragSessionProvider"),
                                                                    [](Ref &) {
                                                                        return std::optional<DragSession>();
                                                                    });

// Kept alive because a state built anew would start at resumed again and lose what the root view
// last reported.
const StateProvider<AppLifecycleState> appLifecycleStateProvider(
    QStringLiteral("appLifecycleStateProvider"), [](Ref &) { return AppLifecycleState::resumed; },
    KeepAlive::yes);

// This is the loaded state with an empty list, not a loading one, so readers go on at once as if
// there were no areas.
const Provider<AsyncValue<AreaWithProjectsList>>
    areasWithProjectsProvider(QStringLiteral("areasWithProjectsProvider"),
                              [](Ref &) { return AsyncValue<AreaWithProjectsList>::data({}); });

// The project id is ignored, so each project has the same empty list of sections.
const ProviderFamily<AsyncValue<SectionList>, QString>
    projectSectionsProvider(QStringLiteral("projectSectionsProvider"),
                            [](Ref &, QString) { return AsyncValue<SectionList>::data({}); });

// There is no harmless empty value for a repository, so the default throws with the provider's
// name instead of handing out a null pointer that would fail later at the call.
const Provider<std::shared_ptr<LinkRepository>>
    linkRepositoryProvider(QStringLiteral("linkRepositoryProvider"), [](Ref &) {
        return unprovided<std::shared_ptr<LinkRepository>>("linkRepositoryProvider");
    });

const Provider<std::shared_ptr<GamificationRepository>>
    gamificationRepositoryProvider(QStringLiteral("gamificationRepositoryProvider"), [](Ref &) {
        return unprovided<std::shared_ptr<GamificationRepository>>("gamificationRepositoryProvider");
    });

// Both inputs are watched, not just read, because the repository fixes them when it is built. One
// kept past a change of client or read context would go on using the old ones.
const Provider<std::shared_ptr<FilterRepository>>
    filterRepositoryProvider(QStringLiteral("filterRepositoryProvider"), [](Ref &ref) {
        return makeServiceFilterRepository(ref.watch(apiClientProvider),
                                           ref.watch(collectionReadContextProvider));
    });

// The implementing class is local to this file, so other code can create one only through this
// function.
std::shared_ptr<FilterRepository> makeServiceFilterRepository(std::shared_ptr<HttpClient> client,
                                                              CollectionReadContext context)
{
    return std::make_shared<ServiceFilterRepository>(std::move(client), std::move(context));
}

// Seams the running window is to bind; until then their defaults do nothing.
const SeamRegistration areasWithProjectsSeam(areasWithProjectsProvider, "s13");
// Each registration takes its provider as a constructor argument at static initialisation. Within
// one file that follows the order of definition, so the registrations have to stay below the
// providers they name.
const SeamRegistration linkRepositorySeam(linkRepositoryProvider, "s30");
const SeamRegistration gamificationRepositorySeam(gamificationRepositoryProvider, "s36");

} // namespace quellory
