#pragma once

// Quick capture's view of the tray service: the icon with quick capture's four handlers, and the
// items greyed out while nothing would run for them.

#include "app/desktop/hotkeys/quick_capture_service.h"

#include <memory>

namespace quellory {

class TrayService;

class TrayServiceForQuickCapture final : public QuickCaptureTray {
public:
    explicit TrayServiceForQuickCapture(std::shared_ptr<TrayService> tray);

    void initialize(QuickCaptureTrayHandlers handlers) override;
    void dispose() override;
    void setItemsAvailable(bool quickAdd, bool scratchPad) override;

private:
    std::shared_ptr<TrayService> m_tray;
};

} // namespace quellory
