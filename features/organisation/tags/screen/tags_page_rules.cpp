/*
 * Holds the tags feature's rules as functions without state of their own: they turn tags, a query
 * and a sort order into words, sorted lists, page bodies, swatches and dialog texts. The page's
 * path is tagsPageBody(), which filters, sorts and then splits the list; tagDropOrder() turns a
 * drag on the resulting rows into a new id order. The sort words are stored and read back, so
 * tagSortWord() and tagSortFromWord() must stay a matching pair.
 */
#include "features/organisation/public/tags_page_rules.h"

#include "core/types/count_format.h"
#include "features/organisation/public/tag_names.h"
#include "ui/appearance/item_colors.h"

#include <QColor>

#include <algorithm>

namespace quellory {

QString tagSortWord(TagSortOrder order)
{
    switch (order) {
    case TagSortOrder::usage:
        return QStringLiteral("usage");
    case TagSortOrder::name:
        return QStringLiteral("name");
    case TagSortOrder::recent:
        return QStringLiteral("recent");
    case TagSortOrder::manual:
        return QStringLiteral("manual");
    }
    return QStringLiteral("usage");
}

QString tagSortLabel(TagSortOrder order)
{
    switch (order) {
    case TagSortOrder::usage:
        return QStringLiteral("Most used");
    case TagSortOrder::name:
        return QStringLiteral("Name");
    case TagSortOrder::recent:
        return QStringLiteral("Recently added");
    case TagSortOrder::manual:
        return QStringLiteral("Custom order");
    }
    return QString();
}

// An absent word ends at usage like an unknown one, since an empty optional never equals a string.
TagSortOrder tagSortFromWord(const std::optional<QString> &word)
{
    for (const TagSortOrder order : kTagSortOrders) {
        if (word == tagSortWord(order))
            return order;
    }
    return TagSortOrder::usage;
}

TagList sortTags(TagList tags, TagSortOrder order)
{
    // Case is ignored, so "apple" comes before "Banana"; names that differ in case alone tie and
    // keep their incoming order through the stable sort.
    const auto byName = [](const auto &a, const auto &b) { return a->name.toLower() < b->name.toLower(); };
    switch (order) {
    case TagSortOrder::usage:
        // Higher counts come first, equal counts by name: b with 3, c with 5 and a with 3 become
        // c, a, b.
        std::ranges::stable_sort(tags, [&](const auto &a, const auto &b) {
            return a->usageCount != b->usageCount ? a->usageCount > b->usageCount : byName(a, b);
        });
        break;
    case TagSortOrder::name:
        std::ranges::stable_sort(tags, byName);
        break;
    case TagSortOrder::recent:
        std::ranges::stable_sort(tags, [](const auto &a, const auto &b) { return b->createdAt.microsecondsSinceEpoch() < a->createdAt.microsecondsSinceEpoch();
        });
        break;
    case TagSortOrder::manual:
        std::ranges::stable_sort(tags, [](const auto &a, const auto &b) { return a->sortOrder < b->sortOrder; });
        break;
    }
    return tags;
}

QString tagsPageSubtitle(const TagList &all)
{
    if (all.empty())
        return QStringLiteral("None yet");
    const auto unused = std::ranges::count_if(all, [](const auto &tag) { return tag->usageCount == 0; });
    QString subtitle = QString::number(all.size()) + (all.size() == 1 ? QStringLiteral(" tag") : QStringLiteral(" tags"));
    if (unused > 0)
        subtitle += QStringLiteral(" · ") + QString::number(unused) + QStringLiteral(" unused");
    return subtitle;
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

TagsPageBody tagsPageBody(const TagList &all, const QString &queryText, TagSortOrder order)
{
    TagsPageBody body;
    if (all.empty())
        return body;
    const TagList shown = sortTags(filterTagsByQuery(all, queryText), order);
    if (shown.empty()) {
        body.kind = TagsPageBody::Kind::noMatch;
        body.noMatchText = QStringLiteral("No tags match ") + quotedName(queryText);
        return body;
    }
    body.kind = TagsPageBody::Kind::lists;
    // During a search the matches stay in one list, with unused tags among the used ones; the
    // split below is for browsing.
    if (!queryText.isEmpty()) {
        body.used = shown;
        return body;
    }
    // Dragging is offered only here, where the list holds the whole unfiltered set in its stored
    // order, so that row positions can be turned into a complete new order.
    if (order == TagSortOrder::manual) {
        body.used = shown;
        body.reorderable = true;
        return body;
    }
    for (const auto &tag : shown)
        (tag->usageCount != 0 ? body.used : body.unused).push_back(tag);
    return body;
}

std::optional<QStringList> tagDropOrder(const QStringList &ids, int from, int to)
{
    if (from < 0 || from >= ids.size())
        return std::nullopt;
    // `to` is a gap counted before the row is taken out, so a downward move shifts it by one. With
    // a, b, c, d, from 0 to 3 becomes index 2 and gives b, c, a, d; from 0 to 1 becomes 0 and
    // changes nothing.
    if (from < to)
        --to;
    // A drop past either end lands on the first or last row. The check of `from` has shown that
    // ids is not empty, so the upper bound is at least 0.
    to = std::clamp(to, 0, int(ids.size()) - 1);
    if (from == to)
        return std::nullopt;
    QStringList order = ids;
    order.move(from, to);
    return order;
}

QString tagCreatedToast(const Tag &tag, TagSortOrder order)
{
    QString text = QStringLiteral("Created ") + quotedName(tag.name);
    // The custom order has no Unused section, so the hint would point nowhere.
    if (tag.usageCount == 0 && order != TagSortOrder::manual)
        text += QStringLiteral(", under Unused");
    return text;
}

QString mergeDialogTitle(const Tag &source)
{
    return QStringLiteral("Merge ") + quotedName(source.name) + QStringLiteral(" into…");
}

QString mergeExplanation(const Tag &source)
{
    const QString x = quotedName(source.name);
    const QString tail = QStringLiteral(" moves to the tag you pick. ") + x + QStringLiteral(" is then deleted.");
    if (!source.totalUsageCount)
        return QStringLiteral("Everything tagged ") + x + tail;
    const qint64 total = *source.totalUsageCount;
    const qint64 visible = source.usageCount;
    if (total == 0)
        return x + QStringLiteral(" is unused, so nothing moves, it is simply deleted.");
    if (visible == total)
        return QStringLiteral("Everything tagged ") + x + QStringLiteral(" (") + QString::number(visible) +
               (visible == 1 ? QStringLiteral(" item") : QStringLiteral(" items")) + QLatin1Char(')') + tail;
    // With 3 visible of 5 in total this reads "3 visible, plus 2 finished or archived".
    return QStringLiteral("Everything tagged ") + x + QStringLiteral(" (") + QString::number(visible) +
           QStringLiteral(" visible, plus ") + QString::number(total - visible) +
           QStringLiteral(" finished or archived)") + tail;
}

QString mergedToast(const Tag &target)
{
    QString text = QStringLiteral("Merged into ") + quotedName(target.name);
    if (target.usageCount != 0)
        text += QStringLiteral(", now ") + QString::number(target.usageCount) +
                (target.usageCount == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
    return text;
}

QString mergeNoCandidatesText(const QString &query, qsizetype allTags)
{
    if (allTags > 1)
        return QStringLiteral("No tags match ") + quotedName(query) + QLatin1Char('.');
    return QStringLiteral("You have no other tags to merge into.");
}

std::vector<ColorSwatch> colorSwatches(const std::optional<QString> &chosen)
{
    std::vector<ColorSwatch> swatches;
    swatches.push_back({std::nullopt, QStringLiteral("No color"), !chosen});
    bool chosenListed = !chosen;
    for (const NamedColor &named : kNamedColors) {
        const QString hex = QString::fromLatin1(named.hex);
        const bool selected = chosen == hex;
        chosenListed = chosenListed || selected;
        swatches.push_back({hex, QString::fromLatin1(named.name), selected});
    }
    // A chosen colour outside the palette gets a swatch of its own at the end, so that the current
    // choice is visible and selected. Its label is the colour's name if one is found, else
    // "#RRGGBB", or the raw text when it does not parse.
    if (!chosenListed) {
        const QColor color = QColor::fromString(*chosen);
        const NamedColor *named = color.isValid() ? namedColorFor(color) : nullptr;
        const QString label = named ? QString::fromLatin1(named->name)
                                    : (color.isValid() ? color.name(QColor::HexRgb).toUpper() : *chosen);
        swatches.push_back({chosen, label, true});
    }
    return swatches;
}

double swatchGap(double spacing, double swatchSize, double windowWidth)
{
    const double target = windowWidth < 600 ? 44 : 28;
    // The gap gives up what the target adds around the swatch. For spacing 8 and size 28, a width
    // of 500 gives 8 - 16, held at 0, and a width of 1280 gives 8.
    return std::max(0.0, spacing - std::max(0.0, target - swatchSize));
}

std::vector<TagContentSection> tagContentSections(const TagContents &contents)
{
    struct Kind {
        const char *label;
        const char *word;
        const RecordList<TagContentItem> *items;
    };
    // This order is the order of the sections on the page. The word is both the section's kind and
    // the key into totals.
    const Kind kinds[] = {
        {"Tasks", "task", &contents.tasks},         {"Notes", "note", &contents.notes},
        {"People", "person", &contents.people},     {"Organizations", "organization", &contents.organizations},
        {"Projects", "project", &contents.projects}, {"Goals", "goal", &contents.goals},
        {"Areas", "area", &contents.areas},         {"Habits", "habit", &contents.habits},
    };
    std::vector<TagContentSection> sections;
    for (const Kind &kind : kinds) {
        if (kind.items->empty())
            continue;
        const qint64 shown = qint64(kind.items->size());
        const qint64 *total = contents.totals.find(QString::fromLatin1(kind.word));
        // 20 shown with a total of 57 read "20 of 57"; without a larger total just the shown count
        // appears.
        const QString count = total && shown < *total ? QString::number(shown) + QStringLiteral(" of ") + QString::number(*total)
                                                      : QString::number(shown);
        sections.push_back({QString::fromLatin1(kind.label), QString::fromLatin1(kind.word), *kind.items, count});
    }
    return sections;
}

QString tagPageTitle(const std::optional<Tag> &listed, const std::optional<QString> &contentsName)
{
    if (listed)
        return QLatin1Char('#') + listed->name;
    if (contentsName)
        return QLatin1Char('#') + *contentsName;
    return QStringLiteral("#Tag");
}

} // namespace quellory
