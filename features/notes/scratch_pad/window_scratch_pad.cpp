#include "features/notes/scratch_pad/window_scratch_pad.h"

#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "features/notes/scratch_pad/scratch_pad_focus.h"
#include "features/tasks/public/task_edit_ports.h"
#include "platform/providers/held_subscription.h"

namespace quellory {

ScratchPadModel *makeWindowScratchPad(ProviderContainer &providers, ScratchPadHost host,
                                      ScratchPadSeams seams, QObject *owner)
{
    auto *pad = new ScratchPadModel(providers, host, std::move(seams), containerDraftStore(providers), owner);
    // The hotkey and the tray bring the pad up and ask for its focus.
    pad->hold(holdSubscription(providers.listen(scratchPadFocusRequestProvider,
                                                [pad](const auto &, const int &) { pad->requestFocus(); })));
    // Another device's edit reaches the pad shown here with the sync cycle that pulls it.
    if (const auto sync = providers.read(syncServiceProvider))
        pad->hold(std::make_shared<StreamSubscription>(
            sync->completedCycleChanges().listen([pad](int) { pad->onSyncApplied(); })));
    return pad;
}

EditorChromeSeams::ShowMenu scratchPadMenus(QPointer<Surfaces> surfaces, QPointer<Theme> theme)
{
    constexpr double menuWidth = 180;
    return windowEditorChromeSeams(std::move(surfaces), std::move(theme), menuWidth).showMenu;
}

} // namespace quellory
