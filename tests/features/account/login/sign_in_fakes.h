#pragma once

// Requests of the sign-in forms in virtual time: each answers after `delay`, failing with `failure`
// when one is set, and records what it was sent.
#include "features/account/login/auth_controller.h"
#include "features/account/login/sign_in_seams.h"

#include "core/api/api_error.h"
#include "platform/async/scheduler.h"

#include <QStringList>

#include <chrono>
#include <exception>
#include <memory>

namespace quellory::testing {

struct ScriptedRequests {
    VirtualScheduler scheduler;
    Duration delay = std::chrono::seconds(1);
    std::exception_ptr signInFailure;
    std::exception_ptr registerFailure;
    std::exception_ptr resetFailure;
    QStringList sent;

    static QCoro::Task<> answer(ScriptedRequests *self, QString line, std::exception_ptr failure)
    {
        self->sent.append(line);
        co_await self->scheduler.sleep(self->delay);
        if (failure)
            std::rethrow_exception(failure);
    }

    AuthController::Requests requests()
    {
        AuthController::Requests r;
        r.signIn = [this](QString email, QString password) {
            return answer(this, QStringLiteral("login ") + email + u'|' + password, signInFailure);
        };
        r.registerUser = [this](QString name, QString email, QString password) {
            return answer(this, QStringLiteral("register ") + name + u'|' + email + u'|' + password, registerFailure);
        };
        return r;
    }
};

// What the screens asked of the window, one line per call.
struct RecordedSeams {
    QStringList calls;
    bool emailVerified = true;
    std::shared_ptr<AuthFormEmail> carried = std::make_shared<AuthFormEmail>();

    SignInScreenSeams seams(ScriptedRequests &requests)
    {
        SignInScreenSeams s;
        s.navigate = [this](QString to) { calls.append(QStringLiteral("navigate ") + to); };
        s.finishAutofill = [this] { calls.append(QStringLiteral("autofill done")); };
        s.sendPasswordReset = [&requests](QString email) {
            return ScriptedRequests::answer(&requests, QStringLiteral("reset ") + email, requests.resetFailure);
        };
        s.showPasswordResetSent = [this](QString email) { calls.append(QStringLiteral("reset sent ") + email); };
        s.showErrorToastFor = [this](std::exception_ptr) { calls.append(QStringLiteral("error toast")); };
        s.showToast = [this](QString message) { calls.append(QStringLiteral("toast ") + message); };
        s.signedInEmailVerified = [this] { return emailVerified; };
        s.carriedEmail = carried;
        return s;
    }
};

inline std::exception_ptr apiFailure(int status, const QString &message)
{
    ApiError error(message);
    error.statusCode = status;
    return std::make_exception_ptr(error);
}

} // namespace quellory::testing
