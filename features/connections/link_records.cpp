/*
 * Turns the service's JSON into link records and checks it strictly on the way. Keys that must be
 * present are checked before a record is read, and a malformed list or row fails the whole read.
 * Rows whose item kind is not known are the exception: they are dropped and counted in one
 * warning, so that a kind added on the service does not break the lists.
 */
#include "features/connections/public/link_records.h"

#include "core/model/record_json.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace quellory {

Q_LOGGING_CATEGORY(lcGraph, "graph", QtInfoMsg)

namespace {

// Fails with the names of the keys `json` lacks, in the order given.
void requireKeys(const Json &json, std::string_view typeName, std::initializer_list<const char *> keys)
{
    if (!json.is_object())
        return; // the record reader names this failure
    QStringList missing;
    // A key that is present with a null value passes; only an absent one counts as missing.
    for (const char *key : keys) {
        if (!json.contains(key))
            missing << QString::fromLatin1(key);
    }
    if (!missing.isEmpty())
        throw RecordReadError(std::string(typeName) + ": missing keys " +
                              missing.join(QStringLiteral(", ")).toStdString());
}

// Any verdict but "confirmed", such as "rejected", reads as no verdict.
std::optional<QString> confirmedOnly(const std::optional<QString> &verdict)
{
    if (verdict == QStringLiteral("confirmed"))
        return verdict;
    return std::nullopt;
}

} // namespace

// The comparison is exact, so a kind in different letter case is unknown.
bool isLinkableKind(const QString &kind)
{
    return std::ranges::any_of(linkableKinds, [&](QStringView known) { return kind == known; });
}

// Kind and identifier together, as in "task:42", since an identifier alone may recur under another
// kind.
QString entityRefKey(const QString &kind, const QString &id)
{
    return kind + QLatin1Char(':') + id;
}

LinkedEntity readLinkedEntity(const Json &json)
{
    requireKeys(json, LinkedEntity::typeName, {"relationship_state", "feedback_verdict"});
    LinkedEntity link = fromJson<LinkedEntity>(json);
    link.feedbackVerdict = confirmedOnly(link.feedbackVerdict);
    return link;
}

Backlink readBacklink(const Json &json)
{
    requireKeys(json, Backlink::typeName, {"canonical_id", "stack_count", "relationship_state", "feedback_verdict"});
    Backlink link = fromJson<Backlink>(json);
    link.feedbackVerdict = confirmedOnly(link.feedbackVerdict);
    return link;
}

LinksPage readLinksPage(const Json &json)
{
    // Both fields are checked before any row is read, so a broken page fails with the field's
    // name.
    if (!json.is_object())
        throw RecordReadError("LinksPage: not a JSON object");
    const auto links = json.find("links");
    const auto hasMore = json.find("has_more");
    if (links == json.end() || !links->is_array())
        throw RecordReadError("LinksPage: \"links\" must be a list");
    if (hasMore == json.end() || !hasMore->is_boolean())
        throw RecordReadError("LinksPage: \"has_more\" must be a bool");
    LinksPage page;
    const std::vector<LinkedEntity> kept =
        dropUnknownEntityRows(*links, QStringLiteral("entity links"), &readLinkedEntity, &linkedEntityKind);
    page.links = QList<LinkedEntity>(kept.begin(), kept.end());
    // Taken from the answer as it stands: dropping unknown rows does not change whether more links
    // exist.
    page.hasMore = hasMore->get<bool>();
    return page;
}

QString linkedEntityKind(const LinkedEntity &link)
{
    return link.entityType;
}

QString backlinkKind(const Backlink &link)
{
    return link.sourceType;
}

// Keeps the rows' order. Of three rows whose second has an unknown kind, the first and third are
// returned and one skipped row is logged.
template <typename T>
std::vector<T> dropUnknownEntityRows(const Json &list, const QString &label, T (*read)(const Json &),
                                     QString (*kindOf)(const T &))
{
    if (!list.is_array())
        throw RecordReadError((label + QStringLiteral(": expected a list")).toStdString());
    std::vector<T> kept;
    int skipped = 0;
    for (const Json &element : list) {
        if (!element.is_object())
            throw RecordReadError((label + QStringLiteral(": every row must be an object")).toStdString());
        // The row is read before its kind is tested, so a row of unknown kind must still be well
        // formed.
        T row = read(element);
        if (isLinkableKind(kindOf(row)))
            kept.push_back(std::move(row));
        else
            ++skipped;
    }
    if (skipped > 0)
        qCWarning(lcGraph).noquote() << label + QStringLiteral(": skipped ") + QString::number(skipped) +
                                            QStringLiteral(" row(s) of an entity type this build does not know");
    return kept;
}

// The template is defined in this source file, so other sources can link only to the
// instantiations listed here; a further row type needs a line of its own.
template std::vector<LinkedEntity> dropUnknownEntityRows(const Json &, const QString &, LinkedEntity (*)(const Json &),
                                                         QString (*)(const LinkedEntity &));
template std::vector<Backlink> dropUnknownEntityRows(const Json &, const QString &, Backlink (*)(const Json &),
                                                     QString (*)(const Backlink &));

} // namespace quellory
