/*
 * Publishes the startup switch as provider state and connects it to the account's preferences and
 * the error toast. build() returns a provisional value and schedules a microtask in which start()
 * creates the LaunchAtStartup object; from then on that object's changes become the state through
 * setState(). Server documents are kept in m_document throughout, so one that arrives before the
 * object exists is still applied. Without a plugin nothing is started and the state is false.
 */
#include "app/desktop/launch/launch_at_startup_setting.h"

#include "app/desktop/launch/launch_at_startup_plugin.h"
#include "features/preferences/public/launch_at_startup_switch.h"
#include "features/preferences/public/preference_scope.h"
#include "features/preferences/public/server_preferences.h"
#include "platform/async/detach.h"
#include "ui/toast/toast_controller.h"

#include <QJsonDocument>

namespace quellory {

namespace {

QJsonObject toJsonObject(const Json &document)
{
    // Converts between the two JSON types by way of text. Anything that is not a JSON object comes
    // out as an empty QJsonObject.
    return QJsonDocument::fromJson(QByteArray::fromStdString(document.dump())).object();
}

QCoro::Task<bool> notSaved()
{
    co_return false;
}

LaunchAtStartupDeps depsFor(Ref &ref, std::shared_ptr<LaunchAtStartupPlugin> plugin)
{
    LaunchAtStartupDeps deps;
    deps.preferences = ref.read(sharedPreferencesProvider);
    deps.plugin = std::move(plugin);
    // The callbacks below can be called after the provider is gone, so each checks the token
    // before it touches this raw pointer.
    ProviderContainer *container = &ref.container();
    const auto alive = ref.aliveToken();
    // The switch keeps its dependencies, so they hold it only weakly.
    deps.saveServerPreferences = [container, alive](QJsonObject change) {
        if (!alive.isAlive())
            return notSaved();
        return container->notifier(launchAtStartupProvider).saveToAccount(std::move(change));
    };
    deps.showSaveFailedToast = [container, alive](std::function<void()> retry, std::optional<QString> message) {
        if (!alive.isAlive())
            return;
        ToastController &toasts = container->notifier(toastControllerProvider);
        if (message)
            showSaveFailedToast(toasts, std::move(retry), *message);
        else
            showSaveFailedToast(toasts, std::move(retry));
    };
    return deps;
}

} // namespace

const Provider<std::shared_ptr<LaunchAtStartupPlugin>> launchAtStartupPluginProvider(
    QStringLiteral("launchAtStartupPluginProvider"), [](Ref &) { return std::shared_ptr<LaunchAtStartupPlugin>(); });

const NotifierProvider<LaunchAtStartupSetting> launchAtStartupProvider(
    QStringLiteral("launchAtStartupProvider"), [] { return std::make_unique<LaunchAtStartupSetting>(); },
    KeepAlive::yes);

bool LaunchAtStartupSetting::build(Ref &ref)
{
    // build() can run again when the watched plugin changes. Clearing both members keeps the old
    // switch and document out of the new build, and osStateKnown() goes back to false.
    m_setting.reset();
    m_document.reset();
    auto plugin = ref.watch(launchAtStartupPluginProvider);
    if (!plugin)
        return false;
    followServerDocument(ref, [this](Ref, const Json &document) { onDocument(toJsonObject(document)); });
    // Out of build(); started from a microtask, so a window that closes first leaves no frame behind.
    ref.scheduler().microtask([this, alive = ref.aliveToken(), deps = depsFor(ref, std::move(plugin))] {
        // m_document is read when the microtask runs, not when it is scheduled, so a document that
        // arrives in between is already passed to create().
        if (alive.isAlive())
            detach(start(alive, this, deps, m_document), QStringLiteral("LaunchAtStartup"));
    });
    // A document whose key is true gives true; one whose key holds a string gives no value and so
    // false, as does having no document yet.
    return m_document ? launchAtStartupFromServer(*m_document).value_or(false) : false;
}

QCoro::Task<> LaunchAtStartupSetting::start(ProviderAliveToken alive, LaunchAtStartupSetting *self,
                                            LaunchAtStartupDeps deps, std::optional<QJsonObject> document)
{
    auto setting = co_await LaunchAtStartup::create(std::move(deps), std::move(document));
    // The provider may have gone during the await, so self must not be touched before this check.
    if (!alive.isAlive())
        co_return;
    self->m_setting = setting;
    // Set before the stored document is applied, so that a change it causes reaches the state.
    setting->setOnChanged([self](bool value) { self->setState(value); });
    // A document that came while the switch was being made.
    if (self->m_document)
        setting->applyServerDocument(*self->m_document);
    // Needed even when no change was reported: with no document build() returned false, but
    // create() may have started from a local preference that is true.
    self->setState(setting->value());
}

void LaunchAtStartupSetting::onDocument(const QJsonObject &document)
{
    m_document = document;
    if (m_setting)
        m_setting->applyServerDocument(document);
}

QCoro::Task<bool> LaunchAtStartupSetting::saveToAccount(QJsonObject change)
{
    const QByteArray text = QJsonDocument(change).toJson(QJsonDocument::Compact);
    return PreferencesSync::saveServerPreferences(ref(), Json::parse(text.toStdString()));
}

QCoro::Task<> LaunchAtStartupSetting::setEnabled(bool wanted)
{
    // Until start() has stored the switch, a request is dropped without an error.
    if (!m_setting)
        co_return;
    co_await m_setting->setEnabled(wanted);
}

std::vector<Override> launchAtStartupOverrides(std::shared_ptr<LaunchAtStartupPlugin> plugin)
{
    std::vector<Override> overrides;
    // With no plugin there are no overrides, so the settings' switch providers keep their own
    // definitions.
    if (!plugin)
        return overrides;
    overrides.push_back(launchAtStartupPluginProvider.overrideWithValue(std::move(plugin)));
    overrides.push_back(launchAtStartupSwitchProvider.overrideWith([](Ref &ref) -> std::optional<bool> {
        return ref.watch(launchAtStartupProvider);
    }));
    overrides.push_back(setLaunchAtStartupProvider.overrideWith([](Ref &ref) -> std::function<void(bool)> {
        ProviderContainer *container = &ref.container();
        return [container](bool wanted) {
            // The settings call a plain void function, so the task is detached rather than
            // awaited.
            detach(container->notifier(launchAtStartupProvider).setEnabled(wanted), QStringLiteral("LaunchAtStartup"));
        };
    }));
    return overrides;
}

} // namespace quellory
