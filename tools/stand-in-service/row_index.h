#pragma once

#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/service_store.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace quellory {

// A reduced copy of a kind's live rows per user, kept in creation order for reads that go over a
// whole kind on every call (search, task views, links): what such a read needs of a row (an `Entry`)
// is taken out of it once, after the row is written, instead of out of every stored row per call. The
// index hears the store's writes and reads the written rows again before its next answer, so it
// follows writes that were undone as well. Inside an open transaction it answers from the store itself
// and keeps nothing of it. Entries may carry keys (a project's id, a link's end): a read of one key
// goes over the entries that have it only, so it costs what it answers rather than the whole kind.
// A key an entry no longer has is dropped with it; readers still check what they find.
template <typename Entry> class RowIndex {
public:
    // Makes a row's entry from the stored row; what it throws reaches the reader that asked.
    using Reduce = std::function<Entry(const nlohmann::ordered_json &row)>;
    // The keys an entry is found under, each once; it throws nothing.
    using Keys = std::function<std::vector<QString>(const Entry &entry)>;

    RowIndex(EntityStore &entities, Reduce reduce, Keys keys = {})
        : m_entities(entities), m_reduce(std::move(reduce)), m_keys(std::move(keys))
    {
        m_observer =
            m_entities.observeWrites([this](const QString &kind, const QString &userId, const QString &id) {
                if (const auto kept = m_kept.find(Key(kind, userId)); kept != m_kept.end())
                    kept->second.stale.insert(id);
            });
    }
    ~RowIndex() { m_entities.stopObservingWrites(m_observer); }
    RowIndex(const RowIndex &) = delete;
    RowIndex &operator=(const RowIndex &) = delete;

    // Calls `visit` with the entry of every live row of the kind for the user, in creation order.
    template <typename Visit> void visit(const QString &kind, const QString &userId, Visit &&visit)
    {
        if (m_entities.serviceStore().inTransaction()) {
            // What the open transaction wrote may yet be undone: nothing read now is kept, and rows
            // written in it stay marked to be read again.
            m_entities.visitLive(kind, userId, [&](qint64, nlohmann::ordered_json &&row) {
                const Entry entry = m_reduce(row);
                visit(entry);
            });
            return;
        }
        for (const Placed &row : keptOf(kind, userId).rows)
            visit(row.entry);
    }

    // Calls `visit` with the entry of every live row of the kind for the user that has `key`, in
    // creation order.
    template <typename Visit>
    void visitKey(const QString &kind, const QString &userId, const QString &key, Visit &&visit)
    {
        if (m_entities.serviceStore().inTransaction()) {
            m_entities.visitLive(kind, userId, [&](qint64, nlohmann::ordered_json &&row) {
                const Entry entry = m_reduce(row);
                const std::vector<QString> keys = m_keys(entry);
                if (std::ranges::find(keys, key) != keys.end())
                    visit(entry);
            });
            return;
        }
        Kept &kept = keptOf(kind, userId);
        const auto places = kept.placesOf.constFind(key);
        if (places == kept.placesOf.cend())
            return;
        for (const qint64 place : *places)
            visit(at(kept.rows, place)->entry);
    }

    // Calls `visit` with the entry of the user's live row of the kind with that id, if there is one.
    template <typename Visit>
    void visitRow(const QString &kind, const QString &userId, const QString &id, Visit &&visit)
    {
        if (m_entities.serviceStore().inTransaction()) {
            if (const std::optional<EntityStore::PlacedRow> row = m_entities.placed(kind, userId, id))
                visit(m_reduce(row->data));
            return;
        }
        Kept &kept = keptOf(kind, userId);
        if (const auto place = kept.placeOf.constFind(id); place != kept.placeOf.cend())
            visit(at(kept.rows, *place)->entry);
    }

private:
    struct Placed {
        qint64 place; // the row's place in creation order
        Entry entry;
    };
    struct Kept {
        std::vector<Placed> rows;                  // by place
        QHash<QString, qint64> placeOf;            // row id → place
        QHash<QString, std::set<qint64>> placesOf; // entry key → places
        QSet<QString> stale;                       // ids written since they were last read
    };
    using Key = std::pair<QString, QString>; // kind, user

    // What is kept of the kind for the user, brought up to date.
    Kept &keptOf(const QString &kind, const QString &userId)
    {
        const Key key(kind, userId);
        auto kept = m_kept.find(key);
        if (kept == m_kept.end())
            return m_kept.emplace(key, build(kind, userId)).first->second;
        refresh(kind, userId, kept->second);
        return kept->second;
    }

    void file(Kept &kept, const Placed &row) const
    {
        if (m_keys)
            for (const QString &key : m_keys(row.entry))
                kept.placesOf[key].insert(row.place);
    }

    void unfile(Kept &kept, const Placed &row) const
    {
        if (!m_keys)
            return;
        for (const QString &key : m_keys(row.entry)) {
            const auto places = kept.placesOf.find(key);
            if (places == kept.placesOf.end())
                continue;
            places->erase(row.place);
            if (places->empty())
                kept.placesOf.erase(places);
        }
    }

    static auto at(std::vector<Placed> &rows, qint64 place)
    {
        return std::lower_bound(rows.begin(), rows.end(), place,
                                [](const Placed &row, qint64 wanted) { return row.place < wanted; });
    }

    Kept build(const QString &kind, const QString &userId) const
    {
        Kept kept;
        m_entities.visitLive(kind, userId, [&](qint64 place, nlohmann::ordered_json &&row) {
            Entry entry = m_reduce(row);
            kept.placeOf.insert(QString::fromStdString(row.at("id").template get<std::string>()), place);
            kept.rows.push_back({place, std::move(entry)});
            file(kept, kept.rows.back());
        });
        return kept;
    }

    void refresh(const QString &kind, const QString &userId, Kept &kept) const
    {
        if (kept.stale.isEmpty())
            return;
        // Every written row is read and reduced before anything changes, so a row that fails leaves
        // the index as it was, still marked, to fail again.
        std::vector<std::pair<QString, std::optional<Placed>>> written;
        for (const QString &id : std::as_const(kept.stale)) {
            std::optional<EntityStore::PlacedRow> row = m_entities.placed(kind, userId, id);
            written.emplace_back(id,
                                 row ? std::optional(Placed{row->place, m_reduce(row->data)}) : std::nullopt);
        }
        // A changed row keeps its place and its entry is replaced there. The others' old entries go
        // before any new one comes in: a row made after a pruned one may have been given its place.
        QSet<qint64> dropped;
        std::vector<Placed> added;
        for (auto &[id, row] : written) {
            const auto place = kept.placeOf.constFind(id);
            if (place != kept.placeOf.cend() && row && row->place == *place) {
                Placed &changed = *at(kept.rows, *place);
                unfile(kept, changed);
                changed.entry = std::move(row->entry);
                file(kept, changed);
                continue;
            }
            if (place != kept.placeOf.cend()) {
                dropped.insert(*place);
                kept.placeOf.erase(place);
            }
            if (row) {
                kept.placeOf.insert(id, row->place);
                added.push_back(std::move(*row));
            }
        }
        if (!dropped.isEmpty()) {
            std::erase_if(kept.rows, [&](const Placed &row) {
                if (!dropped.contains(row.place))
                    return false;
                unfile(kept, row);
                return true;
            });
        }
        for (Placed &row : added) {
            file(kept, row);
            if (kept.rows.empty() || kept.rows.back().place < row.place)
                kept.rows.push_back(std::move(row));
            else
                kept.rows.insert(at(kept.rows, row.place), std::move(row));
        }
        kept.stale.clear();
    }

    EntityStore &m_entities;
    Reduce m_reduce;
    Keys m_keys;
    int m_observer = 0;
    std::map<Key, Kept> m_kept;
};

} // namespace quellory
