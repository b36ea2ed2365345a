#pragma once

#include <QList>

#include <utility>

namespace quellory {

// A map that keeps its entries in insertion order, so a record read from the service writes its
// map back in the service's order. Equality ignores the order (records compare maps as sets of
// entries); see value_equality.h.
template <typename K, typename V> class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using const_iterator = typename QList<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries)
    {
        for (const auto &entry : entries) {
            insert(entry.first, entry.second);
        }
    }

    // Replaces the value of an existing key in place; appends a new key.
    void insert(const K &key, const V &value)
    {
        for (auto &entry : m_entries) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        m_entries.append({key, value});
    }

    const V *find(const K &key) const
    {
        for (const auto &entry : m_entries) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }

    bool contains(const K &key) const { return find(key) != nullptr; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const_iterator begin() const { return m_entries.cbegin(); }
    const_iterator end() const { return m_entries.cend(); }

private:
    QList<value_type> m_entries;
};

} // namespace quellory
