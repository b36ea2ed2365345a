#pragma once

// How windows call methods on a window channel: the request payload names the method, and
// "none" crosses as CBOR null. Free of the record headers.
#include "platform/channels/window_bus.h"

#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

namespace quellory {

namespace auth_bridge_methods {
inline const QString getSession = QStringLiteral("get_session");
inline const QString refreshSession = QStringLiteral("refresh_session");
} // namespace auth_bridge_methods

namespace sync_bridge_methods {
inline const QString getConnectivity = QStringLiteral("get_connectivity");
} // namespace sync_bridge_methods

// The payload of a call: {"method": name}.
QCborValue bridgeCallPayload(const QString &method);
// The method a payload names; empty when it names none.
QString bridgeCallMethod(const QCborValue &payload);

// A secondary window's way to the main window: its own bus endpoint and the main window's id.
struct MainWindowLink {
    QPointer<WindowBusEndpoint> endpoint;
    QString mainWindowId;

    // Calls `method` on `channel` in the main window and waits as long as it takes. Fails with
    // the channel's error, or WindowBusError "windowClosed" when this window's endpoint is gone.
    QCoro::Task<QCborValue> call(QString channel, QString method) const;
};

} // namespace quellory
