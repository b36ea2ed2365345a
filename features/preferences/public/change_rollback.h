#pragma once

// The rule every optimistic preference change follows when the service refuses it: each key the
// change set returns to its value from before, but only while this change was the last one to set
// that key and the key still holds what the change set. A later change, or a document that
// brought another value meanwhile, is never wiped by the roll-back of an older one.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>

namespace quellory {

class ProviderAliveToken;
class Ref;

class PreferenceChanges {
public:
    // Starts a change of `keys` and gives its number.
    std::uint64_t begin(const QStringList &keys);
    // Whether `change` was the last to set `key`.
    bool isLatest(std::uint64_t change, const QString &key) const;
    // The number of the latest change (0 before any).
    std::uint64_t latest() const { return m_last; }
    // The keys that a change after `change` set.
    QStringList keysSetAfter(std::uint64_t change) const;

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

// The save-failure toast of a refused change; its Retry runs `retry` while the notifier that made
// the change (`notifierAlive`) is still there.
void offerRetryOfRefusedChange(Ref &ref, const ProviderAliveToken &notifierAlive, std::function<void()> retry);

} // namespace quellory
