#include "core/session/bridge/bridge_protocol.h"

#include <QCborMap>

namespace quellory {

namespace {
const QString kMethodKey = QStringLiteral("method");
} // namespace

QCborValue bridgeCallPayload(const QString &method)
{
    QCborMap map;
    map.insert(kMethodKey, method);
    return map;
}

QString bridgeCallMethod(const QCborValue &payload)
{
    return payload.toMap().value(kMethodKey).toString();
}

QCoro::Task<QCborValue> MainWindowLink::call(QString channel, QString method) const
{
    const QPointer<WindowBusEndpoint> own = endpoint;
    if (!own)
        throw WindowBusError(QString::fromLatin1(channel_error_codes::windowClosed),
                             QString::fromLatin1("this window has no bus endpoint"));
    const QCborValue payload = bridgeCallPayload(method);
    QCborValue reply = co_await own->request(mainWindowId, channel, payload);
    co_return reply;
}

} // namespace quellory
