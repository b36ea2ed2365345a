#pragma once

// The local changes of a list of records with ids (an optimistic create, an edit, a reorder), kept so
// that a list whose load began before them can have them put back.

#include "core/store/collections/collection_descriptor.h"
#include "core/store/collections/record_memo.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <algorithm>
#include <deque>

namespace quellory {

template <typename T> class LocalEditLog {
public:
    using List = DecodedList<T>;

    // The stamp of the latest change; a load notes it when it starts.
    quint64 stamp() const { return m_stamp; }

    // One local change: the list before (empty while it had none) and after.
    void note(const List &previous, const List &next)
    {
        // Entries holding the same record objects are unchanged; only the rest are compared, by id.
        const IdentityMatch<T> same(previous, next);
        List before;
        List after;
        for (std::size_t i = 0; i < previous.size(); ++i) {
            if (previous[i] && !same.matched[i])
                before.push_back(previous[i]);
        }
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (next[i] && same.lastOf[i] == IdentityMatch<T>::kNew)
                after.push_back(next[i]);
        }
        Edit edit;
        edit.stamp = ++m_stamp;
        const QHash<QString, std::size_t> afterAt = indexById(after);
        const QHash<QString, std::size_t> beforeAt = indexById(before);
        for (const auto &record : before) {
            if (!afterAt.contains(record->id))
                edit.removed.insert(record->id);
        }
        for (const auto &record : after) {
            const auto at = beforeAt.constFind(record->id);
            if (at == beforeAt.cend() || !(*before[*at] == *record))
                edit.upserted.push_back(record);
        }
        m_edits.push_back(std::move(edit));
        while (m_edits.size() > kKept)
            m_edits.pop_front();
    }

    // `list` with the changes made after `stamp` put back: removed records go again, added or changed
    // ones take their place (or go at the end).
    List since(List list, quint64 stamp) const
    {
        for (const Edit &edit : m_edits) {
            if (edit.stamp <= stamp)
                continue;
            std::erase_if(list, [&](const auto &record) { return record && edit.removed.contains(record->id); });
            QHash<QString, std::size_t> listAt = indexById(list);
            for (const auto &record : edit.upserted) {
                const auto at = listAt.constFind(record->id);
                if (at == listAt.cend()) {
                    listAt.insert(record->id, list.size());
                    list.push_back(record);
                } else {
                    list[*at] = record;
                }
            }
        }
        return list;
    }

private:
    struct Edit {
        quint64 stamp = 0;
        QSet<QString> removed;
        List upserted;
    };
    // Far more local changes than fit in the time of one load.
    static constexpr std::size_t kKept = 64;

    // Where each id stands first in the list.
    static QHash<QString, std::size_t> indexById(const List &list)
    {
        QHash<QString, std::size_t> at;
        at.reserve(qsizetype(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] && !at.contains(list[i]->id))
                at.insert(list[i]->id, i);
        return at;
    }

    quint64 m_stamp = 0;
    std::deque<Edit> m_edits;
};

} // namespace quellory
