#pragma once

// The desktop widgets' reloads, asked of the shell over "app.getquellory/widgets": at most one per
// widget kind every 2 s, 2 s after the last change of that kind; at sign-out every kind at once.

#include "core/session/auth/auth_seams.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <optional>

namespace quellory {

class MethodChannelRegistry;

inline const QString widgetsChannelName = QStringLiteral("app.getquellory/widgets");
inline constexpr Duration kWidgetReloadDelay = std::chrono::seconds(2);

class HomeWidgets final : public DesktopWidgets {
public:
    HomeWidgets(MethodChannelRegistry &registry, Scheduler &scheduler);
    ~HomeWidgets() override;

    // Schedules a reload of `kind` 2 s from now, replacing one still pending for it.
    void reload(const QString &kind) override;
    // Drops the pending reloads and asks for every kind now.
    void reloadAllNow() override;

    // "reloadWidgets" with {"kind": kind}, or with no arguments for every kind. An error reply or a
    // shell without the channel is ignored; any other failure propagates.
    static QCoro::Task<> requestWidgetReload(MethodChannelRegistry *registry, std::optional<QString> kind);

private:
    void send(std::optional<QString> kind);

    MethodChannelRegistry *m_registry;
    Scheduler &m_scheduler;
    std::map<QString, Timer> m_pending;
};

} // namespace quellory
