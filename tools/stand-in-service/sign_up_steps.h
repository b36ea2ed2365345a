#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace quellory {

// The pending sign-up steps of provider sign-ins that need an e-mail address. The provider part
// (which would issue the pending token) is not simulated: tests issue pending tokens directly.
class SignUpSteps {
public:
    static constexpr int maximumSends = 5;
    static constexpr int maximumAttempts = 5;

    // A new pending token for `provider` ("apple" or "google"); `confirmEmail` empty when the provider
    // shared no address.
    QString issuePendingToken(const QString &provider, const QString &confirmEmail = {});
    // The code last sent for this pending token, if any.
    std::optional<QString> lastCode(const QString &pendingToken) const;

    // Records a new 6-digit code for the step and logs "[StandIn] sign-up code for <email>: <code>".
    // Failures throw ServiceError with a "reason".
    QString sendCode(const QString &provider, const QString &pendingToken, const QString &email);
    // The address the code went to, once the code matches; the step is then spent.
    QString confirmCode(const QString &provider, const QString &pendingToken, const QString &code);

private:
    struct Step {
        QString provider;
        QString confirmEmail;
        QString email;
        QString code;
        int sends = 0;
        int attempts = 0;
    };
    Step &requireStep(const QString &provider, const QString &pendingToken);

    QHash<QString, Step> m_steps;
};

} // namespace quellory
