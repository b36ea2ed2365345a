#pragma once

#include "core/session/bridge/bridge_protocol.h"

#include <QCoro/QCoroTask>

namespace quellory {

// A secondary window asks the main window whether it is online ("quellory.sync_bridge").
class SyncBridgeClient {
public:
    explicit SyncBridgeClient(MainWindowLink link) : m_link(std::move(link)) {}

    // True unless the main window answers false; a failed call is logged and counts as online.
    QCoro::Task<bool> isOnline() const;

private:
    static QCoro::Task<bool> ask(MainWindowLink link);

    MainWindowLink m_link;
};

} // namespace quellory
