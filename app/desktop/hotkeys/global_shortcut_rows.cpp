#include "app/desktop/hotkeys/global_shortcut_rows.h"

#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/desktop/hotkeys/hotkey_service.h"
#include "app/desktop/hotkeys/quick_capture_service.h"
#include "core/session/auth/auth_state_notifier.h"
#include "platform/async/detach.h"
#include "platform/providers/provider_container.h"

namespace quellory {

namespace {

HotkeyTarget targetOf(bool createTask)
{
    return createTask ? HotkeyTarget::createTask : HotkeyTarget::scratchPad;
}

} // namespace

void lendGlobalShortcuts(WindowServices &services, std::function<ProviderContainer *()> liveProviders,
                         QuickCaptureService *quickCapture)
{
    if (!quickCapture)
        return;
    services.globalShortcut = [liveProviders,
                               quickCapture](bool createTask) -> std::optional<SettingsShortcutRow> {
        ProviderContainer *providers = liveProviders();
        if (!providers)
            return std::nullopt;
        const HotkeyTarget target = targetOf(createTask);
        SettingsShortcutRow row;
        for (const HotkeyPreset &preset : hotkeyPresetsFor(target))
            row.presets.append(hotkeyDisplayText(preset));
        row.current = hotkeyPresetIndex(target, providers->read(hotkeyBindingProvider(target))).value_or(0);
        const HotkeyRegistrationStatus status = quickCapture->hotkeys().status();
        row.active = createTask ? status.createTaskRegistered : status.scratchPadRegistered;
        return row;
    };
    // The service outlives the window; the window only borrows it.
    const std::shared_ptr<QuickCaptureService> borrowed(quickCapture, [](QuickCaptureService *) {});
    services.chooseGlobalShortcut = [liveProviders, borrowed](bool createTask, int index) {
        ProviderContainer *providers = liveProviders();
        if (!providers)
            return;
        const HotkeyTarget target = targetOf(createTask);
        const auto &presets = hotkeyPresetsFor(target);
        if (index >= int(presets.size()))
            return;
        HotkeySelectionContext context{hotkeyBindingSetter(*providers),
                                       providers->read(sessionPreferencesProvider), borrowed};
        detach(selectHotkeyPreset(std::move(context), target, presets[std::size_t(index)]),
               QStringLiteral("HotkeyBinding.select"));
    };
    services.followGlobalShortcuts = [quickCapture](QObject *receiver, std::function<void()> changed) {
        QObject::connect(&quickCapture->hotkeys(), &HotkeyService::statusChanged, receiver,
                         std::move(changed));
    };
}

} // namespace quellory
