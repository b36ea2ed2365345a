/*
 * Backs three small sign-in notices with models for QML. The server notice and the legal links are
 * fixed at construction, while the verify sheet wraps a VerifyEmailSheet and reports its sending
 * state and its wish to close as signals.
 */
#include "features/account/login/sign_in_notice_models.h"

#include "platform/async/detach.h"

namespace quellory {

CustomServerNoticeModel::CustomServerNoticeModel(const QString &baseUrl, const QString &builtInBaseUrl,
                                                 QObject *parent)
    : QObject(parent), m_notice(customServerNotice(baseUrl, builtInBaseUrl))
{
}

LegalLinksModel::LegalLinksModel(QString prefix, QUrl website, std::function<void(QUrl)> openExternalLink,
                                 QObject *parent)
    : QObject(parent), m_prefix(std::move(prefix)), m_website(std::move(website)), m_open(std::move(openExternalLink))
{
}

QVariantMap LegalLinksModel::texts()
{
    return {{QStringLiteral("terms"), QStringLiteral("Terms of Service")},
            {QStringLiteral("privacy"), QStringLiteral("Privacy Policy")},
            {QStringLiteral("and"), QStringLiteral(" and ")},
            {QStringLiteral("termsSpoken"), QStringLiteral("Terms of Service, opens in browser")},
            {QStringLiteral("privacySpoken"), QStringLiteral("Privacy Policy, opens in browser")}};
}

VerifyEmailSheetModel::VerifyEmailSheetModel(QString actionPhrase, VerifyEmailSheet::Hooks hooks, QObject *parent)
    : QObject(parent)
{
    // Replaces any close hook the caller passed in, and has to happen before the hooks are moved
    // into the sheet.
    hooks.close = [this] { emit closeRequested(); };
    m_sheet = std::make_unique<VerifyEmailSheet>(std::move(actionPhrase), std::move(hooks));
}

VerifyEmailSheetModel::~VerifyEmailSheetModel()
{
    // Runs while m_sheet still exists, as members are destroyed only after this body.
    m_sheet->dismiss();
}

QVariantMap VerifyEmailSheetModel::texts()
{
    return {{QStringLiteral("title"), QString::fromLatin1(VerifyEmailSheet::title)},
            {QStringLiteral("resend"), QString::fromLatin1(VerifyEmailSheet::resendLabel)},
            {QStringLiteral("close"), QString::fromLatin1(VerifyEmailSheet::closeLabel)}};
}

void VerifyEmailSheetModel::resend()
{
    detach(resendFlow(), QStringLiteral("VerifyEmailSheet"));
}

QCoro::Task<> VerifyEmailSheetModel::resendFlow()
{
    if (!m_sheet->canPress())
        co_return;
    const auto token = m_alive.token();
    // A QCoro task starts running when called, so the sheet has begun its work before the first
    // signal makes QML read the sending state again. The second signal reports the end, unless the
    // model was destroyed during the await.
    QCoro::Task<> resending = m_sheet->resend();
    emit sendingChanged();
    co_await resending;
    if (token)
        emit sendingChanged();
}

} // namespace quellory
