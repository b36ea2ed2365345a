#include "shell/channels/shell_channels.h"

#include "platform/channels/method_channel.h"
#include "shell/channels/shell_channel_codec.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace quellory {

namespace {

void requireMethod(const QString &method, const char *expected)
{
    if (method != QLatin1String(expected))
        throw notImplementedReply();
}

qint64 badgeCount(const QString &method, const QCborValue &arguments)
{
    requireMethod(method, "setBadge");
    const auto count = integerArgument(arguments, "count");
    if (!count)
        throw notImplementedReply();
    return *count;
}

QCoro::Task<QCborValue> answerBadge(std::shared_ptr<DockBadge> badge, QString method, QCborValue arguments)
{
    const qint64 count = badgeCount(method, arguments);
    // The dock is updated on a later turn of the event loop and the reply follows the update.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    const std::optional<qint64> shown = count >= 1 ? std::optional<qint64>(count) : std::nullopt;
    badge->setBadge(shown);
    co_return QCborValue();
}

QCborValue answerWidgets(WidgetReloader &widgets, const QString &method, const QCborValue &arguments)
{
    requireMethod(method, "reloadWidgets");
    std::optional<QString> kind;
    if (arguments.isMap()) {
        const QCborValue value = arguments.toMap().value(QStringLiteral("kind"));
        if (value.isString())
            kind = value.toString();
    }
    widgets.reload(kind);
    return {};
}

QCborValue setLaunchAtStartup(LoginItem &item, const QCborValue &arguments)
{
    const auto enabled = boolArgument(arguments, "setEnabledValue");
    if (!enabled) {
        throw shellError(shell_error_codes::invalidArgs,
                         QStringLiteral("launchAtStartupSetEnabled needs setEnabledValue: Bool"));
    }
    if (!item.isSupported()) {
        throw shellError(shell_error_codes::unsupportedOs,
                         QStringLiteral("Launch at startup requires macOS 13 or later."));
    }
    if (*enabled && item.status() == LoginItemStatus::Enabled)
        return {};
    const auto failure = *enabled ? item.registerItem() : item.unregisterItem();
    if (failure)
        throw shellError(shell_error_codes::loginItemFailed, *failure);
    return {};
}

bool launchAtStartupIsEnabled(const LoginItem &item)
{
    if (!item.isSupported())
        return false;
    const LoginItemStatus status = item.status();
    return status == LoginItemStatus::Enabled || status == LoginItemStatus::RequiresApproval;
}

QCborValue answerLaunchAtStartup(LoginItem &item, const QString &method, const QCborValue &arguments)
{
    if (method == QLatin1String("launchAtStartupIsEnabled"))
        return launchAtStartupIsEnabled(item);
    if (method == QLatin1String("launchAtStartupSetEnabled"))
        return setLaunchAtStartup(item, arguments);
    throw notImplementedReply();
}

QCborValue answerUpdateSettings(UpdateSettings &settings, const QString &method, const QCborValue &arguments)
{
    requireMethod(method, "setAutomaticallyDownloadsUpdates");
    const auto enabled = boolArgument(arguments, "enabled");
    if (!enabled) {
        throw shellError(shell_error_codes::invalidArgs,
                         QStringLiteral("setAutomaticallyDownloadsUpdates needs enabled: Bool"));
    }
    settings.setAutomaticallyDownloadsUpdates(*enabled);
    return {};
}

} // namespace

void registerBadgeChannel(MethodChannelRegistry &registry, std::shared_ptr<DockBadge> badge)
{
    registry.setHandler(QString::fromLatin1(shell_channels::badge),
                        [badge](QString method, QCborValue arguments) {
                            return answerBadge(badge, std::move(method), std::move(arguments));
                        });
}

void registerWidgetsChannel(MethodChannelRegistry &registry, std::shared_ptr<WidgetReloader> widgets)
{
    registry.setSyncHandler(QString::fromLatin1(shell_channels::widgets),
                            [widgets](const QString &method, const QCborValue &arguments) {
                                return answerWidgets(*widgets, method, arguments);
                            });
}

void registerLaunchAtStartupChannel(MethodChannelRegistry &registry, std::shared_ptr<LoginItem> loginItem)
{
    registry.setSyncHandler(QString::fromLatin1(shell_channels::launchAtStartup),
                            [loginItem](const QString &method, const QCborValue &arguments) {
                                return answerLaunchAtStartup(*loginItem, method, arguments);
                            });
}

void registerUpdateSettingsChannel(MethodChannelRegistry &registry, std::shared_ptr<UpdateSettings> settings)
{
    registry.setSyncHandler(QString::fromLatin1(shell_channels::updateSettings),
                            [settings](const QString &method, const QCborValue &arguments) {
                                return answerUpdateSettings(*settings, method, arguments);
                            });
}

ShellChannelBackends linuxShellChannelBackends(std::shared_ptr<SharedStateStore> sharedState,
                                               LauncherEntryBadge::TooltipCallback tooltip)
{
    ShellChannelBackends backends;
    backends.badge = std::make_shared<LauncherEntryBadge>(std::move(tooltip));
    backends.sharedState = std::move(sharedState);
    backends.onSharedStateChanged = [] {}; // nothing in this process reacts to it
    backends.widgets = std::make_shared<WidgetReloaders>(std::vector<std::shared_ptr<WidgetReloader>>{
        std::make_shared<DBusWidgetReloader>(), std::make_shared<LocalSocketWidgetReloader>()});
    backends.loginItem = std::make_shared<XdgAutostartLoginItem>(
        XdgAutostartLoginItem::defaultDesktopFilePath(), XdgAutostartLoginItem::defaultExecutable());
    backends.updateSettings = std::make_shared<FileUpdateSettings>(FileUpdateSettings::defaultPath());
    return backends;
}

void registerShellChannels(MethodChannelRegistry &registry, const ShellChannelBackends &backends)
{
    if (backends.badge)
        registerBadgeChannel(registry, backends.badge);
    if (backends.sharedState)
        shared_state_channel::registerOn(registry, backends.sharedState, backends.onSharedStateChanged);
    if (backends.widgets)
        registerWidgetsChannel(registry, backends.widgets);
    if (backends.loginItem)
        registerLaunchAtStartupChannel(registry, backends.loginItem);
    if (backends.updateSettings)
        registerUpdateSettingsChannel(registry, backends.updateSettings);
}

} // namespace quellory
