// The settings home over this window: its router, theme, dialogs and link opener.
#include "app/window_context.h"

#include "features/preferences/bottom_bar_config.h"
#include "features/settings/home/assistant_consent.h"
#include "platform/async/detach.h"
#include "features/settings/home/settings_home_model.h"
#include "features/settings/home/title_parsing_settings_model.h"
#include "platform/async/shared_future.h"
#include "platform/router/router.h"
#include "ui/audio/audio_providers.h"
#include "ui/links/external_link.h"
#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"

#include <QCoreApplication>
#include <QStringList>

namespace quellory {

namespace {

// The consent question: what is sent, then "Not now" and "Allow"; any other close counts as "Not now".
QCoro::Task<bool> askAssistantConsent(QPointer<Surfaces> surfaces, AiDataKinds kinds)
{
    if (!surfaces)
        co_return false;
    QStringList paragraphs{assistantDataSentence(includedAiDataPhrase(kinds))};
    for (const char *paragraph : kAssistantConsentParagraphs)
        paragraphs.append(QString::fromLatin1(paragraph));
    AlertDialogContent content;
    content.title = QString::fromLatin1(kAssistantConsentTitle);
    content.message = paragraphs.join(QStringLiteral("\n\n"));
    content.buttons = {DialogButton{QStringLiteral("Not now"), QStringLiteral("cancel"), false, false, true},
                       DialogButton{QStringLiteral("Allow"), QStringLiteral("confirm"), true}};
    content.focusedButton = 1;
    const OverlayResult result = co_await surfaces->showAppDialog(content.toSurfaceContent());
    co_return isConfirmed(result);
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

QObject *WindowContext::createSettingsHomeModel(QObject *page)
{
    const QPointer<WindowContext> self(this);
    const QPointer<Surfaces> surfaces(qobject_cast<Surfaces *>(m_surfaces.get()));
    SettingsHomeSeams seams;
    seams.push = [self](const QString &route) {
        if (Router *current = self ? self->router() : nullptr)
            current->push(route);
    };
    seams.confirmSignOut = [self] {
        if (self)
            self->confirmSignOut();
    };
    seams.themeMode = [self] { return self ? themeModePreference(self->themeMode()) : QStringLiteral("system"); };
    seams.setThemeMode = [self](const QString &mode) {
        if (self)
            self->storeThemeMode(themeModeFromPreference(mode));
    };
    seams.askAssistantConsent = [surfaces](const AiDataKinds &kinds) { return askAssistantConsent(surfaces, kinds); };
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
    return new SettingsHomeModel(providers(), std::move(seams), QCoreApplication::applicationVersion(), page);
}

QObject *WindowContext::createTitleParsingSettingsModel(QObject *page)
{
    return new TitleParsingSettingsModel(providers(), qobject_cast<Surfaces *>(m_surfaces.get()),
                                         settingsHaptic(QPointer<WindowContext>(this)), page);
}

} // namespace quellory
