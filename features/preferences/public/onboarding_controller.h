#pragma once

// Whether the signed-in user has finished onboarding: kept per user on this device
// ("onboarding_completed_<user>") and in the account's document ("sidebar_config".
// "onboarding_completed"); a completed flag on either side wins.

#include "core/model/statistics_account.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace quellory {

inline constexpr auto kOnboardingLocalPrefix = "onboarding_completed_";
inline constexpr auto kOnboardingServerKey = "onboarding_completed";
// A user whose flag is still unknown after this long counts as onboarded.
inline constexpr auto kOnboardingFallbackDelay = std::chrono::seconds(3);

class OnboardingController final : public Notifier<OnboardingState> {
public:
    OnboardingState build(Ref &ref) override;

    // Completed for the current user: the state at once, the local flag, then the service (not
    // awaited; a failure there is only logged). Raises when the local flag cannot be stored.
    QCoro::Task<> complete();

private:
    QCoro::Task<> reconcile(QString userId, std::optional<bool> local, std::uint64_t build);
    void applyFallback(const QString &userId, std::uint64_t build);
    static QCoro::Task<> syncCompletion(Ref ref);

    std::uint64_t m_builds = 0;
    Timer m_fallback;
};

extern const NotifierProvider<OnboardingController> onboardingControllerProvider;

} // namespace quellory
