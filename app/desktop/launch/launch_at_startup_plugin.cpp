/*
 * Reads and changes the login item through method-channel calls. The changing methods share one
 * coroutine that queries the state before sending anything, so a failed query stops the change too
 * and its error reaches the awaiting caller.
 */
#include "app/desktop/launch/launch_at_startup_plugin.h"

#include <QCborMap>

#include <stdexcept>

namespace quellory {

namespace {

QCoro::Task<bool> askEnabled(MethodChannel channel)
{
    const QCborValue reply =
        co_await channel.invokeMethod(QString::fromLatin1(launchAtStartupIsEnabledMethod));
    // Checked first because toBool() gives false for other types, which would make a malformed
    // reply look like a login item that is off.
    if (!reply.isBool())
        throw std::runtime_error("launchAtStartupIsEnabled gave no boolean");
    co_return reply.toBool();
}

QCoro::Task<> changeEnabled(MethodChannel channel, bool wanted)
{
    // With the item already on, enable() ends here, while disable() goes on and sends false.
    if (co_await askEnabled(channel) == wanted)
        co_return;
    QCborMap arguments;
    arguments.insert(QString::fromLatin1(launchAtStartupSetEnabledArgument), wanted);
    co_await channel.invokeMethod(QString::fromLatin1(launchAtStartupSetEnabledMethod), arguments);
}

} // namespace

LaunchAtStartupPlugin::LaunchAtStartupPlugin(MethodChannelRegistry &registry)
    : m_channel(registry, QString::fromLatin1(launchAtStartupChannel))
{
}

QCoro::Task<bool> LaunchAtStartupPlugin::isEnabled() const
{
    return askEnabled(m_channel);
}

QCoro::Task<> LaunchAtStartupPlugin::enable() const
{
    return changeEnabled(m_channel, true);
}

QCoro::Task<> LaunchAtStartupPlugin::disable() const
{
    return changeEnabled(m_channel, false);
}

QCoro::Task<> LaunchAtStartupPlugin::setEnabled(bool enabled) const
{
    return changeEnabled(m_channel, enabled);
}

} // namespace quellory
