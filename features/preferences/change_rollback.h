#pragma once

// The rule every optimistic preference change follows when the service refuses it: each key the
// change set returns to its value from before, but only while this change was the last one to set
// that key and the key still holds what the change set. A later change, or a document that
// brought another value meanwhile, is never wiped by the roll-back of an older one.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

namespace quellory {

class PreferenceChanges {
public:
    // Starts a change of `keys` and gives its number.
    std::uint64_t begin(const QStringList &keys);
    // Whether `change` was the last to set `key`.
    bool isLatest(std::uint64_t change, const QString &key) const;

    // Whether a refused `change` takes `key` back: it is the latest change of the key and the key
    // still holds `applied`.
    template <class T>
    bool takesBack(std::uint64_t change, const QString &key, const T &current, const T &applied) const
    {
        return isLatest(change, key) && current == applied;
    }

private:
    std::uint64_t m_last = 0;
    std::map<QString, std::uint64_t> m_lastChangeOf;
};

} // namespace quellory
