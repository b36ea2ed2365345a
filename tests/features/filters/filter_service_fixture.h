#pragma once

// A signed-in user of the stand-in service (with its saved-filter routes) and the saved-filter list
// loaded into a provider container.

#include "core/api/handlers/offline_queue_interceptor.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "ui/toast/toast_controller.h"
#include "features/filters/public/filter_repository.h"

namespace quellory::testing {

// Answers the next write as kept in the outbox.
class QueueNextWrite final : public Interceptor {
public:
    // Good for one write: the first request that is not a GET clears it, so a test arms it again
    // for each further write.
    bool armed = false;
    QStringList queued; // "METHOD path"

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override
    {
        // Reads pass even while armed, and leave it armed, so a list reload cannot use up the
        // answer meant for the write.
        if (!armed || options.method == HttpMethod::get) {
            RequestResult pass = Next<RequestOptions>{std::move(options)};
            co_return pass;
        }
        armed = false;
        queued << methodName(options.method) + QLatin1Char(' ') + options.path;
        // The caller gets a rejection carrying OfflineQueuedFailure, and the request is not passed
        // on from here.
        HttpError failure =
            HttpError::fromException(std::make_exception_ptr(OfflineQueuedFailure()), options);
        RequestResult result = Reject(std::move(failure));
        co_return result;
    }
};

class FilterServiceTest : public OrganisationServiceTest {
protected:
    FilterServiceTest()
    {
        m_client->addInterceptor(m_queue);
    }

    // Stores a filter on the service; `criteria` defaults to "tasks only".
    void addFilter(const char *id, const char *name, bool isDefault = false, qint64 sortOrder = 0)
    {
        add("filters", {{"id", id},
                        {"name", name},
                        {"color", nullptr},
                        {"is_default", isDefault},
                        {"criteria", {{"entity_types", {"task"}}}},
                        {"sort_order", sortOrder}});
    }

    // Watches the list and waits until it holds `count` filters.
    void loadList(qsizetype count)
    {
        // The subscription is kept in the fixture, so the list stays watched after this call
        // returns.
        m_watch.emplace(container().listen(pinnedFiltersProvider, [](const auto &, const auto &) {}));
        EXPECT_TRUE(settle([&] { return listIds().size() == count; })) << listIds().join(u',').toStdString();
    }

    QStringList listIds()
    {
        QStringList ids;
        const auto state = container().read(pinnedFiltersProvider);
        // A list without a value gives no ids, the same result as a loaded list that is empty.
        if (const auto *list = state.valueOrNull()) {
            for (const auto &filter : *list)
                ids << filter->id;
        }
        return ids;
    }

    PinnedFilter held(const QString &id)
    {
        // Call this only once loadList has succeeded, as the value is dereferenced without a
        // check. The state stays in a local because the loop reads through a pointer obtained from
        // it.
        const auto state = container().read(pinnedFiltersProvider);
        for (const auto &filter : *state.valueOrNull()) {
            if (filter->id == id)
                return *filter;
        }
        // An unknown id fails the test but does not stop it; the caller goes on with a default
        // filter.
        ADD_FAILURE() << "no filter " << id.toStdString();
        return {};
    }

    std::optional<Toast> toast() { return container().read(toastControllerProvider); }

    std::shared_ptr<QueueNextWrite> m_queue = std::make_shared<QueueNextWrite>();
    std::optional<ProviderSubscription<AsyncValue<PinnedFilterList>>> m_watch;
};

} // namespace quellory::testing
