#pragma once

// The password dialog: changing the password (current, new, confirmation), or, for an account that
// signs in only with Google or Apple, asking for the e-mail link that sets one. The form shown is
// decided anew whenever the signed-in user changes.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace quellory {

class ProviderContainer;

class PasswordDialogForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool setPasswordFlow READ setPasswordFlow NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString setPasswordText READ setPasswordText NOTIFY changed)
    Q_PROPERTY(QString currentPassword MEMBER m_current NOTIFY fieldsChanged)
    Q_PROPERTY(QString newPassword MEMBER m_new NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmation MEMBER m_confirmation NOTIFY fieldsChanged)
    Q_PROPERTY(QString currentError READ currentError NOTIFY changed)
    Q_PROPERTY(QString newError READ newError NOTIFY changed)
    Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool linkSent READ linkSent NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    struct Seams {
        std::function<void(QString)> showToast;
        // Whether Apple sign-in is offered here: it chooses the set-a-password wording.
        std::function<bool()> appleSignInAvailable;
    };

    PasswordDialogForm(ProviderContainer &providers, Seams seams, QObject *parent = nullptr);
    ~PasswordDialogForm() override;

    bool setPasswordFlow() const;
    QString title() const;
    QString setPasswordText() const;
    const QString &currentError() const { return m_currentError; }
    const QString &newError() const { return m_newError; }
    const QString &confirmationError() const { return m_confirmationError; }
    bool submitting() const { return m_submitting; }
    bool linkSent() const { return m_linkSent; }
    const QString &error() const { return m_error; }

    // "Change Password" or Return in the confirmation: checks the three fields, then sends.
    Q_INVOKABLE void submit();
    // "Email me a link".
    Q_INVOKABLE void sendLink();
    Q_INVOKABLE void close();

signals:
    void changed();
    void fieldsChanged();
    // Closes the dialog.
    void finished();

private:
    QCoro::Task<> runChange(QString newPassword, QString currentPassword);
    QCoro::Task<> runSendLink(QString email);
    QString emailOrInbox() const;

    ProviderContainer &m_providers;
    Seams m_seams;
    std::shared_ptr<void> m_watch;
    QString m_current;
    QString m_new;
    QString m_confirmation;
    QString m_currentError;
    QString m_newError;
    QString m_confirmationError;
    QString m_error;
    bool m_submitting = false;
    bool m_linkSent = false;
};

} // namespace quellory
