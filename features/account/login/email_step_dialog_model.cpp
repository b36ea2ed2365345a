/*
 * Drives the e-mail step dialog from m_shown, a copy of the port's state that the getters read.
 * The buttons pass their requests to the port, and results come back through stateChanged rather
 * than through the return values. While a step is pending each change replaces the copy; once it
 * ends the copy stays frozen and closeRequested goes out. Whether sentTo is set decides between
 * the address stage and the code stage.
 */
#include "features/account/login/email_step_dialog_model.h"

#include "platform/async/detach.h"

namespace quellory {

EmailStepDialogText emailStepDialogText(const EmailStepState &state)
{
    // Tested before pending, so once a code is out its text wins for both a typed and a confirmed
    // address.
    if (state.sentTo)
        return {QStringLiteral("Check your email"),
                QStringLiteral("Enter the 6-digit code we sent to ") + *state.sentTo + QStringLiteral(".")};
    if (!state.pending)
        return {QStringLiteral("Add your email"), QString()};
    if (!state.pending->confirmEmail)
        return {QStringLiteral("Add your email"),
                QStringLiteral("Apple didn't share your email with us. Any address works, including one from Hide "
                               "My Email. We'll send a code to confirm it.")};
    return {QStringLiteral("Confirm your email"),
            QStringLiteral("A Quellory account already uses ") + *state.pending->confirmEmail +
                QStringLiteral(". We'll send a code there to confirm it's yours, then sign you in with ") +
                oauthProviderLabel(state.pending->provider) + QStringLiteral(".")};
}

QString filterEmailStepCode(const QString &typed)
{
    QString digits;
    for (const QChar c : typed) {
        // Only ASCII digits pass, and those beyond the sixth are dropped: "12a 34567" becomes
        // "123456".
        if (c >= u'0' && c <= u'9' && digits.size() < kEmailStepCodeLength)
            digits.append(c);
    }
    return digits;
}

// Reading the state here shows a step that is already pending without waiting for a signal. m_port
// is declared before m_shown and is therefore set when its state is read; the port must not be
// null.
EmailStepDialogModel::EmailStepDialogModel(std::shared_ptr<EmailStepPort> port, QObject *parent)
    : QObject(parent), m_port(std::move(port)), m_shown(m_port->state())
{
    connect(m_port.get(), &EmailStepPort::stateChanged, this, &EmailStepDialogModel::onStateChanged);
}

EmailStepDialogModel::~EmailStepDialogModel() = default;

void EmailStepDialogModel::onStateChanged()
{
    EmailStepState state = m_port->state();
    if (state.pending) {
        m_shown = std::move(state);
        emit stepChanged();
        return;
    }
    // Keeps the last pending state on show while the dialog closes.
    if (m_shown.pending && !m_closeRequested) {
        // Set once and never cleared, so further changes without a pending step don't ask for
        // closing again.
        m_closeRequested = true;
        emit closeRequested();
    }
}

QString EmailStepDialogModel::title() const
{
    return emailStepDialogText(shown()).title;
}

QString EmailStepDialogModel::message() const
{
    return emailStepDialogText(shown()).message;
}

bool EmailStepDialogModel::showsEmailField() const
{
    // A step that confirms a known address has nothing to type, so the field is left out there.
    return !shown().sentTo && !(shown().pending && shown().pending->confirmEmail);
}

bool EmailStepDialogModel::showsCodeField() const
{
    return shown().sentTo.has_value();
}

bool EmailStepDialogModel::showsChangeEmail() const
{
    // Offered only after a code went to an address that wasn't fixed by confirmEmail.
    return shown().sentTo && !(shown().pending && shown().pending->confirmEmail);
}

QString EmailStepDialogModel::primaryLabel() const
{
    return shown().sentTo ? QStringLiteral("Confirm") : QStringLiteral("Send code");
}

bool EmailStepDialogModel::busy() const
{
    return shown().busy;
}

QString EmailStepDialogModel::errorText() const
{
    return shown().error.value_or(QString());
}

void EmailStepDialogModel::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    emit emailChanged();
}

void EmailStepDialogModel::setCode(const QString &code)
{
    const QString filtered = filterEmailStepCode(code);
    // With "12" kept, typing "12x" filters to "12" again: nothing is stored, but the field still
    // has to lose its "x".
    if (filtered == m_code) {
        // The field may hold rejected characters: tell it the kept text again.
        if (filtered != code)
            emit codeChanged();
        return;
    }
    m_code = filtered;
    emit codeChanged();
}

QVariantMap EmailStepDialogModel::texts()
{
    return {
        {QStringLiteral("emailLabel"), QStringLiteral("Email")},
        {QStringLiteral("codeLabel"), QStringLiteral("Code")},
        {QStringLiteral("sendNewCode"), QStringLiteral("Send a new code")},
        {QStringLiteral("cancel"), QStringLiteral("Cancel")},
        {QStringLiteral("changeEmail"), QStringLiteral("Change email")},
    };
}

void EmailStepDialogModel::primary()
{
    if (showsCodeField())
        detach(confirmFlow(), QStringLiteral("EmailStepDialog"));
    else
        detach(sendFlow(), QStringLiteral("EmailStepDialog"));
}

void EmailStepDialogModel::sendNewCode()
{
    detach(sendNewCodeFlow(), QStringLiteral("EmailStepDialog"));
}

void EmailStepDialogModel::changeEmail()
{
    // Ignored while a request runs, so the step can't change under it; cancel() keeps the same
    // rule.
    if (!busy())
        m_port->changeEmail();
}

void EmailStepDialogModel::cancel()
{
    if (!busy())
        m_port->cancel();
}

void EmailStepDialogModel::escape()
{
    cancel();
}

QCoro::Task<> EmailStepDialogModel::sendFlow()
{
    if (busy())
        co_return;
    // Empties the code field before a code is requested, so digits from an earlier one don't
    // remain.
    setCode(QString());
    const QString address = m_email.trimmed();
    // This copy keeps the port alive until the call ends, even if the dialog's model is destroyed
    // meanwhile; no member is used after the await.
    const std::shared_ptr<EmailStepPort> port = m_port;
    co_await port->sendCode(address);
}

QCoro::Task<> EmailStepDialogModel::sendNewCodeFlow()
{
    // sentTo must be set, as it is dereferenced below to send to the same address again.
    if (busy() || !shown().sentTo)
        co_return;
    setCode(QString());
    const QString address = *shown().sentTo;
    const std::shared_ptr<EmailStepPort> port = m_port;
    co_await port->sendCode(address);
}

QCoro::Task<> EmailStepDialogModel::confirmFlow()
{
    const QString code = m_code.trimmed();
    // setCode() already caps the length at six, so this turns away codes that are still too short:
    // "12345" sends nothing.
    if (busy() || code.size() != kEmailStepCodeLength)
        co_return;
    const std::shared_ptr<EmailStepPort> port = m_port;
    co_await port->confirmCode(code);
}

} // namespace quellory
