/*
 * Works out, from the arguments alone, which row the location selects, which tags are listed with
 * the link to the rest, and the id order a drop produces. Tags are counted first, then filtered,
 * ranked and cut, so the total still describes the full input.
 */
#include "features/sidebar/sidebar_collection_sections.h"

#include "features/organisation/public/optimistic_reorder.h"
#include "platform/router/route_location.h"

#include <algorithm>

namespace quellory {

std::optional<QString> selectedIdUnder(const QString &location, QStringView prefix)
{
    if (!location.startsWith(prefix))
        return std::nullopt;
    return decodePathSegment(QStringView(location).mid(prefix.size()));
}

bool compareTagsByUsage(const Tag &a, const Tag &b)
{
    if (a.usageCount != b.usageCount)
        return a.usageCount > b.usageCount;
    return a.name.toLower() < b.name.toLower();
}

SidebarTagsContent sidebarTagsContent(std::vector<Tag> tags)
{
    SidebarTagsContent content;
    // Taken before the erase below: 12 tags of which 5 are in use give a total of 12, 5 shown and
    // the link "All 12 tags".
    content.total = qsizetype(tags.size());
    content.empty = tags.empty();
    std::erase_if(tags, [](const Tag &tag) { return tag.usageCount == 0; });
    // Stable, so tags that tie on both count and lower-cased name keep their given order.
    std::ranges::stable_sort(tags, compareTagsByUsage);
    if (qsizetype(tags.size()) > SidebarTagsContent::kShownTags)
        tags.resize(SidebarTagsContent::kShownTags);
    content.shown = std::move(tags);
    const qsizetype shown = qsizetype(content.shown.size());
    if (shown < content.total)
        content.allTagsLink = shown > 0 ? QStringLiteral("All %1 tags").arg(content.total) : QStringLiteral("All tags");
    return content;
}

std::optional<QStringList> filterDropOrder(const QStringList &ids, const QString &dragged, int slot)
{
    const std::optional<ListMove> move = dropMoveFor(ids, dragged, slot);
    if (!move)
        return std::nullopt;
    return moveListItem(ids, *move);
}

} // namespace quellory
