#pragma once

// The change-of-e-mail dialog: the new address and the current password; the service mails a link
// to the new address and the old one stays until it is opened. Entering the current address while
// a change waits cancels it. An account without a password is told to set one first.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

class ProviderContainer;

class ChangeEmailForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool needsPassword READ needsPassword NOTIFY changed)
    Q_PROPERTY(QString pendingText READ pendingText NOTIFY changed)
    Q_PROPERTY(QString newEmail MEMBER m_email NOTIFY fieldsChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY fieldsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    ChangeEmailForm(ProviderContainer &providers, std::function<void(QString)> showToast, QObject *parent = nullptr);
    ~ChangeEmailForm() override;

    // The account signs in only with Google or Apple: "Set a password first".
    bool needsPassword() const;
    QString pendingText() const;
    const QString &emailError() const { return m_emailError; }
    const QString &passwordError() const { return m_passwordError; }
    bool submitting() const { return m_submitting; }
    const QString &error() const { return m_error; }

    Q_INVOKABLE void submit();
    Q_INVOKABLE void close();

signals:
    void changed();
    void fieldsChanged();
    void finished();

private:
    QCoro::Task<> runChange(QString email, QString password);

    ProviderContainer &m_providers;
    std::function<void(QString)> m_showToast;
    std::shared_ptr<void> m_watch;
    QString m_email;
    QString m_password;
    QString m_emailError;
    QString m_passwordError;
    QString m_error;
    bool m_submitting = false;
};

// The request, then one refresh of the current user: false when the service took it as a
// cancellation (the refreshed user has no pending address), true otherwise, also when the refresh
// failed. Failures of the request pass through.
QCoro::Task<bool> changeEmail(ProviderContainer &providers, QString newEmail, QString password);

} // namespace quellory
