/*
 * Derives the journal's area and its pending state from one provider of areas, and builds the
 * pages' paths. Both derived providers watch areasWithProjectsProvider, so an override of that one
 * reaches them too. Left as they are, the areas and sections hold an empty list as data, not a
 * loading state, so the journal then counts as not pending and has no area.
 */
#include "core/items/organisation/organisation_data.h"

#include "platform/providers/seams.h"
#include "platform/router/route_location.h"

namespace quellory {

const Provider<AsyncValue<AreaWithProjectsList>>
    areasWithProjectsProvider(QStringLiteral("areasWithProjectsProvider"),
                              [](Ref &) { return AsyncValue<AreaWithProjectsList>::data({}); });

const Provider<std::optional<QString>> journalAreaIdProvider(QStringLiteral("journalAreaIdProvider"), [](Ref &ref) {
    const AsyncValue<AreaWithProjectsList> areas = ref.watch(areasWithProjectsProvider);
    const AreaWithProjectsList *list = areas.valueOrNull();
    // No list yet and a list without a system area both end as an empty result;
    // journalAreaPendingProvider tells the two apart.
    if (!list)
        return std::optional<QString>();
    for (const auto &area : *list) {
        if (area->isSystem)
            return std::optional<QString>(area->id);
    }
    return std::optional<QString>();
});

const Provider<bool> journalAreaPendingProvider(QStringLiteral("journalAreaPendingProvider"), [](Ref &ref) {
    return !ref.watch(areasWithProjectsProvider).hasValue();
});

const ProviderFamily<AsyncValue<SectionList>, QString>
    projectSectionsProvider(QStringLiteral("projectSectionsProvider"),
                            [](Ref &, QString) { return AsyncValue<SectionList>::data({}); });

// Bound by every main window; registered so that the window test holds it bound.
const SeamRegistration areasWithProjectsSeam(areasWithProjectsProvider, "s13");

QString areaRoutePath(const QString &areaId)
{
    return itemRoutePath(u"/areas", areaId);
}

QString projectRoutePath(const QString &projectId)
{
    return itemRoutePath(u"/projects", projectId);
}

} // namespace quellory
