/*
 * Decides in a fixed order: an unknown status holds the user at /, a signed-out user is sent to a
 * sign-in page, and a signed-in user passes the onboarding gate before the feature guards are
 * asked. The first location produced wins, and none means stay.
 */
#include "app/router/route_redirect.h"

namespace quellory {

namespace {

const QString root = QStringLiteral("/");
const QString login = QStringLiteral("/login");
const QString registration = QStringLiteral("/register");
const QString onboardingPath = QStringLiteral("/onboarding");
const QString today = QStringLiteral("/tasks/today");

struct Progress {
    bool known = false;
    bool done = false;
};

std::optional<QString> signedOutGate(const RedirectInputs &inputs, QStringView location)
{
    if (location == login || location == registration)
        return std::nullopt;
    // An unset callback counts as a device without an earlier sign-in, which leads to /register.
    const bool hasSignedInBefore = inputs.deviceHasSignedIn && inputs.deviceHasSignedIn();
    return hasSignedInBefore ? login : registration;
}

std::optional<QString> signedInGate(Progress progress, QStringView location)
{
    if (location == root) {
        if (!progress.known)
            return std::nullopt;
        return progress.done ? today : onboardingPath;
    }
    if (location == login || location == registration) {
        // Until the onboarding state is known the user waits at /, where the branch above answers
        // none.
        if (!progress.known)
            return root;
        return progress.done ? today : onboardingPath;
    }
    if (progress.known && !progress.done && location != onboardingPath)
        return onboardingPath;
    if (progress.done && location == onboardingPath)
        return today;
    if (location == u"/home" || location == u"/tasks")
        return today;
    return std::nullopt;
}

} // namespace

QString signedInHomeLocation()
{
    return today;
}

std::optional<QString> routeRedirect(const RedirectInputs &inputs, QStringView location)
{
    if (inputs.status == AuthStatus::unknown)
        return location == root ? std::nullopt : std::optional<QString>(root);

    if (inputs.status != AuthStatus::authenticated)
        return signedOutGate(inputs, location);

    Progress progress;
    // Onboarding state read for u1 is not known progress for u2, so done stays false and the gate
    // does not send u2 to /onboarding.
    progress.known = inputs.userId && inputs.onboarding.forUserId == inputs.userId;
    progress.done = progress.known && inputs.onboarding.completed;
    if (auto decision = signedInGate(progress, location))
        return decision;
    return checkRouteGuards(inputs.guards, location);
}

} // namespace quellory
