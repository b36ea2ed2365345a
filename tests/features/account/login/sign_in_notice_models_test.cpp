#include "features/account/login/sign_in_notice_models.h"

#include "platform/async/shared_future.h"
#include "tests/support/run_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;

namespace {

TEST(SignInNoticeModels, legalLinksOpenTheWebsitesPagesWhateverItsPath)
{
    const struct {
        const char *website;
        const char *terms;
        const char *privacy;
    } cases[] = {
        {"https://quellory.example", "https://quellory.example/terms.html", "https://quellory.example/privacy.html"},
        {"https://quellory.example/app/", "https://quellory.example/terms.html", "https://quellory.example/privacy.html"},
    };
    for (const auto &row : cases) {
        QList<QUrl> opened;
        LegalLinksModel links(QString::fromLatin1(registrationLegalPrefix), QUrl(QString::fromLatin1(row.website)),
                              [&opened](QUrl url) { opened.append(url); });
        links.openTerms();
        links.openPrivacy();
        EXPECT_EQ(opened, (QList<QUrl>{QUrl(QString::fromLatin1(row.terms)), QUrl(QString::fromLatin1(row.privacy))}))
            << row.website;
    }
}

TEST(SignInNoticeModels, theServerChipShowsOnlyForAnotherService)
{
    const QString builtIn = QString::fromLatin1(defaultServiceBaseUrl);
    EXPECT_FALSE(CustomServerNoticeModel(builtIn, builtIn).isVisible());
    CustomServerNoticeModel custom(QStringLiteral("https://tasks.example.org/api/v1"), builtIn);
    EXPECT_TRUE(custom.isVisible());
    EXPECT_EQ(custom.text(), QStringLiteral("Custom server, tasks.example.org"));
}

QCoro::Task<> awaitGate(SharedFuture<> gate)
{
    co_await gate;
}

TEST(SignInNoticeModels, theVerifySheetIsBusyWhileResendingThenClosesWithItsToast)
{
    Completer<> gate;
    QStringList toasts;
    VerifyEmailSheet::Hooks hooks;
    hooks.resendVerification = [&gate] { return awaitGate(gate.future()); };
    hooks.showSuccessToast = [&toasts](QString text) { toasts.append(text); };
    hooks.showErrorToast = [&toasts](QString text) { toasts.append(text); };
    VerifyEmailSheetModel sheet(QStringLiteral("connecting Apple"), hooks);
    QSignalSpy closes(&sheet, &VerifyEmailSheetModel::closeRequested);
    EXPECT_TRUE(sheet.body().contains(QStringLiteral("before connecting Apple.")));

    sheet.resend();
    EXPECT_TRUE(sheet.sending());
    sheet.resend(); // a second press while sending does nothing
    gate.complete();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet.sending());
    EXPECT_EQ(closes.count(), 1);
    EXPECT_EQ(toasts, QStringList{QString::fromLatin1(VerifyEmailSheet::sentToast)});
}

} // namespace
