/*
 * Builds a router over the application's route table, with the not-found page for errors and the
 * caller's start location.
 */
#include "test_router.h"

#include "app/router/app_routes.h"

namespace quellory::testing {

std::shared_ptr<Router> makeAppRouter(const QString &initial)
{
    Router::Options options;
    options.table = appRouteTable({});
    options.errorBuilder = notFoundPage;
    options.initialLocation = initial;
    return std::make_shared<Router>(std::move(options));
}

} // namespace quellory::testing
