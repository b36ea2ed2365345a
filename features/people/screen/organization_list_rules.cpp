/*
 * Holds the ordering rules of the organisations list: a sort choice kept among the list
 * preferences, and pure functions that sort a list or lay it out as a tree. The notifier reads the
 * stored word and writes it back through the same pair of conversions, so the two must stay each
 * other's inverse. The list functions leave the caller's list as it is and return new ones,
 * sharing the organisations by pointer.
 */
#include "features/people/screen/organization_list_rules.h"

#include "features/tasks/public/list_preferences.h"
#include "ui/theme/color_text.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace quellory {

namespace {

bool byLowerName(const std::shared_ptr<const Organization> &a, const std::shared_ptr<const Organization> &b)
{
    return a->name.toLower() < b->name.toLower();
}

} // namespace

// This word is what gets stored. If it were renamed, choices already stored would no longer be
// recognised and would read as alphabetical.
QString organizationSortWord(OrganizationSort sort)
{
    return sort == OrganizationSort::dateAdded ? QStringLiteral("dateAdded") : QStringLiteral("alphabetical");
}

QString organizationSortLabel(OrganizationSort sort)
{
    return sort == OrganizationSort::dateAdded ? QStringLiteral("Recently added") : QStringLiteral("A-Z");
}

QString organizationSortIcon(OrganizationSort sort)
{
    return sort == OrganizationSort::dateAdded ? QStringLiteral("schedule") : QStringLiteral("sort_by_alpha");
}

OrganizationSort organizationSortFromWord(const QString &word)
{
    return word == u"dateAdded" ? OrganizationSort::dateAdded : OrganizationSort::alphabetical;
}

// Watches the preferences, so a change to them computes the order again. A missing value, or one
// that is not a string, gives alphabetical.
OrganizationSort OrganizationSortNotifier::build(Ref &ref)
{
    const ListPreferenceMap preferences = ref.watch(listPreferencesProvider);
    const auto stored = preferences.find(QString::fromLatin1(kOrganizationSortKey));
    if (stored == preferences.end() || stored->second.typeId() != QMetaType::QString)
        return OrganizationSort::alphabetical;
    return organizationSortFromWord(stored->second.toString());
}

// Not a coroutine itself: the state is set during the call, and the returned task is that of the
// preference write.
QCoro::Task<> OrganizationSortNotifier::select(OrganizationSort sort)
{
    setState(sort);
    return ref().container().notifier(listPreferencesProvider).set(QString::fromLatin1(kOrganizationSortKey),
                                                                   organizationSortWord(sort));
}

const NotifierProvider<OrganizationSortNotifier> organizationSortProvider(QStringLiteral("organizationSortProvider"),
                                                                          KeepAlive::yes);

// The list is taken by value, so sorting touches only this copy. Names compare by code unit after
// lower-casing: "Zeta" comes before "Ärzte", as ä has a higher code than z.
DecodedList<Organization> sortedOrganizations(DecodedList<Organization> list, OrganizationSort sort)
{
    if (sort == OrganizationSort::dateAdded)
        std::ranges::stable_sort(list, [](const auto &a, const auto &b) { return a->createdAt.isAfter(b->createdAt); });
    else
        std::ranges::stable_sort(list, byLowerName);
    return list;
}

// Groups the organisations by parent, sorts each group, then walks down from the roots. Every
// organisation of the list ends up in the result, even without a reachable root.
std::vector<OrganizationEntry> organizationTree(const DecodedList<Organization> &list)
{
    QSet<QString> listed;
    for (const auto &organization : list)
        listed.insert(organization->id);
    QHash<QString, DecodedList<Organization>> children; // the empty key holds the roots
    for (const auto &organization : list) {
        const QString parent = organization->parentOrganizationId.value_or(QString());
        // A parent outside the list is replaced by the empty key, otherwise its children would
        // hang under an id that the walk from the roots does not visit.
        children[listed.contains(parent) ? parent : QString()].push_back(organization);
    }
    for (auto &group : children)
        std::ranges::stable_sort(group, byLowerName);
    std::vector<OrganizationEntry> entries;
    // Each organisation is emitted once. Organisations caught in a loop of parents are reached from
    // no root: the first of them by name stands as a root for the others.
    QSet<QString> emitted;
    // A lambda cannot name itself, so it is passed in as self; the recursion also needs the
    // written return type. value() gives an empty list for a childless organisation without adding
    // a key to the hash.
    const auto walk = [&](const auto &self, const QString &parent, int depth) -> void {
        for (const auto &organization : children.value(parent)) {
            if (emitted.contains(organization->id))
                continue;
            emitted.insert(organization->id);
            entries.push_back({organization, depth});
            self(self, organization->id, depth + 1);
        }
    };
    walk(walk, QString(), 0);
    DecodedList<Organization> byName = list;
    std::ranges::stable_sort(byName, byLowerName);
    // Picks up what the roots did not reach. If A and B name each other as parent, A comes out at
    // depth 0 and B at depth 1; below B, A is already emitted, which ends the recursion.
    for (const auto &organization : byName) {
        if (emitted.contains(organization->id))
            continue;
        emitted.insert(organization->id);
        entries.push_back({organization, 0});
        walk(walk, organization->id, 1);
    }
    return entries;
}

bool anyHasParent(const DecodedList<Organization> &list)
{
    return std::ranges::any_of(list, [](const auto &organization) {
        return organization->parentOrganizationId && !organization->parentOrganizationId->isEmpty();
    });
}

QColor organizationTint(const Organization &organization)
{
    return parseHexColor(organization.color).value_or(QColor(0x7A, 0x85, 0x60));
}

} // namespace quellory
