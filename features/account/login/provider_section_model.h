#pragma once

// ProviderSignInSection under the login and registration forms: the "or" divider, the "Continue with
// Apple" and "Continue with Google" buttons with their browser notice and error text, and the sign-up
// e-mail step dialog while a step is pending. QML binds to it and forwards presses.
#include "core/types/enums.h"
#include "features/account/login/email_step_dialog_model.h"
#include "features/account/login/email_step_port.h"
#include "features/account/public/provider_sign_in_controllers.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quellory {

// "emailStepDialogSlotProvider": the token of the open e-mail step dialog, so two sections (a screen
// being replaced and its successor) never open two dialogs.
class EmailStepDialogSlot {
public:
    // True when the slot was empty; it then holds `token`.
    bool claim(const void *token);
    // Empties the slot when it still holds `token`.
    void release(const void *token);
    bool isEmpty() const { return m_token == nullptr; }

private:
    const void *m_token = nullptr;
};

struct ProviderSectionSeams {
    std::shared_ptr<AppleSignInController> apple;
    std::shared_ptr<GoogleSignInController> google;
    std::shared_ptr<EmailStepPort> emailStep;
    std::shared_ptr<EmailStepDialogSlot> dialogSlot;
};

class ProviderSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window with the provider controllers")
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    Q_PROPERTY(bool showsApple READ showsApple NOTIFY changed)
    Q_PROPERTY(bool showsGoogle READ showsGoogle NOTIFY changed)
    Q_PROPERTY(bool bothShown READ bothShown NOTIFY changed)
    Q_PROPERTY(bool appleEnabled READ appleEnabled NOTIFY changed)
    Q_PROPERTY(bool appleBusy READ appleBusy NOTIFY changed)
    Q_PROPERTY(bool googleBusy READ googleBusy NOTIFY changed)
    Q_PROPERTY(bool appleShowsBrowserRow READ appleShowsBrowserRow NOTIFY changed)
    Q_PROPERTY(bool googleShowsBrowserRow READ googleShowsBrowserRow NOTIFY changed)
    Q_PROPERTY(QString appleNotice READ appleNotice NOTIFY changed)
    Q_PROPERTY(QString googleNotice READ googleNotice NOTIFY changed)
    Q_PROPERTY(QString appleError READ appleError NOTIFY changed)
    Q_PROPERTY(QString googleError READ googleError NOTIFY changed)
    Q_PROPERTY(quellory::EmailStepDialogModel *emailStepDialog READ emailStepDialog NOTIFY emailStepDialogChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    ProviderSectionModel(AuthForm form, ProviderSectionSeams seams, QObject *parent = nullptr);
    ~ProviderSectionModel() override;

    // "appleSignInModeProvider": none while unknown or when Apple is not offered.
    void setAppleMode(std::optional<AppleSignInMode> mode);
    // "googleSignInAvailableProvider": false while unknown.
    void setGoogleAvailable(bool available);

    bool isVisible() const { return showsApple() || showsGoogle(); }
    bool showsApple() const { return m_appleMode.has_value() && m_seams.apple; }
    bool showsGoogle() const { return m_googleAvailable && m_seams.google; }
    bool bothShown() const { return showsApple() && showsGoogle(); }
    bool appleEnabled() const { return showsApple() && !appleBusy(); }
    bool appleBusy() const;
    bool googleBusy() const;
    // Under a busy button while the sign-in page is not open: the notice (only while the flow waits
    // in the browser) and "Cancel".
    bool appleShowsBrowserRow() const;
    bool googleShowsBrowserRow() const;
    QString appleNotice() const;
    QString googleNotice() const;
    // The controller's error when its flow started from this form or from none.
    QString appleError() const;
    QString googleError() const;
    EmailStepDialogModel *emailStepDialog() const { return m_dialog.get(); }
    static QVariantMap texts();

    // A provider's button colours as {"background", "content", "border", "mark"}: black with white
    // content in a dark window, white with black content in a light one. In a light window the
    // border is the provider's own (Apple black, Google #747775), in a dark one `darkBorder` (the
    // theme's border); Google's drawn mark keeps its blue.
    Q_INVOKABLE static QVariantMap buttonColors(const QString &provider, bool dark, const QColor &darkBorder);

    Q_INVOKABLE void startApple();
    Q_INVOKABLE void startGoogle();
    Q_INVOKABLE void cancelApple();
    Q_INVOKABLE void cancelGoogle();
    // The dialog went away (closed itself, or its view was destroyed).
    Q_INVOKABLE void emailStepDialogClosed();

signals:
    void changed();
    void emailStepDialogChanged();
    // Runs before a provider flow starts (the screens drop the keyboard focus).
    void aboutToStart();

private:
    void adoptControllers();
    void considerEmailStep();
    QString errorOf(const ProviderSignInController *controller) const;
    bool showsBrowserRow(const ProviderSignInController *controller) const;

    AuthForm m_form;
    ProviderSectionSeams m_seams;
    std::optional<AppleSignInMode> m_appleMode;
    bool m_googleAvailable = false;
    std::unique_ptr<EmailStepDialogModel> m_dialog;
};

} // namespace quellory
