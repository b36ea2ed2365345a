/*
 * Turns link data into the words a link row shows, as pure functions that keep no state. A
 * constant table maps relation and link words to a label and description; linkKindFor searches it,
 * and its result can be passed on to linkReasonText and linkRowAccessibleLabel. Those two collect
 * the non-empty pieces in a list and join them, so a missing piece leaves no stray separator. The
 * remaining functions classify incoming links and word the folded list of possible matches.
 */
#include "features/connections/public/link_rows.h"

#include "core/types/count_format.h"

#include <QStringList>

#include <array>

namespace quellory {

namespace {

struct KindRow {
    QStringView word;
    const char *label;
    const char *description;
};

constexpr std::array<KindRow, 9> kKinds = {{
    {u"mentioned_in", "@mentioned", "Tagged in your writing"},
    {u"references", "Mentions", "Found by name in this item's text"},
    {u"similar_to", "Related", "Meaning overlaps with this item"},
    {u"works_at", "Workplace", "Linked through where they work"},
    {u"in_project", "Project", "Filed in this project"},
    {u"in_area", "Area", "Filed in this area"},
    {u"subproject_of", "Subproject", "A project nested under this one"},
    {u"suborg_of", "Team", "A team nested under this one"},
    {u"subgoal_of", "Subgoal", "A goal nested under this one"},
}};
// Kept outside kKinds so that the search never returns it; linkKindFor falls back to it
// explicitly.
constexpr KindRow kLinked = {u"", "Linked", "Connected to this"};

LinkKindDescriptor descriptorOf(const KindRow &row)
{
    // The table's text is read as Latin-1, one byte per character, so labels and descriptions must
    // stay within that set.
    return {QString::fromLatin1(row.label), QString::fromLatin1(row.description)};
}

// Matches the whole word, case included. The pointer refers to the constant table, so it stays
// valid; null means the word is unknown.
const KindRow *kindNamed(const QString &word)
{
    for (const KindRow &row : kKinds) {
        if (word == row.word)
            return &row;
    }
    return nullptr;
}

} // namespace

LinkKindDescriptor linkKindFor(const QString &linkType, const std::optional<QString> &relationType)
{
    // An unknown relation type is not final: the search goes on with the link type.
    if (relationType) {
        if (const KindRow *row = kindNamed(*relationType))
            return descriptorOf(*row);
    }
    if (const KindRow *row = kindNamed(linkType))
        return descriptorOf(*row);
    return descriptorOf(kLinked);
}

QString linkReasonText(const std::optional<LinkKindDescriptor> &kind, const std::optional<QString> &explanation,
                       const QString &sourceKind, qint64 stackCount, const std::optional<QString> &verdict)
{
    const QString text = explanation ? explanation->trimmed() : QString();
    QString source;
    if (sourceKind == u"manual")
        source = QStringLiteral("You linked this");
    else if (sourceKind == u"system")
        source = verdict == QStringLiteral("confirmed") ? QStringLiteral("Found by Quellory · confirmed by you")
                                                        : QStringLiteral("Found by Quellory");
    QString detail;
    // An explanation is shown beside any source, but the kind's description only when both are
    // absent. With "manual", a stack count of 3 and a blank explanation, the line reads "Recurring
    // series · 3 occurrences · You linked this".
    if (!text.isEmpty())
        detail = text;
    else if (source.isEmpty() && kind)
        detail = kind->description;
    QStringList parts;
    if (stackCount > 1)
        parts << QStringLiteral("Recurring series · ") + QString::number(stackCount) + QStringLiteral(" occurrences");
    if (!source.isEmpty())
        parts << source;
    if (!detail.isEmpty())
        parts << detail;
    return parts.join(QStringLiteral(" · "));
}

bool isMentionLink(const Backlink &link)
{
    if (link.relationType == QStringLiteral("references") || link.relationType == QStringLiteral("mentioned_in"))
        return true;
    // Must come before the link type check, since a "similar_to" relation rules out a mention even
    // when the link type is "mention".
    if (link.relationType == QStringLiteral("similar_to"))
        return false;
    return link.linkType == u"mention";
}

QString linkRowAccessibleLabel(const QString &title, const QString &reason, const std::optional<LinkKindDescriptor> &kind,
                               const QString &snippet)
{
    QStringList parts{title};
    if (!reason.isEmpty())
        parts << reason;
    if (kind)
        parts << kind->label;
    if (const QString trimmed = snippet.trimmed(); !trimmed.isEmpty())
        parts << QStringLiteral("Context: ") + trimmed;
    return parts.join(QStringLiteral(". "));
}

QString possiblyRelatedHeadingLabel(int count)
{
    return QStringLiteral("Possibly related, ") +
           formatCountNoun(count, u"possible match", QStringView(u"possible matches"));
}

QString possiblyRelatedToggleText(int count, int limit, bool expanded)
{
    // With a limit of 3, a count of 3 gives no text even when expanded, while 7 gives "Show all
    // 7".
    if (count <= limit)
        return {};
    return expanded ? QStringLiteral("Show fewer") : QStringLiteral("Show all ") + QString::number(count);
}

QString possiblyRelatedToggleLabel(int count, int limit, bool expanded)
{
    // Same threshold as possiblyRelatedToggleText, so the spoken label and the visible text are
    // empty together.
    if (count <= limit)
        return {};
    return expanded
               ? QStringLiteral("Show fewer possible matches")
               : QStringLiteral("Show all ") + QString::number(count) + QStringLiteral(" possible matches");
}

} // namespace quellory
