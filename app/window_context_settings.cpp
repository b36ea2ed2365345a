// What the settings home borrows from this window: its theme mode, the account dialogs, the keyboard
// shortcuts sheet, quick capture's global shortcuts and the Apple link of its provider sign-in.
#include "app/host/window_sign_in.h"
#include "app/host/window_theme_mode.h"
#include "app/window_context.h"

#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/desktop/hotkeys/hotkey_service.h"
#include "app/desktop/hotkeys/quick_capture_service.h"
#include "core/session/auth/auth_state_notifier.h"
#include "features/account/login/window_sign_in_providers.h"
#include "features/settings/home/settings_home_model.h"
#include "features/settings/settings_home_window.h"
#include "platform/async/detach.h"

namespace quellory {

// The global shortcuts' rows, only where the shell lends quick capture (the shortcuts live there).
void WindowContext::addShortcutSeams(SettingsHomeSeams &seams)
{
    // Without quick capture both shortcut seams stay unset, which is how the settings home can
    // tell that there are no rows to show.
    QuickCaptureService *quickCapture = m_shell.quickCapture;
    if (!quickCapture)
        return;
    const QPointer<WindowContext> self(this);
    const auto targetOf = [](bool createTask) {
        return createTask ? HotkeyTarget::createTask : HotkeyTarget::scratchPad;
    };
    // Answers with a fresh row on each call, so a refresh picks up the binding and the
    // registration of that moment.
    seams.shortcut = [self, quickCapture, targetOf](bool createTask) -> std::optional<SettingsShortcutRow> {
        if (!self || !self->m_providers || self->m_providers->isDisposed())
            return std::nullopt;
        const HotkeyTarget target = targetOf(createTask);
        SettingsShortcutRow row;
        for (const HotkeyPreset &preset : hotkeyPresetsFor(target))
            row.presets.append(hotkeyDisplayText(preset));
        // A stored binding that matches none of the presets shows as the first one, index 0.
        row.current =
            hotkeyPresetIndex(target, self->m_providers->read(hotkeyBindingProvider(target))).value_or(0);
        const HotkeyRegistrationStatus status = quickCapture->hotkeys().status();
        // This is whether the shortcut is registered now, apart from which preset is chosen: a row
        // can have a current preset and still be inactive.
        row.active = createTask ? status.createTaskRegistered : status.scratchPadRegistered;
        return row;
    };
    // The service outlives the window; the context only borrows it.
    const std::shared_ptr<QuickCaptureService> borrowed(quickCapture, [](QuickCaptureService *) {});
    seams.chooseShortcut = [self, borrowed, targetOf](bool createTask, int index) {
        if (!self || !self->m_providers || self->m_providers->isDisposed())
            return;
        const HotkeyTarget target = targetOf(createTask);
        // The same list the row's presets were filled from, in the same order, so the index from
        // the page points at the preset the user saw.
        const auto &presets = hotkeyPresetsFor(target);
        if (index >= int(presets.size()))
            return;
        // The context is moved into the detached call and may outlast this lambda. Its pointer to
        // the service has an empty deleter, so dropping the last copy deletes nothing.
        HotkeySelectionContext context{hotkeyBindingSetter(*self->m_providers),
                                       self->m_providers->read(sessionPreferencesProvider), borrowed};
        detach(selectHotkeyPreset(std::move(context), target, presets[std::size_t(index)]),
               QStringLiteral("HotkeyBinding.select"));
    };
}

std::vector<Override> WindowContext::settingsHomeOverrides()
{
    const QPointer<WindowContext> self(this);
    SettingsHomeWindow window;
    // Fills the seams when a settings home asks for them. Each callback checks self again, because
    // the page can call it long after this lambda has run.
    window.lend = [self](SettingsHomeSeams &seams) {
        if (!self)
            return;
        seams.themeMode = [self] {
            // The mode crosses the seam as its preference name; "system" is the answer once the
            // window is gone.
            return self ? themeModePreference(self->themeMode().mode()) : QStringLiteral("system");
        };
        seams.setThemeMode = [self](const QString &mode) {
            // liveProviders() returns a callable, and the second pair of parentheses runs it now,
            // so the change goes to the container of this moment.
            if (self)
                self->m_themeMode->store(themeModeFromPreference(mode), self->liveProviders()());
        };
        seams.openPasswordDialog = [self] {
            if (self)
                self->showPasswordDialog();
        };
        seams.openDeleteAccount = [self] {
            if (self)
                self->showDeleteAccountDialog();
        };
        seams.openDataTransfer = [self](bool import) {
            if (self)
                self->showDataTransferDialog(import);
        };
        seams.showKeyboardShortcuts = [self] {
            if (self)
                self->showKeyboardShortcuts();
        };
        self->addShortcutSeams(seams);
    };
    window.follow = [self](SettingsHomeModel *model) {
        if (!self)
            return;
        // The model is the receiver here and the context object below, so both connections end
        // with it and the captured raw pointer is not used after that.
        connect(self->m_themeMode.get(), &WindowThemeMode::changed, model,
                &SettingsHomeModel::themeModeChanged);
        if (self->m_shell.quickCapture)
            connect(&self->m_shell.quickCapture->hotkeys(), &HotkeyService::statusChanged, model,
                    [model] { model->refreshShortcuts(); });
    };
    window.appleLink = [self]() -> AppleLinkController * {
        // The controller stays owned by the window's sign-in; the result is null when there is
        // none.
        return self && self->m_signIn ? &self->m_signIn->appleLink() : nullptr;
    };
    window.followSignInMethods = [self](QObject *receiver, std::function<void()> reload) {
        // The receiver bounds the connection: reload is no longer called once it has been
        // destroyed.
        if (self)
            connect(self, &WindowContext::signInMethodsChanged, receiver, std::move(reload));
    };
    return {settingsHomeWindowProvider.overrideWithValue(std::move(window))};
}

} // namespace quellory
