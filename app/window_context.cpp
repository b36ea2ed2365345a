#include "app/window_context.h"

#include "app/boot/fallback_app.h"
#include "app/root/root_app.h"
#include "core/services/usage/analytics_logger.h"
#include "core/session/refresh/refresh_providers.h"
#include "core/session/wiring/auth_state_bridge.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"
#include "ui/toast/toast_controller.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/session_scope.h"
#include "core/sync/wiring/sync_overrides.h"
#include "core/types/named_port.h"
#include "platform/channels/window_bus.h"

#include <optional>
#include <stdexcept>

#include <QGuiApplication>
#include <QPointer>
#include <QLoggingCategory>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUuid>

Q_LOGGING_CATEGORY(lcWindowContext, "quellory.window")

namespace quellory {

namespace {

const QUrl rootPageUrl(QStringLiteral("qrc:/qt/qml/Quellory/App/Main.qml"));

// Qt Quick Controls pick their style once, before the first control loads; our theme restyles Basic.
void useBasicStyle()
{
    static const bool once = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    Q_UNUSED(once);
}

RootLifecycleState lifecycleOf(Qt::ApplicationState state, bool windowShown)
{
    if (!windowShown)
        return RootLifecycleState::hidden;
    switch (state) {
    case Qt::ApplicationActive:
        return RootLifecycleState::resumed;
    case Qt::ApplicationInactive:
        return RootLifecycleState::inactive;
    case Qt::ApplicationHidden:
        return RootLifecycleState::hidden;
    case Qt::ApplicationSuspended:
        return RootLifecycleState::paused;
    }
    return RootLifecycleState::resumed;
}

} // namespace

// The signed-in session and the sync service that follows it run while they are watched.
struct WindowContext::RootWatches {
    std::optional<ProviderSubscription<AuthState>> auth;
    std::optional<ProviderSubscription<QString>> sync;
};

WindowContext::WindowContext(QUrl serviceUrl, QString windowId, WindowBus *bus, QObject *parent)
    : QObject(parent), m_windowId(std::move(windowId)), m_serviceUrl(std::move(serviceUrl)), m_bus(bus)
{
    if (bus)
        m_busEndpoint = std::make_unique<WindowBusEndpoint>(*bus, m_windowId);
    m_providers = std::make_unique<ProviderContainer>(m_scheduler);
    useBasicStyle();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

WindowContext::~WindowContext()
{
    // The page first, then the root view and what it watched, then the container, while the
    // services still live. The page's window stops reporting to a context being torn down.
    if (QQuickWindow *root = window())
        disconnect(root, nullptr, this, nullptr);
    m_engine.reset();
    m_rootApp.reset();
    m_rootWatches.reset();
    m_providers.reset();
}

QCoro::Task<bool> WindowContext::bootMainWindow(QStringList arguments, MainWindowBoot::Window window)
{
    window.serviceUrl = m_serviceUrl;
    window.scheduler = &m_scheduler;
    window.endpoint = m_busEndpoint.get();
    if (m_bus)
        window.secondaryWindows = secondaryWindowsOf(*m_bus, m_windowId);
    if (!window.wakePorts)
        window.wakePorts = &NamedPortRegistry::instance();
    m_boot = std::make_unique<MainWindowBoot>(std::move(window));
    m_scopeHost = std::make_unique<SessionScopeHost>(m_scheduler, [this] { restartRootScope(); });
    MainBootSteps steps = m_boot->steps(*m_scopeHost, [this](std::vector<Override> overrides) {
        installRootContainer(std::move(overrides));
        if (!loadRootPage())
            throw std::runtime_error("the root page could not be loaded");
    });
    return bootMainWindowOrFallback(std::move(steps), std::move(arguments), m_engine.get());
}

void WindowContext::installRootContainer(std::vector<Override> overrides)
{
    // A restart: the old root view lets go of everything before its container goes.
    m_rootApp.reset();
    m_rootWatches.reset();
    m_providers = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
    m_boot->adoptContainer(*m_providers);
    m_rootWatches = std::make_unique<RootWatches>();
    m_rootWatches->auth.emplace(m_providers->watch(authStateProvider));
    m_rootWatches->sync.emplace(m_providers->watch(syncSessionProvider));
    startRootApp();
}

// A sign-out's restart: the old root view goes first, then every provider of the session; the
// fresh container gets its watches and a new root view.
void WindowContext::restartRootScope()
{
    m_rootApp.reset();
    m_rootWatches.reset();
    m_providers->reset();
    m_boot->adoptContainer(*m_providers);
    m_rootWatches = std::make_unique<RootWatches>();
    m_rootWatches->auth.emplace(m_providers->watch(authStateProvider));
    m_rootWatches->sync.emplace(m_providers->watch(syncSessionProvider));
    startRootApp();
}

void WindowContext::startRootApp()
{
    RootAppServices services;
    services.scheduler = &m_scheduler;
    services.providers = m_providers.get();
    services.scope = m_scopeHost.get();
    if (m_busEndpoint) {
        services.channelHost = std::make_shared<WindowBusChannelHost>(*m_busEndpoint);
        // Answers come from whichever auth state the window's container holds at each call.
        services.sessionBridgeHandler = [self = QPointer<WindowContext>(this)](QString method, QCborValue) {
            auto providers = [self]() -> ProviderContainer * {
                return self && self->m_providers && !self->m_providers->isDisposed() ? self->m_providers.get()
                                                                                    : nullptr;
            };
            ProviderContainer *now = providers();
            if (!now)
                return answerAuthBridge(nullptr, std::move(method));
            CurrentAuthCore currentCore = [providers]() -> std::shared_ptr<AuthStateCore> {
                ProviderContainer *container = providers();
                return container ? container->notifier(authStateProvider).coreHandle() : nullptr;
            };
            return answerAuthBridge(makeAuthBridgeHandler(makeAuthStateBridgeSession(std::move(currentCore)),
                                                          now->read(tokenRefreshCoordinatorProvider)),
                                    std::move(method));
        };
    }
    ProviderContainer *providers = m_providers.get();
    services.seams.flushUsageEvents = [providers] {
        if (const auto logger = providers->read(analyticsLoggerProvider))
            logger->flush();
    };
    services.seams.startUsageSession = [providers] {
        if (const auto logger = providers->read(analyticsLoggerProvider))
            logger->startSession();
    };
    services.seams.showInfoToast = [providers](const QString &notice) {
        showToast(providers->notifier(toastControllerProvider), notice, ToastTone::info);
    };
    m_rootApp = std::make_unique<RootApp>(std::move(services));
    m_rootApp->start();
    followApplicationState();
}

// The platform's application state and the window's visibility make the root view's lifecycle.
void WindowContext::followApplicationState()
{
    static constexpr const char *connectedProperty = "quelloryLifecycleFollowed";
    if (property(connectedProperty).toBool())
        return;
    setProperty(connectedProperty, true);
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this, [this] { reportLifecycle(); });
}

void WindowContext::reportLifecycle()
{
    if (!m_rootApp || !m_engine)
        return;
    QQuickWindow *root = window();
    const bool shown = !root || (root->isVisible() && root->visibility() != QWindow::Minimized);
    m_rootApp->didChangeAppLifecycleState(lifecycleOf(QGuiApplication::applicationState(), shown));
}

QString WindowContext::newWindowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool WindowContext::loadRootPage()
{
    QList<QQmlError> errors;
    const auto connection = connect(m_engine.get(), &QQmlApplicationEngine::warnings, this,
                                    [&errors](const QList<QQmlError> &warnings) { errors += warnings; });
    m_engine->setInitialProperties({{QStringLiteral("windowContext"), QVariant::fromValue(this)}});
    m_engine->load(rootPageUrl);
    disconnect(connection);
    if (QQuickWindow *root = window()) {
        connect(root, &QWindow::visibilityChanged, this, [this] { reportLifecycle(); });
        // The root view's first-frame steps run once the page has been drawn.
        auto firstFrame = std::make_shared<QMetaObject::Connection>();
        *firstFrame = connect(root, &QQuickWindow::frameSwapped, this, [this, firstFrame] {
            disconnect(*firstFrame);
            if (m_rootApp)
                m_rootApp->runFirstFrameSteps();
        });
    }
    for (const QQmlError &error : errors)
        qCWarning(lcWindowContext).noquote() << "root page:" << error.toString();
    return window() != nullptr;
}

QQuickWindow *WindowContext::window() const
{
    const auto roots = m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

} // namespace quellory
