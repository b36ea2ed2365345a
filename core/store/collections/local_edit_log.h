#pragma once

// The local changes of a list of records with ids (an optimistic create, an edit, a reorder), kept so
// that a list whose load began before them can have them put back.

#include "core/store/collections/collection_descriptor.h"

#include <QStringList>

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
        Edit edit;
        edit.stamp = ++m_stamp;
        for (const auto &record : previous) {
            if (record && indexOfId(next, record->id) == next.size())
                edit.removed << record->id;
        }
        for (const auto &record : next) {
            if (!record)
                continue;
            const std::size_t at = indexOfId(previous, record->id);
            if (at == previous.size() || !(*previous[at] == *record))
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
            for (const auto &record : edit.upserted) {
                const std::size_t at = indexOfId(list, record->id);
                if (at == list.size())
                    list.push_back(record);
                else
                    list[at] = record;
            }
        }
        return list;
    }

private:
    struct Edit {
        quint64 stamp = 0;
        QStringList removed;
        List upserted;
    };
    // Far more local changes than fit in the time of one load.
    static constexpr std::size_t kKept = 64;

    static std::size_t indexOfId(const List &list, const QString &id)
    {
        const auto found = std::ranges::find_if(list, [&](const auto &record) { return record && record->id == id; });
        return std::size_t(found - list.begin());
    }

    quint64 m_stamp = 0;
    std::deque<Edit> m_edits;
};

} // namespace quellory
