#include "tools/stand-in-service/derived_links.h"

#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/link_routes.h"

#include <QRegularExpression>
#include <QSet>

namespace quellory {

namespace {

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
    if (depth > 64)
        return;
    if (value.is_object()) {
        if (const auto mention = value.find("mention"); mention != value.end() && mention->is_object())
            ends.push_back({textOf(*mention, "type"), textOf(*mention, "id")});
        for (const auto &[key, member] : value.items())
            collectEmbeddedMentions(member, depth + 1, ends);
    } else if (value.is_array()) {
        for (const Json &member : value)
            collectEmbeddedMentions(member, depth + 1, ends);
    }
}

// The items a task's or note's text names, each once, in the order they are first named.
std::vector<End> mentionedItems(const Json &row)
{
    // "[@name](kind:id)" and "[[[title]]](kind:id)"; a tag's "[#name](tag:id)" names no item.
    static const QRegularExpression markup(
        QStringLiteral(R"(\[(?:@[^\]]*|\[\[.*?\]\])\]\(([a-z_]+):([^)\s]+)\))"));
    std::vector<End> ends;
    for (const char *key : {"title", "description", "content"}) {
        for (auto match = markup.globalMatch(textOf(row, key)); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            ends.push_back({found.captured(1), found.captured(2)});
        }
    }
    for (const char *key : {"description_delta", "content_delta"}) {
        const QString text = textOf(row, key);
        if (text.isEmpty())
            continue;
        try {
            collectEmbeddedMentions(parseJson(text), 0, ends);
        } catch (const JsonParseError &) {
            // A document that does not read names nothing.
        }
    }
    std::vector<End> unique;
    for (const End &end : ends) {
        if (!end.id.isEmpty() && std::ranges::find(unique, end) == unique.end())
            unique.push_back(end);
    }
    return unique;
}

Json linkRow(const QString &kind, const Json &source, const End &target, const char *linkType,
             const char *relation, const char *sourceKind)
{
    const std::string sourceId = source.at("id").get<std::string>();
    const std::string id = std::string(sourceKind == std::string_view("system") ? "mention-" : "structure-") +
                           kind.toStdString() + "-" + sourceId + "-" + target.kind.toStdString() + "-" +
                           target.id.toStdString();
    return {{"id", id},
            {"source_type", kind.toStdString()},
            {"source_id", sourceId},
            {"target_type", target.kind.toStdString()},
            {"target_id", target.id.toStdString()},
            {"link_type", linkType},
            {"relation_type", relation},
            {"source_kind", sourceKind},
            {"relationship_state", "established"},
            {"explanation", Json()},
            {"context_snippet", Json()},
            {"created_at", source.value("updated_at", source.value("created_at", Json()))}};
}

} // namespace

QString itemTitle(const QString &kind, const Json &row)
{
    const bool named = kind == u"area" || kind == u"project" || kind == u"person" || kind == u"organization";
    const QString title = textOf(row, named ? "name" : "title");
    return title.isEmpty() ? textOf(row, named ? "title" : "name") : title;
}

std::vector<Json> derivedLinks(const EntityStore &entities, const QString &userId)
{
    const auto live = [&](const End &end) {
        const QString storeKind = linkStoreKind(end.kind);
        return !storeKind.isEmpty() && entities.current(storeKind, userId, end.id).has_value();
    };
    std::vector<Json> links;
    for (const QString &kind : {QStringLiteral("task"), QStringLiteral("note")}) {
        for (const Json &row : entities.all(linkStoreKind(kind), userId)) {
            const End self{kind, textOf(row, "id")};
            for (const End &target : mentionedItems(row)) {
                if (target != self && live(target))
                    links.push_back(linkRow(kind, row, target, "mention", "mentioned_in", "system"));
            }
            for (const auto &[key, targetKind, relation] : {std::tuple{"project_id", "project", "in_project"},
                                                            std::tuple{"area_id", "area", "in_area"}}) {
                const End target{QString::fromLatin1(targetKind), textOf(row, key)};
                if (!target.id.isEmpty() && live(target))
                    links.push_back(linkRow(kind, row, target, "related", relation, "structural"));
            }
        }
    }
    for (const Json &person : entities.all(linkStoreKind(QStringLiteral("person")), userId)) {
        const End workplace{QStringLiteral("organization"), textOf(person, "organization_id")};
        if (!workplace.id.isEmpty() && live(workplace))
            links.push_back(
                linkRow(QStringLiteral("person"), person, workplace, "related", "works_at", "structural"));
    }
    return links;
}

const std::vector<Json> &DerivedLinkCache::linksOf(const EntityStore &entities, const QString &userId)
{
    const qint64 revision = entities.revision();
    if (revision != m_revision || userId != m_userId) {
        m_links = derivedLinks(entities, userId);
        m_revision = revision;
        m_userId = userId;
    }
    return m_links;
}

} // namespace quellory
