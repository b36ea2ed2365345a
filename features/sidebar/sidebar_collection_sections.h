#pragma once

// What the sidebar's saved-filter and tag sections list: which row the location selects, the most
// used tags and the link to the rest, and the order a filter drop asks for.

#include "core/model/organisation.h"
#include "platform/providers/providers.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quellory {

// The item the location opens under `prefix` ("/filters/"): the rest of the location, decoded; none
// when the location is not under it.
std::optional<QString> selectedIdUnder(const QString &location, QStringView prefix);

// Higher usage first; equal counts by lower-cased name.
bool compareTagsByUsage(const Tag &a, const Tag &b);

struct SidebarTagsContent {
    // At most kShownTags tags in use, by usage.
    std::vector<Tag> shown;
    // Every tag, used or not.
    qsizetype total = 0;
    // "All N tags" (or "All tags" when none is shown) while fewer are shown than exist; empty: no link.
    QString allTagsLink;
    // True when there is no tag at all: the section shows its hint instead.
    bool empty = true;

    static constexpr qsizetype kShownTags = 8;
};
SidebarTagsContent sidebarTagsContent(std::vector<Tag> tags);

// The ids after dropping `dragged` on gap `slot` (gap s above row s, gap n below the last); none when
// the drop would leave it where it is or it is not listed.
std::optional<QStringList> filterDropOrder(const QStringList &ids, const QString &dragged, int slot);

} // namespace quellory
