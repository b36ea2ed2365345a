/*
 * Turns the state of the Apple and Google controllers into what the sign-in buttons show, and
 * passes presses back to them. Controller state isn't copied: the getters read it on demand, and a
 * controller's stateChanged is forwarded as changed() so that bindings ask again. A pending e-mail
 * step takes a separate path, from the port's signal through a deferred considerEmailStep() to a
 * dialog model this object owns. Opening it needs the shared slot, which is given back on close or
 * destruction so that another section can claim it.
 */
#include "features/account/login/provider_section_model.h"

#include "platform/async/detach.h"

#include <QTimer>

namespace quellory {

// Refuses even the token that already holds the slot, so a caller has to know by itself whether it
// is the holder.
bool EmailStepDialogSlot::claim(const void *token)
{
    if (m_token)
        return false;
    m_token = token;
    return true;
}

// A release with another token is ignored, so a section that goes away late can't empty a slot its
// successor has taken.
void EmailStepDialogSlot::release(const void *token)
{
    if (m_token == token)
        m_token = nullptr;
}

ProviderSectionModel::ProviderSectionModel(AuthForm form, ProviderSectionSeams seams, QObject *parent)
    : QObject(parent), m_form(form), m_seams(std::move(seams))
{
    // considerEmailStep() uses the slot without a null check. A slot made here is private to this
    // section, so it excludes no other one.
    if (!m_seams.dialogSlot)
        m_seams.dialogSlot = std::make_shared<EmailStepDialogSlot>();
    // The casts give both entries one type, which the braced list needs for the loop to deduce its
    // element.
    for (ProviderSignInController *controller :
         {static_cast<ProviderSignInController *>(m_seams.apple.get()),
          static_cast<ProviderSignInController *>(m_seams.google.get())}) {
        if (controller)
            connect(controller, &ProviderSignInController::stateChanged, this, &ProviderSectionModel::changed);
    }
    if (m_seams.emailStep)
        connect(m_seams.emailStep.get(), &EmailStepPort::stateChanged, this, [this] {
            // Deferred to a later turn of the loop, so no dialog opens inside the port's own
            // signal. Of several queued calls, the first to open the dialog makes the rest return
            // early.
            QTimer::singleShot(0, this, &ProviderSectionModel::considerEmailStep);
        });
    // After the first frame: this screen takes over the controllers' display, and a step already
    // pending opens its dialog.
    QTimer::singleShot(0, this, [this] {
        adoptControllers();
        considerEmailStep();
    });
}

ProviderSectionModel::~ProviderSectionModel()
{
    // A live dialog model means this object holds the slot.
    if (m_dialog)
        m_seams.dialogSlot->release(this);
}

void ProviderSectionModel::setAppleMode(std::optional<AppleSignInMode> mode)
{
    m_appleMode = mode;
    Q_EMIT changed();
}

void ProviderSectionModel::setGoogleAvailable(bool available)
{
    m_googleAvailable = available;
    Q_EMIT changed();
}

bool ProviderSectionModel::appleBusy() const
{
    return m_seams.apple && m_seams.apple->state().busy;
}

bool ProviderSectionModel::googleBusy() const
{
    return m_seams.google && m_seams.google->state().busy;
}

bool ProviderSectionModel::showsBrowserRow(const ProviderSignInController *controller) const
{
    return controller && controller->state().busy && !controller->state().sheetOpen;
}

bool ProviderSectionModel::appleShowsBrowserRow() const
{
    // An empty mode compares unequal to browser, so it needs no check of its own.
    return m_appleMode == AppleSignInMode::browser && showsBrowserRow(m_seams.apple.get());
}

bool ProviderSectionModel::googleShowsBrowserRow() const
{
    return showsBrowserRow(m_seams.google.get());
}

QString ProviderSectionModel::appleNotice() const
{
    return m_seams.apple ? browserNoticeText(m_seams.apple->state()).value_or(QString()) : QString();
}

QString ProviderSectionModel::googleNotice() const
{
    return m_seams.google ? browserNoticeText(m_seams.google->state()).value_or(QString()) : QString();
}

QString ProviderSectionModel::errorOf(const ProviderSignInController *controller) const
{
    if (!controller || !controller->state().error)
        return {};
    const std::optional<AuthForm> origin = controller->origin();
    // Groups as (no origin, or same form) ? error : empty. An error from a flow started on the
    // registration form stays hidden under the login form, while one without an origin shows under
    // both.
    return !origin || *origin == m_form ? *controller->state().error : QString();
}

QString ProviderSectionModel::appleError() const
{
    return errorOf(m_seams.apple.get());
}

QString ProviderSectionModel::googleError() const
{
    return errorOf(m_seams.google.get());
}

QVariantMap ProviderSectionModel::texts()
{
    return {{QStringLiteral("or"), QStringLiteral("or")},
            {QStringLiteral("continueWithApple"), QStringLiteral("Continue with Apple")},
            {QStringLiteral("continueWithGoogle"), QStringLiteral("Continue with Google")},
            {QStringLiteral("cancel"), QString::fromLatin1(browserNoticeCancelLabel)}};
}

QVariantMap ProviderSectionModel::buttonColors(const QString &provider, bool dark, const QColor &darkBorder)
{
    // The match is exact, and any other string gets the Apple colours. For "google" in a light
    // window the result is a white background, black content, a #747775 border and a #4285F4 mark.
    const bool google = provider == QLatin1String("google");
    const QColor content = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor lightBorder = google ? QColor(0xFF747775u) : QColor(Qt::black);
    return {{QStringLiteral("background"), dark ? QColor(Qt::black) : QColor(Qt::white)},
            {QStringLiteral("content"), content},
            {QStringLiteral("border"), dark ? darkBorder : lightBorder},
            {QStringLiteral("mark"), google ? QColor(0xFF4285F4u) : content}};
}

void ProviderSectionModel::startApple()
{
    // Covers the dereferences below too: appleEnabled() is true only with both a mode and a
    // controller present.
    if (!appleEnabled())
        return;
    Q_EMIT aboutToStart();
    detach(m_seams.apple->start(*m_appleMode, m_form), QStringLiteral("AppleSignIn"));
}

void ProviderSectionModel::startGoogle()
{
    if (!showsGoogle() || googleBusy())
        return;
    Q_EMIT aboutToStart();
    detach(m_seams.google->start(m_form), QStringLiteral("GoogleSignIn"));
}

void ProviderSectionModel::cancelApple()
{
    if (m_seams.apple)
        m_seams.apple->cancel();
}

void ProviderSectionModel::cancelGoogle()
{
    if (m_seams.google)
        m_seams.google->cancel();
}

void ProviderSectionModel::adoptControllers()
{
    if (m_seams.apple)
        m_seams.apple->adoptForScreen(m_form);
    if (m_seams.google)
        m_seams.google->adoptForScreen(m_form);
}

void ProviderSectionModel::considerEmailStep()
{
    if (m_dialog || !m_seams.emailStep || !m_seams.emailStep->state().pending)
        return;
    if (!m_seams.dialogSlot->claim(this))
        return;
    m_dialog = std::make_unique<EmailStepDialogModel>(m_seams.emailStep);
    connect(m_dialog.get(), &EmailStepDialogModel::closeRequested, this, &ProviderSectionModel::emailStepDialogClosed);
    Q_EMIT emailStepDialogChanged();
}

void ProviderSectionModel::emailStepDialogClosed()
{
    // Ends a repeated call for the same dialog, such as closeRequested followed by the view
    // reporting its own end.
    if (!m_dialog)
        return;
    m_seams.dialogSlot->release(this);
    // The view may still be drawing from the model: let it go after this turn of the loop.
    m_dialog.release()->deleteLater();
    // m_dialog is already null here, so bindings that read emailStepDialog again let go of the
    // model before it is deleted.
    Q_EMIT emailStepDialogChanged();
    m_seams.emailStep->cancel(); // does nothing visible when the step already ended
}

} // namespace quellory
