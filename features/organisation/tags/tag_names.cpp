#include "features/organisation/tags/tag_names.h"

namespace quellory {

QString normalizeTagName(const QString &text)
{
    QString name = text.trimmed();
    while (name.startsWith(QLatin1Char('#')))
        name = name.mid(1).trimmed();
    return name;
}

std::optional<Tag> findTagByName(const std::vector<std::shared_ptr<const Tag>> &tags, const QString &name)
{
    const QString wanted = normalizeTagName(name).toLower();
    for (const auto &tag : tags) {
        if (tag && normalizeTagName(tag->name).toLower() == wanted)
            return *tag;
    }
    return std::nullopt;
}

std::optional<QString> tagNameProblem(const std::vector<std::shared_ptr<const Tag>> &tags, const QString &typed,
                                      const std::optional<QString> &editingId)
{
    const QString name = normalizeTagName(typed);
    if (name.isEmpty())
        return QStringLiteral("Give the tag a name");
    if (name.size() > kMaxTagNameLength)
        return QStringLiteral("Keep it under 100 characters");
    const std::optional<Tag> found = findTagByName(tags, name);
    if (!found || found->id == editingId)
        return std::nullopt;
    const QString quoted = QStringLiteral("You already have a tag called \"") + found->name + QLatin1Char('"');
    return editingId ? quoted + QStringLiteral(". Merge them from the Tags screen.") : quoted + QLatin1Char('.');
}

} // namespace quellory
