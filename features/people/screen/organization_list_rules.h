#pragma once

// What the organisations list shows: its order (kept under "org_sort"), the search over names and
// websites, and the tree of parents and children with each organisation's depth.

#include "core/model/people_links.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/providers.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <vector>

namespace quellory {

enum class OrganizationSort { alphabetical, dateAdded };
inline constexpr OrganizationSort kOrganizationSorts[] = {OrganizationSort::alphabetical, OrganizationSort::dateAdded};
inline constexpr auto kOrganizationSortKey = "org_sort";

// The stored name ("alphabetical", "dateAdded"), the menu label and the menu's icon name.
QString organizationSortWord(OrganizationSort sort);
QString organizationSortLabel(OrganizationSort sort);
QString organizationSortIcon(OrganizationSort sort);
// alphabetical for anything that names no member.
OrganizationSort organizationSortFromWord(const QString &word);

class OrganizationSortNotifier final : public Notifier<OrganizationSort> {
public:
    OrganizationSort build(Ref &ref) override;
    // Shows the order at once, then stores its name.
    QCoro::Task<> select(OrganizationSort sort);
};
extern const NotifierProvider<OrganizationSortNotifier> organizationSortProvider;

// A copy in the order: names lower-cased by code unit, or the newest first. Equal keys keep no
// particular order.
DecodedList<Organization> sortedOrganizations(DecodedList<Organization> list, OrganizationSort sort);

struct OrganizationEntry {
    std::shared_ptr<const Organization> organization;
    int depth = 0;
};
// Depth first from the roots, siblings by lower-cased name; an organisation whose parent is not in
// the list is a root.
std::vector<OrganizationEntry> organizationTree(const DecodedList<Organization> &list);
// Whether any organisation of the list names a parent.
bool anyHasParent(const DecodedList<Organization> &list);

// The organisation's colour, Olive (#7A8560) when it has none or it cannot be read.
QColor organizationTint(const Organization &organization);

} // namespace quellory
