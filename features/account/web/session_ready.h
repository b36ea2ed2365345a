#pragma once

// runWhenSessionReady: an application link's action ("notes/new", "tasks/<id>") waits for the
// stored session and the router, and runs only in a signed-in window past the start routes.
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace quellory {

struct SessionReadySeams {
    // Until the auth state has finished loading the stored session.
    std::function<QCoro::Task<>()> waitForStoredSession;
    // Until the router exists.
    std::function<QCoro::Task<>()> waitForRouter;
    std::function<bool()> isRootMounted;
    std::function<bool()> isSignedIn;
    // The router's current location ("/today", "/onboarding", ...).
    std::function<QString()> currentLocation;
};

QCoro::Task<> runWhenSessionReady(SessionReadySeams seams, std::function<QCoro::Task<>()> action);
// The dispatcher's runWhenSessionReady target over these seams.
std::function<QCoro::Task<>(std::function<QCoro::Task<>()>)> sessionReadyRunner(SessionReadySeams seams);

} // namespace quellory
