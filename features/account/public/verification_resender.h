#pragma once

// The "Resend" of the verify-your-e-mail cards (the profile's and the settings home's): one request
// at a time, then a toast that it went or why it did not.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>

namespace quellory {

class ProviderContainer;

class VerificationResender : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    struct Seams {
        std::function<void(QString)> showToast;
        std::function<void(std::exception_ptr)> showErrorToastFor;
    };

    VerificationResender(ProviderContainer &providers, Seams seams, QObject *parent = nullptr);

    bool sending() const { return m_sending; }
    // POST "/users/me/resend-verification"; nothing while one runs.
    Q_INVOKABLE void resend();

signals:
    void sendingChanged();

private:
    QCoro::Task<> run();

    ProviderContainer &m_providers;
    Seams m_seams;
    bool m_sending = false;
};

} // namespace quellory
