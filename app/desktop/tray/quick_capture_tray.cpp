/*
 * Translates quick capture's calls into calls on the shared TrayService, turning two availability
 * flags into a list of menu keys.
 */
#include "app/desktop/tray/quick_capture_tray.h"

#include "app/desktop/tray/tray_service.h"

#include <vector>

namespace quellory {

TrayServiceForQuickCapture::TrayServiceForQuickCapture(std::shared_ptr<TrayService> tray) : m_tray(std::move(tray))
{
}

void TrayServiceForQuickCapture::initialize(QuickCaptureTrayHandlers handlers)
{
    // TrayHandlers is filled by position, so this order must follow its field order.
    m_tray->initialize(TrayHandlers{handlers.quickAddTask, handlers.scratchPad, handlers.showApp, handlers.quit});
}

void TrayServiceForQuickCapture::dispose()
{
    m_tray->dispose();
}

void TrayServiceForQuickCapture::setItemsAvailable(bool quickAdd, bool scratchPad)
{
    // The list names what to disable and replaces the previous one: (true, false) gives just
    // "scratch_pad", (true, true) an empty list. The strings must equal the keys in
    // trayMenuItems(), or no item is greyed out.
    std::vector<QString> unavailable;
    if (!quickAdd)
        unavailable.push_back(QStringLiteral("quick_add_task"));
    if (!scratchPad)
        unavailable.push_back(QStringLiteral("scratch_pad"));
    m_tray->setUnavailableItems(std::move(unavailable));
}

} // namespace quellory
