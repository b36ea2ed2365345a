#pragma once

#include "core/sync/realtime/realtime_client.h"

namespace quellory {

class ProviderContainer;

// What the realtime events other than invalidations do in a main window. A reopened stream refreshes
// the link providers and the preferences document, whose changes the dropped stream may have carried;
// "preferences_changed" fetches the document again; a due reminder is shown by the notification
// service; "update_available" runs a forced update check.
class WindowRealtimeEffects final : public RealtimeEffects {
public:
    // The container owns the realtime client that calls this, so it outlives every call.
    explicit WindowRealtimeEffects(ProviderContainer &container) : m_container(container) {}

    void onReminder(const RealtimeReminder &reminder) override;
    void onUpdateAvailable() override;
    void onNoticeChanged() override;
    void onPreferencesChanged() override;
    void onStreamReopened() override;

private:
    ProviderContainer &m_container;
};

} // namespace quellory
