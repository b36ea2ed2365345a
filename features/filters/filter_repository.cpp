/*
 * Reads the saved filters as a list and asks the service for its default set. The repository
 * builds one collection descriptor when it is constructed; its fetch sends the GET and returns raw
 * rows, while the conversion to PinnedFilter is handed over separately. Seeding takes its own
 * path: it posts, checks the answer's shape and decodes the filters itself. Both paths report an
 * answer of the wrong shape with the same error.
 */
#include "features/filters/public/filter_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_providers.h"
#include "platform/http/http_client.h"

namespace quellory {

namespace {

ApiError unreadableList(const Json &answer)
{
    ApiError error{QString::fromLatin1(kFilterListUnreadable)};
    error.data = answer;
    return error;
}

// The "declineAppliedAnswer" option keeps the applied-answer header off: a repeated seeding must be
// answered with the list, not with the service's "already applied" reply.
QCoro::Task<Json> postSeed(std::shared_ptr<HttpClient> client)
{
    RequestOptions options;
    options.method = HttpMethod::post;
    options.path = QString::fromLatin1(FilterRepository::defaultsPath);
    options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    co_return response.json();
}

// Holds the descriptor for its whole life, so repeated calls of filters() share one object.
class ServiceFilterRepository final : public FilterRepository {
public:
    ServiceFilterRepository(std::shared_ptr<HttpClient> client, CollectionReadContext context)
        : m_client(std::move(client))
    {
        const CollectionEntry &entry = collectionEntry(QStringLiteral("filter"));
        // Captures a copy of the client and not `this`, since the descriptor is shared and can
        // outlive the repository. The copy comes from m_client because the constructor's parameter
        // has already been moved from.
        CollectionFetch fetch = [client = m_client](RequestContext request) {
            return fetchFilters(client, std::move(request));
        };
        m_filters = describeCollection<PinnedFilter>(entry, std::move(context), std::move(fetch),
                                                     fromJson<PinnedFilter>);
    }

    std::shared_ptr<const CollectionDescriptor<PinnedFilter>> filters() const override { return m_filters; }

    QCoro::Task<PinnedFilterList> seedDefaultFilters() override { return seed(m_client); }

private:
    // Static, with the client passed by value, so the suspended coroutine holds no pointer to the
    // repository.
    static QCoro::Task<PinnedFilterList> seed(std::shared_ptr<HttpClient> client)
    {
        const Json answer = co_await postSeed(client);
        // Tested before the array check, because null is not an array and would otherwise be
        // reported as unreadable.
        if (answer.is_null())
            co_return PinnedFilterList{};
        // Stricter than filterListRows: {"filters": []} is an empty list there but an error here.
        if (!answer.is_array())
            throw unreadableList(answer);
        auto read = [](const Json &row) {
            return std::make_shared<const PinnedFilter>(fromJson<PinnedFilter>(row));
        };
        PinnedFilterList filters =
            decodeApiList(answer, read, QString::fromLatin1("FilterRepository.seedDefaultFilters"));
        co_return filters;
    }

    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<const CollectionDescriptor<PinnedFilter>> m_filters;
};

} // namespace

std::vector<Json> filterListRows(const Json &answer)
{
    if (answer.is_null())
        return {};
    // Points at the list inside the answer, so the array is not copied before decoding. The
    // pointer is used only within this call, while the answer is still alive.
    const Json *list = &answer;
    if (answer.is_object()) {
        const auto member = answer.find("filters");
        // The end test comes first, as the iterator may not be dereferenced when "filters" is
        // missing.
        if (member == answer.end() || !member->is_array())
            throw unreadableList(answer);
        list = &*member;
    } else if (!answer.is_array()) {
        throw unreadableList(answer);
    }
    // The reader returns each row unchanged, because the descriptor converts rows later. Going
    // through decodeApiList still applies its check of the single rows.
    return decodeApiList(*list, [](const Json &row) { return row; },
                         QString::fromLatin1("FilterRepository.fetchFilters"));
}

QCoro::Task<std::vector<Json>> fetchFilters(std::shared_ptr<HttpClient> client, RequestContext context)
{
    // The context is applied first and the method and path are set afterwards, so these two hold
    // whatever the context put there.
    RequestOptions options = context.apply(RequestOptions());
    options.method = HttpMethod::get;
    options.path = QStringLiteral("/filters");
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    co_return filterListRows(response.json());
}

const Provider<std::shared_ptr<FilterRepository>>
    filterRepositoryProvider(QStringLiteral("filterRepositoryProvider"), [](Ref &ref) {
        return makeServiceFilterRepository(ref.watch(apiClientProvider),
                                           ref.watch(collectionReadContextProvider));
    });

// The class is local to this source file, so code elsewhere gets an instance through this function
// and sees only the interface. The whole read context is passed on, since the descriptor needs it.
std::shared_ptr<FilterRepository> makeServiceFilterRepository(std::shared_ptr<HttpClient> client,
                                                              CollectionReadContext context)
{
    return std::make_shared<ServiceFilterRepository>(std::move(client), std::move(context));
}

} // namespace quellory
