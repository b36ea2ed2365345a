#pragma once

// Both sides of the bridge between two windows of one process, each with its own bus endpoint.
#include "core/session/bridge/auth_bridge_handler.h"
#include "core/session/bridge/bridge_protocol.h"
#include "platform/async/shared_future.h"
#include "platform/channels/window_bus.h"

#include <QCoreApplication>

namespace quellory::testing {

inline const QString kMainWindow = QStringLiteral("main");
inline const QString kPopOutWindow = QStringLiteral("pop-out-1");

struct TwoWindows {
    WindowBus bus;
    WindowBusEndpoint main{bus, kMainWindow};
    WindowBusEndpoint popOut{bus, kPopOutWindow};

    MainWindowLink linkToMain() { return MainWindowLink{&popOut, kMainWindow}; }
    // The main window answers `channel` with whatever `answer` gives (or throws).
    void answerWith(const QString &channel, std::function<QCborValue()> answer)
    {
        main.setSyncHandler(channel, [answer](const WindowMessage &) { return answer(); });
    }
};

// The main window's auth state as the bridge sees it; finishes loading when the test says so.
class ScriptedAuthSession final : public AuthBridgeSession {
public:
    BridgeSessionView view;
    Completer<> loaded;

    QCoro::Task<> waitUntilLoaded() override { return loaded.future().task(); }
    BridgeSessionView current() const override { return view; }
};

// Lets queued bus deliveries run.
inline void settleEvents()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

} // namespace quellory::testing
