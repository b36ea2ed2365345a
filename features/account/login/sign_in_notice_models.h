#pragma once

// The view models of the small sign-in notices: the custom-server chip, the Terms and Privacy line,
// and the "Verify your email" sheet over the auth library's VerifyEmailSheet.
#include "features/account/public/sign_in_notices.h"
#include "platform/async/alive_flag.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace quellory {

// CustomServerNotice: empty with the built-in service, else "Custom server, " + the server part.
class CustomServerNoticeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window from the service address")
    Q_PROPERTY(bool visible READ isVisible CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString spokenLabel READ spokenLabel CONSTANT)

public:
    CustomServerNoticeModel(const QString &baseUrl, const QString &builtInBaseUrl, QObject *parent = nullptr);

    bool isVisible() const { return m_notice.has_value(); }
    QString text() const { return m_notice ? m_notice->visibleText : QString(); }
    QString spokenLabel() const { return m_notice ? m_notice->spokenLabel : QString(); }

private:
    std::optional<CustomServerNoticeText> m_notice;
};

// LegalLinks: prefix, "Terms of Service" and "Privacy Policy" of the product's website.
class LegalLinksModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that shows it")
    Q_PROPERTY(QString prefix READ prefix CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    // `openExternalLink` shows "Could not open that link." itself when it cannot.
    LegalLinksModel(QString prefix, QUrl website, std::function<void(QUrl)> openExternalLink,
                    QObject *parent = nullptr);

    QString prefix() const { return m_prefix; }
    static QVariantMap texts();
    QUrl termsUrl() const { return m_website.resolved(QUrl(QStringLiteral("/terms.html"))); }
    QUrl privacyUrl() const { return m_website.resolved(QUrl(QStringLiteral("/privacy.html"))); }

    Q_INVOKABLE void openTerms() { m_open(termsUrl()); }
    Q_INVOKABLE void openPrivacy() { m_open(privacyUrl()); }

private:
    QString m_prefix;
    QUrl m_website;
    std::function<void(QUrl)> m_open;
};

// The registration screen's line.
inline constexpr auto registrationLegalPrefix = "By creating an account, you agree to our";
// The product's public web site, which holds the terms and privacy pages.
inline constexpr auto productWebsiteAddress = "https://getquellory.app";

// showVerifyEmailSheet's content for one action phrase.
class VerifyEmailSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showVerifyEmailSheet")
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    // The hooks' close is the model's closeRequested.
    VerifyEmailSheetModel(QString actionPhrase, VerifyEmailSheet::Hooks hooks, QObject *parent = nullptr);
    ~VerifyEmailSheetModel() override;

    QString body() const { return m_sheet->body(); }
    bool sending() const { return m_sheet->isSending(); }
    static QVariantMap texts();

    Q_INVOKABLE void resend();
    Q_INVOKABLE void close() { m_sheet->pressClose(); }
    QCoro::Task<> resendFlow();

signals:
    void sendingChanged();
    void closeRequested();

private:
    std::unique_ptr<VerifyEmailSheet> m_sheet;
    AliveFlag m_alive;
};

} // namespace quellory
