#pragma once

// Numbers the keys records refer to (their project's identifier, their area's) 0, 1, 2, ... in the
// order they are first met. Records read together share one copy of each identifier they refer to
// (ReferenceTextPool), so a key's number is found by the address of its copy, a pointer's hash,
// and by the key's text only for a copy not met before: filing a hundred thousand tasks by their
// project then hashes forty texts, not a hundred thousand. Keys own their text (none is made with
// QString::fromRawData), so a held copy's address stands for its text alone.

#include <QHash>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace quellory {

class KeySlots {
public:
    // `key`'s number, the next one when `key` is new.
    std::size_t slotOf(const QString &key);
    // The number of the key whose copy holds its text at `text` (a key's constData()), if that copy
    // was met: for a reader that took the address apart from the key.
    std::optional<std::size_t> slotOfCopy(const QChar *text) const;
    // `key`'s number, if it was ever met.
    std::optional<std::size_t> find(const QString &key) const;
    const QString &keyOf(std::size_t slot) const { return m_keys[slot]; }
    // How many keys were met: the numbers run below it.
    std::size_t size() const { return m_keys.size(); }

private:
    // The copies met are held, so that an address never stands for another key. Records whose keys
    // were each read on their own would bring many: past this many the copies are forgotten.
    static constexpr qsizetype kMaxCopies = 1 << 14;

    QHash<QString, std::size_t> m_slots;
    std::vector<QString> m_keys;
    QHash<const QChar *, std::size_t> m_slotByCopy;
    std::vector<QString> m_copies;
};

} // namespace quellory
