#pragma once

#include "app/boot/main_boot.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>

namespace quellory {

// The plain page shown when the main boot fails.
QUrl fallbackAppUrl();

// Loads the fallback page in `engine`; answers its window, or null when it could not be created.
QObject *showFallbackApp(QQmlEngine &engine);

// Runs the main boot; when it fails, logs "[BOOT] FATAL: " and shows the fallback page in `engine`
// instead of the application. True when the boot completed. Nothing is retried.
QCoro::Task<bool> bootMainWindowOrFallback(MainBootSteps steps, QStringList arguments,
                                           QPointer<QQmlEngine> engine);

} // namespace quellory
