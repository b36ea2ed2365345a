#include "features/updates/update_banner.h"

#include "core/session/auth/auth_state_notifier.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/providers/provider_container.h"

namespace quellory {

namespace {

template <class V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

std::optional<QString> latestVersionOf(const UpdateState &state)
{
    if (!state.manifest)
        return std::nullopt;
    return state.manifest->latestVersion;
}

} // namespace

UpdateBannerOffer bannerModelFor(const UpdateState &state, UpdateController &controller)
{
    UpdateController *target = &controller;
    const std::optional<QString> latest = latestVersionOf(state);
    UpdateBannerOffer offer;
    offer.notes = state.notes;
    offer.onLater = [target] { target->dismiss(); };
    if (state.stage == UpdateStage::readyToInstall) {
        offer.title =
            latest ? QStringLiteral("Update to %1 ready").arg(*latest) : QStringLiteral("Update ready");
        offer.body = state.message.value_or(QStringLiteral("Restart Quellory to finish updating."));
        offer.actionLabel = QStringLiteral("Restart now");
        offer.onAction = [target] { target->restartToInstall(); };
        return offer;
    }
    offer.title = latest ? QStringLiteral("Update to %1").arg(*latest) : QStringLiteral("Update available");
    offer.body = state.message.value_or(QStringLiteral("A new version of Quellory is ready to install."));
    offer.actionLabel = QStringLiteral("Update now");
    offer.onAction = [target] { target->performUpdate(); };
    return offer;
}

UpdateOverlayMode updateOverlayMode(const UpdateState &state, bool signedIn)
{
    if (state.stage == UpdateStage::idle)
        return UpdateOverlayMode::none;
    if (state.isRequired)
        return UpdateOverlayMode::gate;
    return signedIn ? UpdateOverlayMode::banner : UpdateOverlayMode::none;
}

UpdateOverlayModel::UpdateOverlayModel(QObject *parent) : QObject(parent) {}

UpdateOverlayModel::~UpdateOverlayModel() = default;

void UpdateOverlayModel::follow(ProviderContainer *container)
{
    m_state.reset();
    m_auth.reset();
    m_container = container;
    if (container) {
        const auto changed = [this](const auto &, const auto &) { refresh(); };
        m_state = hold(container->listen(updateControllerProvider, changed));
        m_auth = hold(container->listen(authStateProvider, changed));
    }
    refresh();
}

void UpdateOverlayModel::refresh()
{
    if (!m_container) {
        m_shown = {};
        m_mode = UpdateOverlayMode::none;
        m_offer.reset();
        Q_EMIT changed();
        return;
    }
    m_shown = m_container->read(updateControllerProvider);
    m_mode =
        updateOverlayMode(m_shown, signedInPreferenceUser(m_container->read(authStateProvider)).has_value());
    m_offer = bannerModelFor(m_shown, m_container->notifier(updateControllerProvider));
    Q_EMIT changed();
}

QString UpdateOverlayModel::mode() const
{
    switch (m_mode) {
    case UpdateOverlayMode::banner:
        return QStringLiteral("banner");
    case UpdateOverlayMode::gate:
        return QStringLiteral("gate");
    case UpdateOverlayMode::none:
        break;
    }
    return QStringLiteral("none");
}

QString UpdateOverlayModel::title() const
{
    if (m_mode == UpdateOverlayMode::gate)
        return QString::fromLatin1(kUpdateRequiredTitle);
    return m_offer ? m_offer->title : QString();
}

QString UpdateOverlayModel::body() const
{
    if (m_mode == UpdateOverlayMode::gate)
        return QString::fromLatin1(kUpdateRequiredBody);
    return m_offer ? m_offer->body : QString();
}

QString UpdateOverlayModel::notesMarkdown() const
{
    return m_shown.notes.entries.empty() ? QString() : whatsNewMarkdown(m_shown.notes);
}

QString UpdateOverlayModel::actionLabel() const
{
    if (m_mode == UpdateOverlayMode::gate)
        return QStringLiteral("Update now");
    return m_offer ? m_offer->actionLabel : QString();
}

QString UpdateOverlayModel::message() const
{
    return m_shown.message.value_or(QString());
}

void UpdateOverlayModel::runAction()
{
    if (!m_container || m_mode == UpdateOverlayMode::none)
        return;
    if (m_mode == UpdateOverlayMode::gate)
        m_container->notifier(updateControllerProvider).performUpdate();
    else if (m_offer && m_offer->onAction)
        std::function<void()>(m_offer->onAction)(); // the action's state change rebuilds the offer
}

void UpdateOverlayModel::later()
{
    if (m_mode == UpdateOverlayMode::banner && m_offer && m_offer->onLater)
        std::function<void()>(m_offer->onLater)();
}

} // namespace quellory
