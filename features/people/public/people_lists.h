#pragma once

// Every organisation and every person of the account, archived ones included, served from the entity
// cache and revalidated against the service, and the small lists the screens derive from them. The two
// lists also take the mutations' optimistic changes.

#include "core/model/people_links.h"
#include "core/store/collections/cache_backed_notifier.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/store/collections/refresh_groups.h"
#include "platform/providers/providers.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace quellory {

// A cached record list with the four changes of the mutations. Each sets the value at once; a value
// still loading or failed counts as an empty list.
template <typename T> class RecordListNotifier : public CacheBackedNotifier<T> {
public:
    using Base = CacheBackedNotifier<T>;
    using typename Base::List;
    using Base::Base;

    // The current list; empty while it loads or failed.
    List current() const
    {
        const auto &state = this->state();
        return state.hasValue() ? state.value() : List{};
    }
    std::optional<T> find(const QString &id) const
    {
        for (const auto &record : current()) {
            if (record && record->id == id)
                return *record;
        }
        return std::nullopt;
    }
    // First in the list; an older copy with the same id stays (the caller removes it first).
    void insertAtFront(const T &record)
    {
        List list = current();
        list.insert(list.begin(), std::make_shared<const T>(record));
        this->setState(Base::State::data(std::move(list)));
    }
    void removeById(const QString &id)
    {
        List list = current();
        std::erase_if(list, [&](const auto &held) { return held && held->id == id; });
        this->setState(Base::State::data(std::move(list)));
    }
    // In place of each entry with the record's id; nothing changes without one.
    void replaceById(const T &record)
    {
        List list = current();
        bool found = false;
        for (auto &held : list) {
            if (held && held->id == record.id) {
                held = std::make_shared<const T>(record);
                found = true;
            }
        }
        if (found)
            this->setState(Base::State::data(std::move(list)));
    }
};

// The collections of the two repositories.
extern const CollectionDescriptorProvider<Organization> organizationsCollectionProvider;
extern const CollectionDescriptorProvider<PersonWithOrg> peopleCollectionProvider;

// Cache first with an allowed age of 300 s; kept for the container's life.
class OrganizationsNotifier final : public RecordListNotifier<Organization> {
public:
    OrganizationsNotifier();
};
class PeopleNotifier final : public RecordListNotifier<PersonWithOrg> {
public:
    PeopleNotifier();
};
extern const NotifierProvider<OrganizationsNotifier> organizationsProvider;
extern const NotifierProvider<PeopleNotifier> peopleProvider;

// Without an archive time, in list order.
extern const Provider<DecodedList<Organization>> activeOrganizationsProvider;
// With an archive time, the most recently archived first.
extern const Provider<DecodedList<Organization>> archivedOrganizationsProvider;
// The active organisations under a parent, by name (case folded).
extern const ProviderFamily<DecodedList<Organization>, QString> childOrganizationsProvider;
// The active organisations that may become the parent of one: neither itself nor any descendant; by name.
extern const ProviderFamily<DecodedList<Organization>, QString> organizationParentCandidatesProvider;
// activePeopleProvider (the active people, in list order) is declared with the task detail's seams.
// With an archive time, the most recently archived first.
extern const Provider<DecodedList<PersonWithOrg>> archivedPeopleProvider;
// The active people of one organisation, in list order.
extern const ProviderFamily<DecodedList<PersonWithOrg>, QString> peopleByOrgProvider;

// The active organisations that may be the parent of `id` (organisationParentCandidatesProvider's rule).
DecodedList<Organization> parentCandidates(const DecodedList<Organization> &active, const QString &id);

// The people and organisation lists' silent refreshes for their groups, and their re-reads of the
// store for their kinds.
void registerPeopleLists(RefreshRegistry &registry);

// Binds activePeopleProvider to the people list.
std::vector<Override> peopleOverrides();

} // namespace quellory
