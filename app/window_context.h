#pragma once

#include "app/boot/main_window_boot.h"
#include "platform/async/scheduler.h"
#include "platform/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlApplicationEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQuickWindow;

namespace quellory {

class RootApp;
class SessionScopeHost;
class WindowBus;
class WindowBusEndpoint;

// Everything one window owns: its QML engine, its provider container, its scheduler, the service it talks to,
// its end of the window bus. Windows share nothing mutable, so each window has its own context.
class WindowContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("each window's context is created by the shell")
    Q_PROPERTY(QString windowId READ windowId CONSTANT)
    Q_PROPERTY(QString serviceUrl READ serviceUrlText CONSTANT)

public:
    // `bus` may be null (a window that talks to no other window, as in tests); otherwise the window
    // gets an endpoint on it under its id. Throws std::invalid_argument when that id is taken.
    WindowContext(QUrl serviceUrl, QString windowId, WindowBus *bus = nullptr, QObject *parent = nullptr);
    ~WindowContext() override;

    static QString newWindowId();

    const QString &windowId() const { return m_windowId; }
    const QUrl &serviceUrl() const { return m_serviceUrl; }
    QString serviceUrlText() const { return m_serviceUrl.toString(); }

    Scheduler &scheduler() { return m_scheduler; }
    ProviderContainer &providers() { return *m_providers; }
    WindowBusEndpoint *busEndpoint() const { return m_busEndpoint.get(); }
    QQmlApplicationEngine &engine() { return *m_engine; }

    // Loads the root page (Quellory.App/Main.qml) with this context. Returns false, after logging
    // the QML errors, when no window came out of it.
    bool loadRootPage();
    QQuickWindow *window() const;

    // The main window's start: brings its services up, gives the container the session, sync and
    // tasks overrides, then loads the root page. When the boot fails the fallback page is shown
    // instead and the answer is false. `window` fills in what the context does not decide itself
    // (preference file, store root, key store, network; the defaults are the user's own).
    QCoro::Task<bool> bootMainWindow(QStringList arguments, MainWindowBoot::Window window = {});

private:
    struct RootWatches;
    void installRootContainer(std::vector<Override> overrides);
    void restartRootScope();
    void startRootApp();
    void followApplicationState();
    void reportLifecycle();

    QString m_windowId;
    QUrl m_serviceUrl;
    WindowBus *m_bus = nullptr;
    SystemScheduler m_scheduler;
    std::unique_ptr<WindowBusEndpoint> m_busEndpoint;
    // The services that outlive every session scope, then the scope's host: both outlive the container.
    std::unique_ptr<MainWindowBoot> m_boot;
    std::unique_ptr<SessionScopeHost> m_scopeHost;
    // Declared before the engine so that the QML (and the view models it holds) is torn down
    // first, while the providers they read still exist.
    std::unique_ptr<ProviderContainer> m_providers;
    std::unique_ptr<RootWatches> m_rootWatches; // what the root view keeps running
    std::unique_ptr<RootApp> m_rootApp;         // one per root container
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

} // namespace quellory
