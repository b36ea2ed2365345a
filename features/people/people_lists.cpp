/*
 * Holds the people and organisation lists and derives the narrower lists the pages show from them.
 * Two notifiers, each fed by its repository's collection, are the source; the providers below
 * watch them, so a change there flows on to the active, archived, child and per-organisation
 * lists. The derived lists filter and sort copies and leave the source list alone. Registration
 * ties both sources to their invalidation groups, and the overrides supply the active people.
 */
#include "features/people/public/people_lists.h"

#include "core/store/collections/list_registration.h"
#include "features/people/people_repository.h"
#include "features/tasks/public/detail_seams.h"

#include <QSet>

#include <algorithm>

namespace quellory {

namespace {

// Gives an empty list when the state has no value, so the derived providers need no loading or
// error case. Their readers therefore cannot tell an unloaded list from an empty one.
template <typename T> DecodedList<T> listOf(const AsyncValue<DecodedList<T>> &state)
{
    return state.hasValue() ? state.value() : DecodedList<T>{};
}

template <typename T> DecodedList<T> unarchived(const DecodedList<T> &records)
{
    DecodedList<T> active;
    std::ranges::copy_if(records, std::back_inserter(active), [](const auto &record) { return !record->archivedAt; });
    return active;
}

// The filter has to run before the sort, since the comparison dereferences archivedAt on both
// sides. Records archived on the 3rd and the 9th come out as 9th, 3rd; equal times keep their
// order from the source.
template <typename T> DecodedList<T> archivedNewestFirst(const DecodedList<T> &records)
{
    DecodedList<T> archived;
    std::ranges::copy_if(records, std::back_inserter(archived), [](const auto &record) { return bool(record->archivedAt); });
    std::ranges::stable_sort(archived, [](const auto &a, const auto &b) { return a->archivedAt->isAfter(*b->archivedAt); });
    return archived;
}

// Sorts its own copy, ignoring letter case: "acme" comes before "Beta". Names that differ only in
// case keep their incoming order. The comparison goes by character code and not by locale, so
// "Émile" lands after "Zoe".
DecodedList<Organization> byName(DecodedList<Organization> organizations)
{
    std::ranges::stable_sort(organizations,
                             [](const auto &a, const auto &b) { return a->name.toLower() < b->name.toLower(); });
    return organizations;
}

} // namespace

const CollectionDescriptorProvider<Organization>
    organizationsCollectionProvider(QStringLiteral("organizationsCollectionProvider"),
                                    [](Ref &ref) { return ref.watch(organizationRepositoryProvider)->collection(); });

const CollectionDescriptorProvider<PersonWithOrg>
    peopleCollectionProvider(QStringLiteral("peopleCollectionProvider"),
                             [](Ref &ref) { return ref.watch(personRepositoryProvider)->collection(); });

OrganizationsNotifier::OrganizationsNotifier()
    : RecordListNotifier<Organization>(
          {QStringLiteral("OrganizationsNotifier"), organizationsCollectionProvider, std::chrono::seconds(300), false})
{
}

PeopleNotifier::PeopleNotifier()
    : RecordListNotifier<PersonWithOrg>(
          {QStringLiteral("PeopleNotifier"), peopleCollectionProvider, std::chrono::seconds(300), false})
{
}

const NotifierProvider<OrganizationsNotifier> organizationsProvider(QStringLiteral("organizationsProvider"),
                                                                    KeepAlive::yes);
const NotifierProvider<PeopleNotifier> peopleProvider(QStringLiteral("peopleProvider"), KeepAlive::yes);

void registerPeopleLists(RefreshRegistry &registry)
{
    registerCacheBackedList(registry, peopleProvider, InvalidationGroup::people, QStringLiteral("person"));
    registerCacheBackedList(registry, organizationsProvider, InvalidationGroup::organizations,
                            QStringLiteral("organization"));
}

const Provider<DecodedList<Organization>>
    activeOrganizationsProvider(QStringLiteral("activeOrganizationsProvider"),
                                [](Ref &ref) { return unarchived(listOf(ref.watch(organizationsProvider))); });

const Provider<DecodedList<Organization>>
    archivedOrganizationsProvider(QStringLiteral("archivedOrganizationsProvider"), [](Ref &ref) {
        return archivedNewestFirst(listOf(ref.watch(organizationsProvider)));
    });

const ProviderFamily<DecodedList<Organization>, QString>
    childOrganizationsProvider(QStringLiteral("childOrganizationsProvider"), [](Ref &ref, const QString &parentId) {
        DecodedList<Organization> children;
        // Direct children only, and none that are archived. An organisation without a parent does
        // not match, even when parentId is empty, because an unset optional never equals a text.
        std::ranges::copy_if(ref.watch(activeOrganizationsProvider), std::back_inserter(children),
                             [&](const auto &organization) { return organization->parentOrganizationId == parentId; });
        return byName(std::move(children));
    });

// Lists the organisations that may become the parent of `id`: neither itself nor one below it, as
// either choice would close a loop in the tree.
DecodedList<Organization> parentCandidates(const DecodedList<Organization> &active, const QString &id)
{
    QSet<QString> excluded{id};
    // One pass is not enough, because a child may be listed before its parent. With A above B
    // above C, listed as C, B, A, and `id` A: the first pass adds B, the second adds C, the third
    // adds nothing and ends the loop. An id is added at most once, so the loop ends even if the
    // data already holds a cycle.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto &organization : active) {
            const auto &parent = organization->parentOrganizationId;
            if (parent && excluded.contains(*parent) && !excluded.contains(organization->id)) {
                excluded.insert(organization->id);
                grew = true;
            }
        }
    }
    DecodedList<Organization> candidates;
    std::ranges::copy_if(active, std::back_inserter(candidates),
                         [&](const auto &organization) { return !excluded.contains(organization->id); });
    return byName(std::move(candidates));
}

const ProviderFamily<DecodedList<Organization>, QString> organizationParentCandidatesProvider(
    QStringLiteral("organizationParentCandidatesProvider"),
    [](Ref &ref, const QString &id) { return parentCandidates(ref.watch(activeOrganizationsProvider), id); });

const Provider<DecodedList<PersonWithOrg>>
    archivedPeopleProvider(QStringLiteral("archivedPeopleProvider"),
                           [](Ref &ref) { return archivedNewestFirst(listOf(ref.watch(peopleProvider))); });

const ProviderFamily<DecodedList<PersonWithOrg>, QString>
    peopleByOrgProvider(QStringLiteral("peopleByOrgProvider"), [](Ref &ref, const QString &organizationId) {
        DecodedList<PersonWithOrg> people;
        // Keeps the order of the active people, whereas child organisations are sorted by name.
        std::ranges::copy_if(ref.watch(activePeopleProvider), std::back_inserter(people),
                             [&](const auto &person) { return person->organizationId == organizationId; });
        return people;
    });

// Gives activePeopleProvider its content from the people list. peopleByOrgProvider reads that
// provider, so it depends on these overrides being installed, which the module does.
std::vector<Override> peopleOverrides()
{
    std::vector<Override> overrides;
    overrides.push_back(activePeopleProvider.overrideWith(
        [](Ref &ref) { return unarchived(listOf(ref.watch(peopleProvider))); }));
    return overrides;
}

} // namespace quellory
