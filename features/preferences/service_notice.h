#pragma once

// The one short notice the service may publish to everybody (maintenance, an incident). It is shown
// until its end time passes or the user dismisses it; the last one received is kept on this device,
// so it shows at the next start before the service answers and while it cannot be reached.

#include "core/model/organisation.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

class HttpClient;

inline constexpr auto kServiceNoticePath = "/api/v1/app/notice";
inline constexpr auto kServiceNoticeCacheKey = "service_notice_cache";
inline constexpr auto kServiceNoticeDismissedKey = "service_notice_dismissed_id";

class ServiceNoticeRepository {
public:
    explicit ServiceNoticeRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    // The current notice, or none; a failure is raised as an ApiError.
    QCoro::Task<std::optional<ServiceNotice>> getNotice();

private:
    std::shared_ptr<HttpClient> m_client;
};

extern const Provider<std::shared_ptr<ServiceNoticeRepository>> serviceNoticeRepositoryProvider;

// The visible notice, or none.
class ServiceNoticeController final : public Notifier<std::optional<ServiceNotice>> {
public:
    std::optional<ServiceNotice> build(Ref &ref) override;

    // Hides the visible notice for good on this device.
    QCoro::Task<> dismiss();
    // Asks the service again unless a request is already running (then joins it).
    SharedFuture<> refreshOnce();

private:
    static QCoro::Task<> refresh(ServiceNoticeController *self, ProviderAliveToken alive);
    // Also starts the timer that hides the notice at its end time.
    std::optional<ServiceNotice> visibleNotice();

    std::optional<ServiceNotice> m_cached;
    std::optional<QString> m_dismissed;
    Timer m_endTimer;
    std::optional<SharedFuture<>> m_inFlight;
};

extern const NotifierProvider<ServiceNoticeController> serviceNoticeControllerProvider;

} // namespace quellory
