/*
 * Runs the main boot and, when it throws, logs the failure and loads a plain QML page instead.
 */
#include "app/boot/fallback_app.h"

#include "app/boot/main_boot.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace quellory {

QUrl fallbackAppUrl()
{
    return QUrl(QStringLiteral("qrc:/quellory/boot/FallbackApp.qml"));
}

QObject *showFallbackApp(QQmlEngine &engine)
{
    QQmlComponent component(&engine, fallbackAppUrl());
    QObject *window = component.create();
    if (!window)
        return nullptr;
    // create() leaves ownership with the caller; as a child of the engine, the window is deleted
    // along with it.
    window->setParent(&engine);
    return window;
}

QCoro::Task<bool> bootMainWindowOrFallback(MainBootSteps steps, QStringList arguments,
                                           QPointer<QQmlEngine> engine)
{
    std::exception_ptr failure;
    try {
        co_await bootMainWindow(std::move(steps), std::move(arguments));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    logFatalBoot(failure);
    // The engine may be gone after the await; then the failure is only logged.
    if (engine)
        showFallbackApp(*engine);
    co_return false;
}

} // namespace quellory
