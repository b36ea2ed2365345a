/*
 * Works out links between items from the items' own rows instead of storing them. A row is first
 * reduced to its id, a time and the ends it points at, from mentions in its text and from its
 * filing fields. Those ends are then filtered by the source's kind, the caller's condition and
 * whether the target still exists, and the rest become link rows. Target existence is looked up on
 * each call, so a link disappears with its target without any clean-up.
 */
#include "tools/stand-in-service/derived_links.h"

#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/link_routes.h"

#include <QRegularExpression>
#include <QSet>

namespace quellory {

namespace {

// A missing key, a null and a value of another type all read as empty, which callers treat as not
// set.
QString textOf(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                    : QString();
}

struct End {
    QString kind;
    QString id;
    friend bool operator==(const End &, const End &) = default;
};

// Stored documents are JSON text; mentions sit in embeds of their text runs, at any depth.
void collectEmbeddedMentions(const Json &value, int depth, std::vector<End> &ends)
{
    // The root is depth 0, so values down to depth 64 are read and deeper ones ignored, which
    // bounds the recursion on a heavily nested document.
    if (depth > 64)
        return;
    if (value.is_object()) {
        // A mention without a text id is still added here with an empty one; mentionedItems drops
        // it later.
        if (const auto mention = value.find("mention"); mention != value.end() && mention->is_object())
            ends.push_back({textOf(*mention, "type"), textOf(*mention, "id")});
        for (const auto &[key, member] : value.items())
            collectEmbeddedMentions(member, depth + 1, ends);
    } else if (value.is_array()) {
        for (const Json &member : value)
            collectEmbeddedMentions(member, depth + 1, ends);
    }
}

// The row's text under `key` when it may name an item; empty otherwise. Most texts name nothing: a
// look for the markup's "](" (or, in a stored document, for "mention" or an escape that could spell it)
// spares them the conversion, the pattern and the parse.
QString textThatMayName(const Json &row, const char *key, bool document)
{
    const auto found = row.find(key);
    if (found == row.end() || !found->is_string())
        return {};
    const std::string &text = found->get_ref<const std::string &>();
    const bool may = document
                         ? text.find("mention") != std::string::npos || text.find("\\u") != std::string::npos
                         : text.find("](") != std::string::npos;
    return may ? QString::fromStdString(text) : QString();
}

// The items a task's or note's text names, each once, in the order they are first named.
std::vector<End> mentionedItems(const Json &row)
{
    // "[@name](kind:id)" and "[[[title]]](kind:id)"; a tag's "[#name](tag:id)" names no item.
    static const QRegularExpression markup(
        QStringLiteral(R"(\[(?:@[^\]]*|\[\[.*?\]\])\]\(([a-z_]+):([^)\s]+)\))"));
    std::vector<End> ends;
    for (const char *key : {"title", "description", "content"}) {
        // "[@Ann](person:p1)" gives kind person and id p1. Text that cannot name anything arrives
        // empty and has no matches.
        for (auto match = markup.globalMatch(textThatMayName(row, key, false)); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            ends.push_back({found.captured(1), found.captured(2)});
        }
    }
    for (const char *key : {"description_delta", "content_delta"}) {
        const QString text = textThatMayName(row, key, true);
        if (text.isEmpty())
            continue;
        try {
            collectEmbeddedMentions(parseJson(text), 0, ends);
        } catch (const JsonParseError &) {
            // A document that does not read names nothing.
        }
    }
    // The linear search keeps first-seen order, which a set would not. An item named in both
    // "content" and "content_delta" stays once.
    std::vector<End> unique;
    for (const End &end : ends) {
        if (!end.id.isEmpty() && std::ranges::find(unique, end) == unique.end())
            unique.push_back(end);
    }
    return unique;
}

struct Relation {
    const char *linkType;
    const char *relation;
    const char *sourceKind;
};
// By DerivedEnd::Relation.
constexpr Relation kRelations[] = {{"mention", "mentioned_in", "system"},
                                   {"related", "in_project", "structural"},
                                   {"related", "in_area", "structural"},
                                   {"related", "works_at", "structural"}};

// Whether a row of the kind gives links of the relation: tasks and notes name items and are filed,
// people work somewhere.
bool givesRelation(const QString &kind, DerivedEnd::Relation relation)
{
    // Both sides must agree: a person with WorksAt passes, a task with InProject passes (false on
    // both sides), while a person's mentions and a task's organization are refused.
    return (relation == DerivedEnd::WorksAt) == (kind == u"person");
}

Json linkRow(const QString &kind, const DerivedFrom &source, const DerivedEnd &target)
{
    // The enum value is the index, so a new relation needs its table row at the matching position.
    const Relation &relation = kRelations[target.relation];
    // Built only from the two ends, so the same link has the same id on every call. Task t1
    // mentioning project p3 gives "mention-task-t1-project-p3"; being filed in it gives
    // "structure-task-t1-project-p3", so both can exist together.
    const std::string id = std::string(target.relation == DerivedEnd::Mention ? "mention-" : "structure-") +
                           kind.toStdString() + "-" + source.id + "-" + target.kind.toStdString() + "-" +
                           target.id.toStdString();
    return {{"id", id},
            {"source_type", kind.toStdString()},
            {"source_id", source.id},
            {"target_type", target.kind.toStdString()},
            {"target_id", target.id.toStdString()},
            {"link_type", relation.linkType},
            {"relation_type", relation.relation},
            {"source_kind", relation.sourceKind},
            {"relationship_state", "established"},
            {"explanation", Json()},
            {"context_snippet", Json()},
            {"created_at", source.createdAt}};
}

bool isLive(const EntityStore &entities, const QString &userId, const QString &kind, const QString &id)
{
    // A kind with no store name counts as not live, without asking the store.
    const QString storeKind = linkStoreKind(kind);
    return !storeKind.isEmpty() && entities.current(storeKind, userId, id).has_value();
}

} // namespace

// Either field can hold the title; the kind only decides which is tried first. The result is empty
// when both are.
QString itemTitle(const QString &kind, const Json &row)
{
    const bool named = kind == u"area" || kind == u"project" || kind == u"person" || kind == u"organization";
    const QString title = textOf(row, named ? "name" : "title");
    return title.isEmpty() ? textOf(row, named ? "title" : "name") : title;
}

DerivedFrom derivedFrom(const Json &row)
{
    // The row must have a text "id", or this throws. The links' time is "updated_at" when that key
    // exists, then "created_at", then null, so it can move when the item is edited.
    DerivedFrom from{
        row.at("id").get<std::string>(), row.value("updated_at", row.value("created_at", Json())), {}};
    for (const End &target : mentionedItems(row))
        from.ends.push_back({target.kind, target.id, DerivedEnd::Mention});
    // The row's kind is not known here, so all three fields are read whatever the row is;
    // givesRelation later drops those that do not fit.
    for (const auto &[key, targetKind, relation] :
         {std::tuple{"project_id", "project", DerivedEnd::InProject},
          std::tuple{"area_id", "area", DerivedEnd::InArea},
          std::tuple{"organization_id", "organization", DerivedEnd::WorksAt}}) {
        const QString id = textOf(row, key);
        if (!id.isEmpty())
            from.ends.push_back({QString::fromLatin1(targetKind), id, relation});
    }
    return from;
}

void appendDerivedLinks(const EntityStore &entities, const QString &userId, const QString &kind,
                        const DerivedFrom &from, const std::function<bool(const DerivedEnd &)> &wanted,
                        std::vector<Json> &links)
{
    for (const DerivedEnd &target : from.ends) {
        // An item that names itself gets no link.
        if (!givesRelation(kind, target.relation) ||
            (target.kind == kind && target.id.toStdString() == from.id))
            continue;
        // The caller's condition runs first, so a narrow one saves store lookups for targets it
        // does not want.
        if (wanted(target) && isLive(entities, userId, target.kind, target.id))
            links.push_back(linkRow(kind, from, target));
    }
}

std::vector<Json> derivedLinks(const EntityStore &entities, const QString &userId)
{
    std::vector<Json> links;
    for (const QString &kind : derivedLinkSources()) {
        for (const Json &row : entities.all(linkStoreKind(kind), userId))
            appendDerivedLinks(
                entities, userId, kind, derivedFrom(row), [](const DerivedEnd &) { return true; }, links);
    }
    return links;
}

// Built on first use and kept for the program's life, so the reference stays valid. A kind added
// here is treated by givesRelation like a task or note.
const std::array<QString, 3> &derivedLinkSources()
{
    static const std::array<QString, 3> kinds = {QStringLiteral("task"), QStringLiteral("note"),
                                                 QStringLiteral("person")};
    return kinds;
}

} // namespace quellory
