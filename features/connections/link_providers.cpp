/*
 * Defines the per-item link state: four families fetch links, incoming links, suggestions and
 * possible matches through the link repository, and a fifth derives the number of possible matches
 * from the suggestions and the service's count. The rest of the code invalidates these families
 * after a change, for one item, for both ends of a link, or by name for every item. The graph is
 * reloaded along with them through the refresh registry, because its provider is not known here.
 */
#include "features/connections/public/link_providers.h"

#include "core/store/collections/refresh_groups.h"

#include <algorithm>

namespace quellory {

namespace {

// Up to this many inferred suggestions, the list itself is the count and the service is not asked.
constexpr int kListedBeforeCounting = 3;

// The callback holds its own copy of the source, which keeps the token cancellable after this
// function returns. Loaders call this before their first await, so a disposal in the middle of a
// fetch cancels that fetch.
CancelToken tokenCancelledOnDispose(Ref &ref)
{
    CancelSource cancel;
    ref.onDispose([cancel]() mutable { cancel.cancel(); });
    return cancel.token();
}

QCoro::Task<LinksPage> loadLinks(Ref ref, EntityReference item)
{
    const CancelToken cancel = tokenCancelledOnDispose(ref);
    const auto repository = ref.watch(linkRepositoryProvider);
    LinksPage page = co_await repository->entityLinks(item.entityType, item.entityId, cancel);
    co_return page;
}

QCoro::Task<CursorPage<Backlink>> loadBacklinks(Ref ref, EntityReference item)
{
    const CancelToken cancel = tokenCancelledOnDispose(ref);
    const auto repository = ref.watch(linkRepositoryProvider);
    // Offset 0 asks for the first page; later pages are fetched from the page's next cursor.
    CursorPage<Backlink> page = co_await repository->backlinks(item.entityType, item.entityId, cancel, 0);
    co_return page;
}

QCoro::Task<std::vector<LinkedEntity>> loadSuggestions(Ref ref, EntityReference item)
{
    const CancelToken cancel = tokenCancelledOnDispose(ref);
    const auto repository = ref.watch(linkRepositoryProvider);
    std::vector<LinkedEntity> links = co_await repository->suggestions(item.entityType, item.entityId, cancel);
    co_return links;
}

QCoro::Task<CursorPage<LinkedEntity>> loadPossibleMatches(Ref ref, EntityReference item)
{
    const CancelToken cancel = tokenCancelledOnDispose(ref);
    const auto repository = ref.watch(linkRepositoryProvider);
    // Without a cursor the repository answers the first page.
    CursorPage<LinkedEntity> page =
        co_await repository->possibleMatches(item.entityType, item.entityId, cancel, std::nullopt);
    co_return page;
}

// Works out the count in two stages. With 2 inferred suggestions the answer is 2 and the service's
// count is never watched. With 5, a service count of 12 gives 12, a count of 4 gives 5, and a
// failed count gives 5.
AsyncValue<int> countPossibleMatches(Ref &ref, const EntityReference &item)
{
    const AsyncValue<std::vector<LinkedEntity>> suggestions = ref.watch(entitySuggestionsProvider(item));
    // A value is tested before an error, so suggestions that hold both still give a count.
    if (!suggestions.hasValue()) {
        if (suggestions.hasError())
            return AsyncValue<int>::fromError(suggestions.error(), suggestions.errorMessage());
        return AsyncValue<int>::loading();
    }
    // Suggestions in other relationship states are not possible matches and stay out of the
    // number.
    const int inferred = int(std::ranges::count_if(suggestions.value(), [](const LinkedEntity &link) {
        return link.relationshipState == u"inferred";
    }));
    if (inferred <= kListedBeforeCounting)
        return AsyncValue<int>::data(inferred);
    const AsyncValue<int> counted = ref.watch(suggestionsCountProvider(item));
    // The service may count fewer than are already listed; the larger number keeps the heading
    // from falling below the rows.
    if (counted.hasValue())
        return AsyncValue<int>::data(std::max(inferred, counted.value()));
    // A failed count is not passed on, because the listed suggestions are still a usable minimum.
    if (counted.hasError())
        return AsyncValue<int>::data(inferred);
    return AsyncValue<int>::loading();
}

} // namespace

// The names given here are also the keys under which registerLinkProviders() registers the
// families, so changing one changes what a refresh by name has to ask for.
const FutureProviderFamily<LinksPage, EntityReference> entityLinksProvider(QStringLiteral("entityLinksProvider"),
                                                                           loadLinks);
const FutureProviderFamily<CursorPage<Backlink>, EntityReference>
    entityBacklinksProvider(QStringLiteral("entityBacklinksProvider"), loadBacklinks);
const FutureProviderFamily<std::vector<LinkedEntity>, EntityReference>
    entitySuggestionsProvider(QStringLiteral("entitySuggestionsProvider"), loadSuggestions);
const FutureProviderFamily<CursorPage<LinkedEntity>, EntityReference>
    allEntitySuggestionsProvider(QStringLiteral("allEntitySuggestionsProvider"), loadPossibleMatches);
// A plain family, not a future one: its value is computed at once from the states of the two
// providers it watches.
const ProviderFamily<AsyncValue<int>, EntityReference>
    possibleMatchCountProvider(QStringLiteral("possibleMatchCountProvider"), countPossibleMatches);

namespace {

// Does nothing when there is no registry or when no invalidator stands under the graph's name.
void reloadGraph(ProviderContainer &container)
{
    // The graph is the map's; it reloads through its name once the map registers it.
    const auto registry = container.read(refreshRegistryProvider);
    if (const ProviderInvalidator *graph =
            registry ? registry->invalidator(QStringLiteral("graphDataProvider")) : nullptr)
        (*graph)(container);
}

} // namespace

// possibleMatchCountProvider is left out because it watches the suggestions and the service's
// count, both invalidated here.
void invalidateEntityLinkLists(ProviderContainer &container, const QString &kind, const QString &id)
{
    const EntityReference item{kind, id};
    container.invalidate(entityLinksProvider(item));
    container.invalidate(entitySuggestionsProvider(item));
    container.invalidate(allEntitySuggestionsProvider(item));
    container.invalidate(entityBacklinksProvider(item));
    container.invalidate(suggestionsCountProvider(item));
}

// Covers a single item. When a link between two items changed, invalidateLinkPair() reaches the
// other end too.
void refreshEntityConnections(ProviderContainer &container, const QString &kind, const QString &id)
{
    invalidateEntityLinkLists(container, kind, id);
    reloadGraph(container);
}

// The batch lasts until the function returns, so the graph's reload falls inside it as well.
void invalidateLinkPair(ProviderContainer &container, const EntityReference &source, const EntityReference &target)
{
    // Each list of both ends, source first, then the graph once.
    ProviderContainer::Batch batch(container);
    container.invalidate(entitySuggestionsProvider(source));
    container.invalidate(entitySuggestionsProvider(target));
    container.invalidate(suggestionsCountProvider(source));
    container.invalidate(suggestionsCountProvider(target));
    container.invalidate(entityLinksProvider(source));
    container.invalidate(entityLinksProvider(target));
    container.invalidate(entityBacklinksProvider(source));
    container.invalidate(entityBacklinksProvider(target));
    container.invalidate(allEntitySuggestionsProvider(source));
    container.invalidate(allEntitySuggestionsProvider(target));
    reloadGraph(container);
}

// Each invalidator is given the family itself and not one item's entry, so a refresh by name
// reaches every item.
void registerLinkProviders(RefreshRegistry &registry)
{
    registry.setInvalidator(entityLinksProvider.name(),
                            [](ProviderContainer &container) { container.invalidate(entityLinksProvider); });
    registry.setInvalidator(entityBacklinksProvider.name(),
                            [](ProviderContainer &container) { container.invalidate(entityBacklinksProvider); });
    registry.setInvalidator(entitySuggestionsProvider.name(),
                            [](ProviderContainer &container) { container.invalidate(entitySuggestionsProvider); });
    registry.setInvalidator(allEntitySuggestionsProvider.name(), [](ProviderContainer &container) {
        container.invalidate(allEntitySuggestionsProvider);
    });
    registry.setInvalidator(suggestionsCountProvider.name(),
                            [](ProviderContainer &container) { container.invalidate(suggestionsCountProvider); });
    addInvalidators(registry, possibleMatchCountProvider);
}

} // namespace quellory
