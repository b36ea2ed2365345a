#pragma once

// The account deletion dialog: what is lost, the identity check (the current password, or for an
// account without one a 6-digit code by e-mail), the word DELETE, then the deletion on the service
// and this device's clean-up: the sign-in history and onboarding flags, the sign-out with "Account
// deleted", and the account's local store.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class ApiError;
class ProviderContainer;

// What the dialog shows for a failed request: the offline sentence for an offline or offline-queued
// failure, else the error's message, or `fallback` when that is empty.
QString deletionFailureText(const ApiError &error, const QString &fallback);

// The identity proof: exactly one of the two is set.
struct DeletionProof {
    std::optional<QString> code;
    std::optional<QString> password;
};

class DeleteAccountForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool usesPassword READ usesPassword NOTIFY changed)
    Q_PROPERTY(QString codeText READ codeText NOTIFY changed)
    Q_PROPERTY(bool showsGoogleNote READ showsGoogleNote NOTIFY changed)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY fieldsChanged)
    Q_PROPERTY(QString code MEMBER m_code NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmationWord MEMBER m_word NOTIFY fieldsChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)
    Q_PROPERTY(bool sendingCode READ sendingCode NOTIFY changed)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    struct Seams {
        // Opens Google's page of the applications that may use the account.
        std::function<void()> openGooglePermissions;
        // The export dialog, over this one.
        std::function<void()> openExport;
        // The window forgets that this device saw a sign-in, so the signed-out window offers registration.
        std::function<void()> forgetSignIns;
        // The account's local store (after the sign-out).
        std::function<QCoro::Task<>(QString userId)> forgetAccountStore;
    };

    DeleteAccountForm(ProviderContainer &providers, Seams seams, QObject *parent = nullptr);
    ~DeleteAccountForm() override;

    bool usesPassword() const;
    QString codeText() const;
    bool showsGoogleNote() const { return m_googleLinked; }
    bool deleting() const { return m_deleting; }
    bool sendingCode() const { return m_sendingCode; }
    bool codeSent() const { return m_codeSent; }
    const QString &error() const { return m_error; }

    // The proof as typed, or none with its message set.
    std::optional<DeletionProof> readProof();

    Q_INVOKABLE void requestCode();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void openGooglePermissions();
    Q_INVOKABLE void openExport();
    Q_INVOKABLE void close();

signals:
    void changed();
    void fieldsChanged();
    void finished();

private:
    QCoro::Task<> loadSignInMethods();
    QCoro::Task<> runRequestCode();
    QCoro::Task<> runDelete(DeletionProof proof);
    void showFailure(const QString &text);

    ProviderContainer &m_providers;
    Seams m_seams;
    std::shared_ptr<void> m_watch;
    QString m_password;
    QString m_code;
    QString m_word;
    QString m_error;
    bool m_deleting = false;
    bool m_sendingCode = false;
    bool m_codeSent = false;
    bool m_googleLinked = false;
};

} // namespace quellory
