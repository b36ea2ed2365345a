#include "app/window_context.h"

#include "platform/channels/window_bus.h"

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

WindowContext::WindowContext(QUrl serviceUrl, QString windowId, WindowBus *bus, QObject *parent)
    : QObject(parent), m_windowId(std::move(windowId)), m_serviceUrl(std::move(serviceUrl))
{
    if (bus)
        m_busEndpoint = std::make_unique<WindowBusEndpoint>(*bus, m_windowId);
    m_providers = std::make_unique<ProviderContainer>(m_scheduler);
    useBasicStyle();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

WindowContext::~WindowContext() = default;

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
