#include "app/window_context.h"

#include "app/boot/fallback_app.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/auth/session_scope.h"
#include "core/sync/wiring/sync_overrides.h"
#include "core/types/named_port.h"
#include "platform/channels/window_bus.h"

#include <optional>
#include <stdexcept>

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
    // The page first, then what it watched, then the container, while the services still live.
    m_engine.reset();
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
    m_scopeHost = std::make_unique<SessionScopeHost>(m_scheduler, [this] { m_providers->reset(); });
    MainBootSteps steps = m_boot->steps(*m_scopeHost, [this](std::vector<Override> overrides) {
        installRootContainer(std::move(overrides));
        if (!loadRootPage())
            throw std::runtime_error("the root page could not be loaded");
    });
    return bootMainWindowOrFallback(std::move(steps), std::move(arguments), m_engine.get());
}

void WindowContext::installRootContainer(std::vector<Override> overrides)
{
    m_rootWatches.reset();
    m_providers = std::make_unique<ProviderContainer>(m_scheduler, std::move(overrides));
    m_boot->adoptContainer(*m_providers);
    m_rootWatches = std::make_unique<RootWatches>();
    m_rootWatches->auth.emplace(m_providers->watch(authStateProvider));
    m_rootWatches->sync.emplace(m_providers->watch(syncSessionProvider));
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
