#pragma once

// The shell's panel switches and widths over the session's preference store: the keys are read
// once when the store is loaded, answered from memory afterwards, and every change is written
// through to the store (a failed write is logged and the new value kept). A key whose read failed
// throws that failure when asked for, so the panel state logs it and keeps its default.

#include "app/shell/shell_preferences.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <map>
#include <memory>

namespace quellory {

class LocalPreferences;

class SessionShellPreferences final : public ShellPreferences {
public:
    // Reads the panel keys from `store`; a key that cannot be read is left out (its default holds).
    static QCoro::Task<std::shared_ptr<SessionShellPreferences>> load(std::shared_ptr<LocalPreferences> store);

    std::optional<QVariant> value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;

private:
    explicit SessionShellPreferences(std::shared_ptr<LocalPreferences> store) : m_store(std::move(store)) {}

    std::shared_ptr<LocalPreferences> m_store;
    InMemoryShellPreferences m_loaded;
    std::map<QString, std::exception_ptr> m_readFailures;
};

} // namespace quellory
