#pragma once

#include "core/model/statistics_account.h"
#include "core/types/enums.h"
#include "platform/router/route_guard.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

// What the redirect reads, at the moment it runs.
struct RedirectInputs {
    AuthStatus status = AuthStatus::unknown;
    std::optional<QString> userId; // the signed-in user's
    OnboardingState onboarding;
    std::function<bool()> deviceHasSignedIn; // read only while signed out
    std::vector<RouteGuard> guards;
};

// Where a signed-in user whose onboarding is done lands: the window's first screen after a sign-in or
// a restored session.
QString signedInHomeLocation();

// The sign-in, onboarding and feature-guard redirect for the matched location (path without
// query): a location to go to, or none to stay.
std::optional<QString> routeRedirect(const RedirectInputs &inputs, QStringView location);

} // namespace quellory
