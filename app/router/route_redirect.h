#pragma once

#include "core/model/statistics_account.h"
#include "core/types/enums.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

// One row of the feature-guard table. It applies to its path and, unless exact-only, to every
// location below it (its path followed by "/"). `allowed` is called only when the row applies.
struct RouteGuard {
    QString path;
    bool exactOnly = false;
    std::function<bool()> allowed;
    QString redirectTo;

    QString prefix() const { return path + u'/'; }
    bool appliesTo(QStringView location) const;
};

// The redirect target of the first applying row whose predicate refuses; none when none refuses.
std::optional<QString> checkRouteGuards(const std::vector<RouteGuard> &guards, QStringView location);

// "/habits" and below while habits are off; the assistant's two settings pages while it is off.
std::vector<RouteGuard> featureGuards(std::function<bool()> habitsAvailable,
                                      std::function<bool()> assistantAvailable);

// What the redirect reads, at the moment it runs.
struct RedirectInputs {
    AuthStatus status = AuthStatus::unknown;
    std::optional<QString> userId; // the signed-in user's
    OnboardingState onboarding;
    std::function<bool()> deviceHasSignedIn; // read only while signed out
    std::vector<RouteGuard> guards;
};

// The sign-in, onboarding and feature-guard redirect for the matched location (path without
// query): a location to go to, or none to stay.
std::optional<QString> routeRedirect(const RedirectInputs &inputs, QStringView location);

} // namespace quellory
