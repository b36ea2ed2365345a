/*
 * Gives the boot tests a preference store that keeps its values in memory and throws "disk full"
 * on demand. Reads go straight to the inner store, and both switches can be changed between calls.
 */
#pragma once

#include "core/session/local_preferences.h"

#include <QCoro/QCoroTask>

#include <stdexcept>

namespace quellory::testing {

// In-memory preferences whose writes can be made to fail.
class FlakyPreferences final : public LocalPreferences {
public:
    QCoro::Task<std::optional<QVariant>> get(QString key) override { return m_values.get(key); }
    QCoro::Task<> set(QString key, QVariant value) override
    {
        // Not a coroutine, so it throws at the call itself, before a task exists.
        if (failWrites)
            throw std::runtime_error("disk full");
        return m_values.set(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        // With 1, the first removal passes and lowers the count to 0, and the second throws. A
        // count of -1 moves away from 0.
        if (removalsBeforeFailure == 0)
            throw std::runtime_error("disk full");
        --removalsBeforeFailure;
        return m_values.remove(key);
    }
    QCoro::Task<QStringList> keys() override { return m_values.keys(); }

    const std::map<QString, QVariant> &values() const { return m_values.values(); }

    bool failWrites = false;
    int removalsBeforeFailure = -1; // negative: never fails

private:
    InMemoryLocalPreferences m_values;
};

} // namespace quellory::testing
