/*
 * Numbers keys by their text, trying the address of the key's characters first to spare hashing
 * the text.
 */
#include "core/items/lists/key_slots.h"

namespace quellory {

std::size_t KeySlots::slotOf(const QString &key)
{
    if (const std::optional<std::size_t> known = slotOfCopy(key.constData()))
        return *known;
    auto slot = m_slots.constFind(key);
    if (slot == m_slots.cend()) {
        slot = m_slots.insert(key, m_keys.size());
        m_keys.push_back(key);
    }
    // Both go together, since an address in the map holds good only while its copy is kept. The
    // numbers stay in m_slots, so a forgotten copy gets the same one again through its text.
    if (m_slotByCopy.size() >= kMaxCopies) {
        m_slotByCopy.clear();
        m_copies.clear();
    }
    m_slotByCopy.insert(key.constData(), *slot);
    m_copies.push_back(key);
    return *slot;
}

std::optional<std::size_t> KeySlots::slotOfCopy(const QChar *text) const
{
    const auto at = m_slotByCopy.constFind(text);
    return at == m_slotByCopy.cend() ? std::nullopt : std::optional(*at);
}

std::optional<std::size_t> KeySlots::find(const QString &key) const
{
    const auto slot = m_slots.constFind(key);
    return slot == m_slots.cend() ? std::nullopt : std::optional(*slot);
}

} // namespace quellory
