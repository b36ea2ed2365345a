#pragma once

// The main window's sync views: the sync button's queued count, the rows' "Not synced yet" marks,
// the notices of conflict copies and of a store set aside, and what realtime events do in the window.

#include "platform/providers/providers.h"
#include "platform/router/navigator.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class ProviderContainer;
class SyncStatusState;

// What the views follow of the window around them.
struct WindowSyncViewInputs {
    // The sync banner's and the sync button's state.
    SyncStatusState *status = nullptr;
    // A conflict notice's "Show" goes to the copy.
    Navigator navigator;
    // Whether the window shows its own pages (the signed-in shell), and a call whenever its page changes
    // while `receiver` lives.
    std::function<bool()> shellShown;
    std::function<void(QObject *receiver, std::function<void()> changed)> followPages;
};

class WindowSyncViews {
public:
    explicit WindowSyncViews(WindowSyncViewInputs inputs);

    // The queued count's source over the outbox, and the window's realtime effects.
    static std::vector<Override> overrides();
    // Feeds the views from `providers` until the answer goes.
    std::shared_ptr<void> watch(ProviderContainer &providers) const;

private:
    WindowSyncViewInputs m_inputs;
};

} // namespace quellory
