#pragma once

// The dialog of the sign-up e-mail step: address entry (or the address to confirm), then the 6-digit
// code. It shows the last state that had a pending step, so it keeps its content while it closes, and
// asks to be closed once the step ends (confirmed or cancelled).
#include "features/account/login/email_step_port.h"

#include "platform/async/alive_flag.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quellory {

inline constexpr int kEmailStepCodeLength = 6;

// The dialog's title and message for a step state.
struct EmailStepDialogText {
    QString title;
    QString message;
};
EmailStepDialogText emailStepDialogText(const EmailStepState &state);
// What the code field accepts of typed text: digits only, at most six.
QString filterEmailStepCode(const QString &typed);

class EmailStepDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the provider section over the e-mail step")
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString message READ message NOTIFY stepChanged)
    Q_PROPERTY(bool showsEmailField READ showsEmailField NOTIFY stepChanged)
    Q_PROPERTY(bool showsCodeField READ showsCodeField NOTIFY stepChanged)
    Q_PROPERTY(bool showsChangeEmail READ showsChangeEmail NOTIFY stepChanged)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY stepChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stepChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stepChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    explicit EmailStepDialogModel(std::shared_ptr<EmailStepPort> port, QObject *parent = nullptr);
    ~EmailStepDialogModel() override;

    QString title() const;
    QString message() const;
    bool showsEmailField() const;
    bool showsCodeField() const;
    bool showsChangeEmail() const;
    QString primaryLabel() const;
    bool busy() const;
    QString errorText() const;
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString code() const { return m_code; }
    // Keeps the digits of `code`, at most six.
    void setCode(const QString &code);
    static QVariantMap texts();

    // The primary button: "Send code" without a code sent, else "Confirm".
    Q_INVOKABLE void primary();
    Q_INVOKABLE void sendNewCode();
    Q_INVOKABLE void changeEmail();
    Q_INVOKABLE void cancel();
    // Back or Escape: cancels the step unless a request runs.
    Q_INVOKABLE void escape();

    QCoro::Task<> sendFlow();
    QCoro::Task<> sendNewCodeFlow();
    QCoro::Task<> confirmFlow();

signals:
    void stepChanged();
    void emailChanged();
    void codeChanged();
    // The step ended; the view closes itself when it is still the current route.
    void closeRequested();

private:
    void onStateChanged();
    const EmailStepState &shown() const { return m_shown; }

    std::shared_ptr<EmailStepPort> m_port;
    EmailStepState m_shown;
    QString m_email;
    QString m_code;
    bool m_closeRequested = false;
    AliveFlag m_alive;
};

} // namespace quellory
