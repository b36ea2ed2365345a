#pragma once

// The rules of the tags pages and dialogs, apart from any screen: search and sort of the tags page,
// its subtitle and sections, the texts of creating and merging, the colour swatches of the tag editor
// and the sections of one tag's page.

#include "core/model/organisation.h"
#include "features/organisation/public/tag_names.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// The tags page's order; the word is what the list preferences store under "tags_sort".
enum class TagSortOrder { usage, name, recent, manual };
inline constexpr auto kTagsSortKey = "tags_sort";
inline constexpr TagSortOrder kTagSortOrders[] = {TagSortOrder::usage, TagSortOrder::name, TagSortOrder::recent,
                                                  TagSortOrder::manual};
QString tagSortWord(TagSortOrder order);
// "Most used", "Name", "Recently added", "Custom order".
QString tagSortLabel(TagSortOrder order);
// usage for a missing or unknown word.
TagSortOrder tagSortFromWord(const std::optional<QString> &word);

// A sorted copy: usage (count down, then name), name, recent (newest first) or manual (sort order).
TagList sortTags(TagList tags, TagSortOrder order);
// "None yet", or "12 tags · 3 unused" over all tags.
QString tagsPageSubtitle(const TagList &all);
// The name between two straight double quotes.
QString quotedName(const QString &name);

// What the page's body shows.
struct TagsPageBody {
    enum class Kind { empty, noMatch, lists } kind = Kind::empty;
    // "No tags match " and the query as typed, quoted.
    QString noMatchText;
    // One reorderable list (manual order, no query), or the tags in use then the unused ones.
    TagList used;
    TagList unused;
    bool reorderable = false;
};
TagsPageBody tagsPageBody(const TagList &all, const QString &queryText, TagSortOrder order);

// The ids after a drop from position `from` to position `to` of the shown order; none when it stays.
std::optional<QStringList> tagDropOrder(const QStringList &ids, int from, int to);

// "Created "Work", under Unused" for an unused tag outside the custom order, else "Created "Work"".
QString tagCreatedToast(const Tag &tag, TagSortOrder order);
// The merge dialog's title and explanation, from the source's counts.
QString mergeDialogTitle(const Tag &source);
QString mergeExplanation(const Tag &source);
// The merge's result: "Merged into "Y", now 3 items", or without the count when it is 0.
QString mergedToast(const Tag &target);
// The merge dialog's empty candidates text.
QString mergeNoCandidatesText(const QString &query, qsizetype allTags);

// One swatch of the tag editor's colour row.
struct ColorSwatch {
    std::optional<QString> color;
    QString label;
    bool selected = false;
    bool operator==(const ColorSwatch &) const = default;
};
// The no-colour swatch, the palette in order, then the chosen colour when it is not a palette text.
std::vector<ColorSwatch> colorSwatches(const std::optional<QString> &chosen);
// The spacing less what the minimum hit target (44 under 600 wide, else 28) exceeds the swatch by; never below 0.
double swatchGap(double spacing, double swatchSize, double windowWidth);

// One kind's block on a tag's page.
struct TagContentSection {
    QString label;
    QString kind;
    RecordList<TagContentItem> items;
    // "20 of 57" while the list holds fewer than the total, else the number shown.
    QString count;
};
// The eight kinds in order, the empty ones left out.
std::vector<TagContentSection> tagContentSections(const TagContents &contents);
// "#" and the listed tag's name, else the contents' name, else "Tag".
QString tagPageTitle(const std::optional<Tag> &listed, const std::optional<QString> &contentsName);

} // namespace quellory
