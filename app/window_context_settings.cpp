// The settings home over this window: its router, theme, dialogs and link opener.
#include "app/window_context.h"

#include "features/settings/changelog/changelog.h"

#include "app/desktop/hotkeys/hotkey_bindings.h"
#include "app/desktop/hotkeys/hotkey_service.h"
#include "app/desktop/hotkeys/quick_capture_service.h"
#include "core/session/auth/auth_state_notifier.h"

#include "features/preferences/bottom_bar_config.h"
#include "features/settings/home/assistant_consent.h"
#include "features/settings/home/notification_settings_model.h"
#include "features/settings/home/settings_home_model.h"
#include "features/settings/home/settings_links.h"
#include "features/settings/home/sidebar_settings_model.h"
#include "features/settings/home/title_parsing_settings_model.h"
#include "platform/async/detach.h"
#include "platform/async/shared_future.h"
#include "platform/router/router.h"
#include "ui/audio/audio_providers.h"
#include "ui/links/external_link.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

namespace quellory {

namespace {

// The consent question: what is sent, then "Not now" and "Allow"; any other close counts as "Not now".
// "See who receives your data" opens the service providers' page and asks again.
QCoro::Task<bool> askAssistantConsent(QPointer<Surfaces> surfaces, AiDataKinds kinds,
                                      std::function<void()> showServiceProviders)
{
    QStringList paragraphs{assistantDataSentence(includedAiDataPhrase(kinds))};
    for (const char *paragraph : kAssistantConsentParagraphs)
        paragraphs.append(QString::fromLatin1(paragraph));
    AlertDialogContent content;
    content.title = QString::fromLatin1(kAssistantConsentTitle);
    content.message = paragraphs.join(QStringLiteral("\n\n"));
    const QString providers = QStringLiteral("providers");
    content.buttons = {
        DialogButton{QStringLiteral("See who receives your data"), providers, providers, false, true},
        DialogButton{QStringLiteral("Not now"), QStringLiteral("cancel"), false, false, true},
        DialogButton{QStringLiteral("Allow"), QStringLiteral("confirm"), true, true}};
    content.focusedButton = 2;
    while (surfaces) {
        const OverlayResult result = co_await surfaces->showAppDialog(content.toSurfaceContent());
        if (!result || result->typeId() != QMetaType::QString || result->toString() != providers)
            co_return isConfirmed(result);
        if (showServiceProviders)
            showServiceProviders();
    }
    co_return false;
}

} // namespace

// The settings controls' selection pulse before they apply a change.
std::function<void()> WindowContext::settingsHaptic(QPointer<WindowContext> self)
{
    return [self] {
        if (!self || !self->m_providers || self->m_providers->isDisposed())
            return;
        if (const auto pulse = self->m_providers->read(hapticsProvider).selection)
            pulse();
    };
}

// The global shortcuts' rows, only where the shell lends quick capture (the shortcuts live there).
void WindowContext::addShortcutSeams(SettingsHomeSeams &seams)
{
    QuickCaptureService *quickCapture = m_shell.quickCapture;
    if (!quickCapture)
        return;
    const QPointer<WindowContext> self(this);
    const auto targetOf = [](bool createTask) {
        return createTask ? HotkeyTarget::createTask : HotkeyTarget::scratchPad;
    };
    seams.shortcut = [self, quickCapture, targetOf](bool createTask) -> std::optional<SettingsShortcutRow> {
        if (!self || !self->m_providers || self->m_providers->isDisposed())
            return std::nullopt;
        const HotkeyTarget target = targetOf(createTask);
        SettingsShortcutRow row;
        for (const HotkeyPreset &preset : hotkeyPresetsFor(target))
            row.presets.append(hotkeyDisplayText(preset));
        row.current =
            hotkeyPresetIndex(target, self->m_providers->read(hotkeyBindingProvider(target))).value_or(0);
        const HotkeyRegistrationStatus status = quickCapture->hotkeys().status();
        row.active = createTask ? status.createTaskRegistered : status.scratchPadRegistered;
        return row;
    };
    // The service outlives the window; the context only borrows it.
    const std::shared_ptr<QuickCaptureService> borrowed(quickCapture, [](QuickCaptureService *) {});
    seams.chooseShortcut = [self, borrowed, targetOf](bool createTask, int index) {
        if (!self || !self->m_providers || self->m_providers->isDisposed())
            return;
        const HotkeyTarget target = targetOf(createTask);
        const auto &presets = hotkeyPresetsFor(target);
        if (index >= int(presets.size()))
            return;
        HotkeySelectionContext context{hotkeyBindingSetter(*self->m_providers),
                                       self->m_providers->read(sessionPreferencesProvider), borrowed};
        detach(selectHotkeyPreset(std::move(context), target, presets[std::size_t(index)]),
               QStringLiteral("HotkeyBinding.select"));
    };
}

QObject *WindowContext::createSettingsHomeModel(QObject *page)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    SettingsHomeSeams seams;
    seams.push = navigator().pusher();
    seams.confirmSignOut = [self] {
        if (self)
            self->confirmSignOut();
    };
    seams.themeMode = [self] {
        return self ? themeModePreference(self->themeMode()) : QStringLiteral("system");
    };
    seams.setThemeMode = [self](const QString &mode) {
        if (self)
            self->storeThemeMode(themeModeFromPreference(mode));
    };
    seams.askAssistantConsent = [self, surfaces](const AiDataKinds &kinds) {
        return askAssistantConsent(surfaces, kinds, [self] {
            if (self && self->m_providers && !self->m_providers->isDisposed())
                openExternalLink(*self->m_providers, QString::fromLatin1(kServiceProvidersAddress));
        });
    };
    seams.addAssistantToBottomBar = [self] {
        if (self && self->m_providers && !self->m_providers->isDisposed())
            detach(self->m_providers->notifier(bottomBarConfigProvider).addAssistantSlot(),
                   QStringLiteral("BottomBarConfig.addAssistantSlot"));
    };
    seams.openExternal = [self](const QString &address, const QString &failureText) {
        if (self && self->m_providers && !self->m_providers->isDisposed())
            openExternalLink(*self->m_providers, address, failureText);
    };
    seams.hapticFeedback = settingsHaptic(self);
    addShortcutSeams(seams);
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
    seams.makeVerificationResender = [self](QObject *owner) -> QObject * {
        return self ? self->makeVerificationResender(owner) : nullptr;
    };
    seams.loadChangelog = [] { return loadChangelogText(); };
    seams.showChangelog = [surfaces](const QString &text) {
        detach(showChangelog(surfaces, text), QStringLiteral("SettingsVersionFooter"));
    };
    seams.showKeyboardShortcuts = [self] {
        if (self)
            self->showKeyboardShortcuts();
    };
    auto *model =
        new SettingsHomeModel(providers(), std::move(seams), QCoreApplication::applicationVersion(), page);
    connect(this, &WindowContext::themeModeChanged, model, &SettingsHomeModel::themeModeChanged);
    if (m_shell.quickCapture)
        connect(&m_shell.quickCapture->hotkeys(), &HotkeyService::statusChanged, model,
                [model] { model->refreshShortcuts(); });
    return model;
}

QObject *WindowContext::createNotificationSettingsModel(QObject *page)
{
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    auto *model = new NotificationSettingsModel(providers(), surfaces, settingsHaptic(this), page);
    // A user who allowed notifications in the system's settings and comes back sees the notice go.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, model->banner(), [banner = model->banner()](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                banner->refresh();
        });
    return model;
}

QObject *WindowContext::createSidebarSettingsModel(QObject *page)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    SidebarSettingsSeams seams;
    seams.confirmReset = [surfaces] {
        return showConfirmDialog(
            surfaces, QStringLiteral("Reset"),
            QStringLiteral("Every item you hid and every section you collapsed goes back to "
                           "the way Quellory ships. There is no undo."),
            QStringLiteral("Reset the sidebar?"), true);
    };
    seams.hapticFeedback = settingsHaptic(self);
    seams.back = navigator().backer(QStringLiteral("/settings"));
    return new SidebarSettingsModel(providers(), std::move(seams), page);
}

QObject *WindowContext::createTitleParsingSettingsModel(QObject *page)
{
    return new TitleParsingSettingsModel(providers(), qobject_cast<Surfaces *>(m_surfaces.get()),
                                         settingsHaptic(QPointer<WindowContext>(this)), page);
}

} // namespace quellory
