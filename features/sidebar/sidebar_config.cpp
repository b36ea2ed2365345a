/*
 * Turns the sidebar's stored JSON into a SidebarConfig and back, and upgrades copies written under
 * the first items schema. A stored copy passes through migrateSidebarItems, whose changes
 * mergeSidebarChanges lays over it, and then through fromJson. The config holds only explicit item
 * choices; isSidebarItemVisible fills in the default for the rest, so a missing choice and a
 * stored default are different things. The functions keep no state between calls, and changing a
 * config yields a copy.
 */
#include "features/sidebar/public/sidebar_config.h"

#include "core/types/enum_table.h"

#include <algorithm>

namespace quellory {

namespace {

constexpr int kItemsSchema = 2;

// Applies only while the item has no override. Changing this list changes what users who never
// made a choice see.
bool isHiddenByDefault(SidebarItem item)
{
    return item == SidebarItem::notes || item == SidebarItem::statistics || item == SidebarItem::meetingNotes;
}

// The defaults of the first schema; a stored value equal to one of these was never a real choice.
bool firstSchemaDefault(SidebarItem item)
{
    switch (item) {
    case SidebarItem::tomorrow:
    case SidebarItem::next7Days:
    case SidebarItem::someday:
    case SidebarItem::completed:
    case SidebarItem::savedFilters:
    case SidebarItem::tags:
    case SidebarItem::journal:
        return true;
    default:
        return false;
    }
}

// The items whose stored value shows that a service copy was written under the first schema.
bool marksFirstSchema(SidebarItem item)
{
    // Without this distinction a service copy holding only, say, a habits value would have its
    // values cleared as old defaults. One boolean for an item in the default branch is enough to
    // treat the whole copy as first schema.
    switch (item) {
    case SidebarItem::habits:
    case SidebarItem::memories:
    case SidebarItem::tags:
    case SidebarItem::journal:
    case SidebarItem::meetingNotes:
        return false;
    default:
        return true;
    }
}

std::string itemKey(SidebarItem item)
{
    return "item_" + sidebarItemName(item).toStdString();
}

std::string sectionKey(SidebarSection section)
{
    return "section_" + sidebarSectionName(section).toStdString();
}

// The result points into the given object, so it is valid only while that object lives and keeps
// the entry. Null when the value is no object or lacks the key.
const Json *member(const Json &object, const std::string &key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A null or any other non-boolean value reads as absent. The migration relies on this: it sets a
// key to null to take the choice away.
std::optional<bool> storedBool(const Json &object, const std::string &key)
{
    const Json *value = member(object, key);
    if (value && value->is_boolean())
        return value->get<bool>();
    return std::nullopt;
}

} // namespace

// Reading, migrating and resetting walk this array, so an item left out of it would have its
// stored choice ignored. The order here is also the order of the overrides that fromJson builds.
const std::array<SidebarItem, 17> kSidebarItems = {
    SidebarItem::tomorrow,     SidebarItem::next7Days,    SidebarItem::calendar,      SidebarItem::someday,
    SidebarItem::completed,    SidebarItem::savedFilters, SidebarItem::notes,         SidebarItem::goals,
    SidebarItem::habits,       SidebarItem::people,       SidebarItem::organizations, SidebarItem::graph,
    SidebarItem::statistics,   SidebarItem::memories,     SidebarItem::tags,          SidebarItem::journal,
    SidebarItem::meetingNotes,
};

const std::array<SidebarSection, 6> kSidebarSections = {
    SidebarSection::views, SidebarSection::organization, SidebarSection::areas,
    SidebarSection::tags,  SidebarSection::filters,      SidebarSection::favorites,
};

QString sidebarItemName(SidebarItem item)
{
    return enumName(item);
}

QString sidebarSectionName(SidebarSection section)
{
    return enumName(section);
}

std::optional<SidebarSection> sidebarSectionFromName(const QString &name)
{
    for (SidebarSection section : kSidebarSections) {
        if (sidebarSectionName(section) == name)
            return section;
    }
    return std::nullopt;
}

// Item overrides stay empty, so visibility comes from the defaults, while each section gets an
// explicit false, just as fromJson fills it in for a missing key.
SidebarConfig SidebarConfig::defaults()
{
    SidebarConfig config;
    for (SidebarSection section : kSidebarSections)
        config.collapsedSections[section] = false;
    return config;
}

// Tolerates any input: a value of the wrong type is skipped, and a value that is no object gives
// the same result as an empty one. It does not look at the schema number, so old copies must be
// migrated first.
SidebarConfig SidebarConfig::fromJson(const Json &stored)
{
    SidebarConfig config;
    for (SidebarItem item : kSidebarItems) {
        if (const auto visible = storedBool(stored, itemKey(item)))
            config.itemOverrides.emplace_back(item, *visible);
    }
    for (SidebarSection section : kSidebarSections)
        config.collapsedSections[section] = storedBool(stored, sectionKey(section)).value_or(false);
    const Json *nodes = member(stored, "collapsed_nodes");
    if (nodes && nodes->is_array()) {
        for (const Json &node : *nodes) {
            if (node.is_string())
                config.collapsedNodes.insert(QString::fromStdString(node.get<std::string>()));
        }
    }
    return config;
}

// Items without an override get no key, so a later change of the defaults still reaches them. The
// schema number is always written, which keeps the output from being migrated again when it is
// read back.
Json SidebarConfig::toJson() const
{
    Json out = Json::object();
    out["items_schema"] = kItemsSchema;
    for (const auto &[item, visible] : itemOverrides)
        out[itemKey(item)] = visible;
    for (SidebarSection section : kSidebarSections)
        out[sectionKey(section)] = isSectionCollapsed(section);
    Json nodes = Json::array();
    for (const QString &node : collapsedNodes)
        nodes.push_back(node.toStdString());
    out["collapsed_nodes"] = std::move(nodes);
    return out;
}

std::optional<bool> SidebarConfig::itemOverride(SidebarItem item) const
{
    const auto found = std::find_if(itemOverrides.begin(), itemOverrides.end(),
                                    [item](const auto &entry) { return entry.first == item; });
    if (found == itemOverrides.end())
        return std::nullopt;
    return found->second;
}

// An existing entry is replaced in place, so an item never gains a second one through this method.
SidebarConfig SidebarConfig::withItemOverride(SidebarItem item, bool visible) const
{
    SidebarConfig copy = *this;
    const auto found = std::find_if(copy.itemOverrides.begin(), copy.itemOverrides.end(),
                                    [item](const auto &entry) { return entry.first == item; });
    if (found == copy.itemOverrides.end())
        copy.itemOverrides.emplace_back(item, visible);
    else
        found->second = visible;
    return copy;
}

bool SidebarConfig::isSectionCollapsed(SidebarSection section) const
{
    const auto found = collapsedSections.find(section);
    return found != collapsedSections.end() && found->second;
}

bool isSidebarItemVisible(const SidebarConfig &config, SidebarItem item)
{
    return config.itemOverride(item).value_or(!isHiddenByDefault(item));
}

bool isSectionCollapsed(const SidebarConfig &config, SidebarSection section)
{
    return config.isSectionCollapsed(section);
}

// Returns only the keys to change, with null for a choice to drop. From a first-schema cache, a
// stored false for goals equals the old default and becomes null, so goals then shows by today's
// default; a stored true differs from the old default and stays as a real choice.
Json migrateSidebarItems(const Json &stored, SidebarConfigSource source)
{
    const Json *schema = member(stored, "items_schema");
    // The type is checked before the number is read, since reading a number from a string would
    // throw. A missing or non-integer schema counts as the first one.
    if (schema && schema->is_number_integer() && schema->get<long long>() > 1)
        return Json::object();

    bool clear = source == SidebarConfigSource::cache;
    if (!clear) {
        clear = std::any_of(kSidebarItems.begin(), kSidebarItems.end(), [&stored](SidebarItem item) {
            return marksFirstSchema(item) && storedBool(stored, itemKey(item)).has_value();
        });
    }
    Json changes = Json::object();
    if (clear) {
        for (SidebarItem item : kSidebarItems) {
            const auto value = storedBool(stored, itemKey(item));
            if (value && *value == firstSchemaDefault(item))
                changes[itemKey(item)] = nullptr;
        }
    }
    // Set even when no choice is dropped, so the result is empty only for a copy already above
    // schema 1. The notifier uses that emptiness to decide whether to push anything back.
    changes["items_schema"] = kItemsSchema;
    return changes;
}

// Null values are stored as null rather than removing their key, and keys not named in the changes
// stay as they are.
Json mergeSidebarChanges(const Json &stored, const Json &changes)
{
    Json merged = stored.is_object() ? stored : Json::object();
    for (const auto &[key, value] : changes.items())
        merged[key] = value;
    return merged;
}

SidebarConfig readStoredSidebarConfig(const Json &stored, SidebarConfigSource source)
{
    return SidebarConfig::fromJson(mergeSidebarChanges(stored, migrateSidebarItems(stored, source)));
}

} // namespace quellory
