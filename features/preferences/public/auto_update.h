#pragma once

// The switch for automatic updates: on until the local preference store says otherwise. It answers
// on at once and reads the stored choice afterwards, so the first readers never wait on the store.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <cstdint>

namespace quellory {

inline constexpr auto kAutoUpdateEnabledKey = "auto_update_enabled";

class AutoUpdateEnabledNotifier final : public Notifier<bool> {
public:
    bool build(Ref &ref) override;
    // Shows the value at once and then stores it; a failing write is logged and the value stays.
    void set(bool enabled);

private:
    void loadStored(std::uint64_t generation);
    static QCoro::Task<> store(Ref ref, bool enabled);

    std::uint64_t m_generation = 0;
};

extern const NotifierProvider<AutoUpdateEnabledNotifier> autoUpdateEnabledProvider;

// The settings row's setter.
void setAutoUpdateEnabled(ProviderContainer &container, bool enabled);

} // namespace quellory
