#pragma once

// Free of the record headers (User is only declared), so that code using the provider container can
// read the state: the container's headers and the record headers cannot share a translation unit.
#include "core/types/enums.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace quellory {

struct User;

// Whether somebody is signed in, who, and which tokens to send. Deliberately without equality:
// every state the notifier sets is a change for those who watch it.
struct AuthState {
    AuthStatus status = AuthStatus::unknown;
    std::shared_ptr<const User> user;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    // The session this state belongs to; 0 outside a session.
    std::int64_t epoch = 0;

    // `unknown`, epoch 0, nothing else.
    static AuthState initial() { return {}; }
    // `unauthenticated`, epoch 0, nothing else.
    static AuthState signedOut()
    {
        return {AuthStatus::unauthenticated, nullptr, std::nullopt, std::nullopt, 0};
    }
    static AuthState signedIn(std::shared_ptr<const User> user, QString accessToken, QString refreshToken,
                              std::int64_t epoch)
    {
        return {AuthStatus::authenticated, std::move(user), std::move(accessToken), std::move(refreshToken),
                epoch};
    }

    // The one test every consumer uses: the status alone is not enough.
    bool isSignedIn() const { return status == AuthStatus::authenticated && user && accessToken; }

    // Replaces what is given; status and epoch always stay, and an absent argument keeps the old value.
    AuthState copyWith(std::shared_ptr<const User> newUser = nullptr,
                       std::optional<QString> newAccessToken = {},
                       std::optional<QString> newRefreshToken = {}) const
    {
        AuthState next = *this;
        if (newUser)
            next.user = std::move(newUser);
        if (newAccessToken)
            next.accessToken = std::move(newAccessToken);
        if (newRefreshToken)
            next.refreshToken = std::move(newRefreshToken);
        return next;
    }
};

} // namespace quellory
