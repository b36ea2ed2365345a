/*
 * Normalises and lowercases typed text before matching it against tags, so "#Work" and "work" find
 * the same tag. The create offer and the editor's refusal both rest on findTagByName, so they
 * agree on when a name is taken. The short list of matches builds on the filter and keeps the
 * order of the list it was given.
 */
#include "features/organisation/public/tag_names.h"

#include "ui/pickers/picker_keys.h"

#include <QVariantMap>

#include <algorithm>
#include <numeric>

namespace quellory {

QVariantList tagChipEntries(const TagList &tags)
{
    QVariantList entries;
    for (const auto &tag : tags)
        if (tag)
            entries.push_back(QVariantMap{{QStringLiteral("name"), tag->name},
                                          {QStringLiteral("color"), tag->color.value_or(QString())}});
    return entries;
}

QString normalizeTagName(const QString &text)
{
    QString name = text.trimmed();
    while (name.startsWith(QLatin1Char('#')))
        name = name.mid(1).trimmed();
    return name;
}

std::optional<Tag> findTagByName(const TagList &tags, const QString &name)
{
    const QString wanted = normalizeTagName(name).toLower();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const auto &tag : tags) {
        if (tag && normalizeTagName(tag->name).toLower() == wanted)
            return *tag;
    }
    return std::nullopt;
}

TagList filterTagsByQuery(const TagList &tags, const QString &query)
{
    // The match is on a substring: "#WO" becomes "wo" and finds "Homework". A query of "#" alone
    // becomes empty and returns the whole list, null entries included.
    const QString wanted = normalizeTagName(query).toLower();
    if (wanted.isEmpty())
        return tags;
    TagList matched;
    for (const auto &tag : tags) {
        if (tag && tag->name.toLower().contains(wanted))
            matched.push_back(tag);
    }
    return matched;
}

bool canOfferTagCreate(const TagList &tags, const QString &query)
{
    const qsizetype length = normalizeTagName(query).size();
    return length >= 1 && length <= kMaxTagNameLength && !findTagByName(tags, query);
}

TagList topTagMatches(const TagList &tags, const QString &query)
{
    TagList matched = filterTagsByQuery(tags, query);
    if (matched.size() <= kTopTagMatches)
        return matched;
    const QString wanted = normalizeTagName(query).toLower();
    std::vector<std::size_t> positions(matched.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::vector<int> scores(matched.size());
    // With an empty query, matched may hold null entries, so names are read only when there is a
    // query; the filter has then skipped the nulls.
    for (std::size_t i = 0; i < matched.size(); ++i)
        scores[i] = wanted.isEmpty() ? 0 : matchScore(matched[i]->name, wanted);
    // Equal scores keep their list order. With scores 1, 5, 5, 3 and room for two, positions 1 and
    // 2 stay; sorting the kept positions then restores list order.
    std::stable_sort(positions.begin(), positions.end(),
                     [&scores](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
    positions.resize(kTopTagMatches);
    std::sort(positions.begin(), positions.end());
    TagList top;
    for (const std::size_t position : positions)
        top.push_back(matched[position]);
    return top;
}

std::optional<QString> tagNameProblem(const TagList &tags, const QString &typed,
                                      const std::optional<QString> &editingId)
{
    const QString name = normalizeTagName(typed);
    if (name.isEmpty())
        return QStringLiteral("Give the tag a name");
    if (name.size() > kMaxTagNameLength)
        return QStringLiteral("Keep it under 100 characters");
    const std::optional<Tag> found = findTagByName(tags, name);
    // An empty editingId equals no id, so a new tag is refused on a match, while a tag being
    // edited may match itself, as when "work" becomes "Work".
    if (!found || found->id == editingId)
        return std::nullopt;
    const QString quoted = QStringLiteral("You already have a tag called \"") + found->name + QLatin1Char('"');
    return editingId ? quoted + QStringLiteral(". Merge them from the Tags screen.") : quoted + QLatin1Char('.');
}

} // namespace quellory
