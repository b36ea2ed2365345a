#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <utility>

namespace quellory {

class EntityStore;

// A reduced copy of a kind's live rows per user, kept in creation order for reads that go over a
// whole kind on every call (search): what such a read needs of a row is taken out of it once, after
// the row is written, instead of out of every stored row per call. The index hears the store's writes
// and reads the written rows again before its next answer, so it follows writes that were undone as
// well. Inside an open transaction it answers from the store itself and keeps nothing of it.
class RowIndex {
public:
    // What the index keeps of one row: the fields its reader needs and a text to match.
    struct Entry {
        nlohmann::ordered_json fields;
        QString text;
    };
    // Makes a row's entry from the stored row; what it throws reaches the reader that asked.
    using Reduce = std::function<Entry(const nlohmann::ordered_json &row)>;
    using Visitor = std::function<void(const Entry &entry)>;

    RowIndex(EntityStore &entities, Reduce reduce);
    RowIndex(const RowIndex &) = delete;
    RowIndex &operator=(const RowIndex &) = delete;

    // Calls `visit` with the entry of every live row of the kind for the user, in creation order.
    void visit(const QString &kind, const QString &userId, const Visitor &visit);

private:
    struct Kept {
        std::map<qint64, Entry> byPlace; // by the row's place in creation order
        QHash<QString, qint64> placeOf;  // row id → place
        QSet<QString> stale;             // ids written since they were last read
    };
    using Key = std::pair<QString, QString>; // kind, user

    Kept build(const QString &kind, const QString &userId) const;
    void refresh(const QString &kind, const QString &userId, Kept &kept) const;

    EntityStore &m_entities;
    Reduce m_reduce;
    std::map<Key, Kept> m_kept;
};

} // namespace quellory
