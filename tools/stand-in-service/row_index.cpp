/*
 * Answers reads of a user's rows of one kind from reduced entries held in memory, sorted by place.
 * The first visit() outside a transaction builds the whole set; later ones read again only the ids
 * that the write observer marked stale. Both paths share m_kept, keyed by kind and user.
 */
#include "tools/stand-in-service/row_index.h"

#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/service_store.h"

namespace quellory {

using nlohmann::ordered_json;

RowIndex::RowIndex(EntityStore &entities, Reduce reduce) : m_entities(entities), m_reduce(std::move(reduce))
{
    // Marks only sets already kept; one not built yet will read every live row anyway.
    m_entities.observeWrites([this](const QString &kind, const QString &userId, const QString &id) {
        if (const auto kept = m_kept.find(Key(kind, userId)); kept != m_kept.end())
            kept->second.stale.insert(id);
    });
}

void RowIndex::visit(const QString &kind, const QString &userId, const Visitor &visit)
{
    if (m_entities.serviceStore().inTransaction()) {
        // What the open transaction wrote may yet be undone: nothing read now is kept, and rows written
        // in it stay marked to be read again.
        m_entities.visitLive(kind, userId, [&](qint64, ordered_json &&row) { visit(m_reduce(row)); });
        return;
    }
    const Key key(kind, userId);
    auto kept = m_kept.find(key);
    // build() runs before the emplace, so if it throws nothing is kept and the next visit builds
    // afresh.
    if (kept == m_kept.end())
        kept = m_kept.emplace(key, build(kind, userId)).first;
    else
        refresh(kind, userId, kept->second);
    for (const auto &[place, entry] : kept->second.byPlace)
        visit(entry);
}

RowIndex::Kept RowIndex::build(const QString &kind, const QString &userId) const
{
    Kept kept;
    m_entities.visitLive(kind, userId, [&](qint64 place, ordered_json &&row) {
        Entry entry = m_reduce(row);
        kept.placeOf.insert(QString::fromStdString(row.at("id").get<std::string>()), place);
        kept.byPlace.emplace_hint(kept.byPlace.end(), place, std::move(entry));
    });
    return kept;
}

void RowIndex::refresh(const QString &kind, const QString &userId, Kept &kept) const
{
    // An id loses its mark only after its pass completes, so a throw leaves it and those not yet
    // reached marked.
    for (auto id = kept.stale.begin(); id != kept.stale.end(); id = kept.stale.erase(id)) {
        // Read and reduced before anything is dropped, so a row that fails stays marked and fails again.
        std::optional<EntityStore::PlacedRow> row = m_entities.placed(kind, userId, *id);
        std::optional<Entry> entry = row ? std::optional(m_reduce(row->data)) : std::nullopt;
        // The old place goes even if the row still exists: a row moved from place 7 to 12 must not
        // be visited twice.
        if (const auto place = kept.placeOf.constFind(*id); place != kept.placeOf.cend()) {
            kept.byPlace.erase(*place);
            kept.placeOf.erase(place);
        }
        if (row) {
            kept.byPlace.insert_or_assign(row->place, std::move(*entry));
            kept.placeOf.insert(*id, row->place);
        }
    }
}

} // namespace quellory
