// A main window signs in through its login page, syncs, renews its short-lived token, is handed a
// provider sign-in link carrying a code, and signs out. Nothing it wrote to its log or to Qt's message
// handler carries the password, a sign-in code or any token the service issued.
#include "tests/app/wiring/stand_in_window.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/secure_storage.h"
#include "core/session/session_providers.h"
#include "core/sync/service/sync_service_providers.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

namespace quellory {
namespace {

using namespace testing;

// Qt's messages (qWarning and the like) while it lives, on top of the log's own lines.
class QtMessageCapture {
public:
    QtMessageCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&QtMessageCapture::handle);
    }
    ~QtMessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QtMessageCapture(const QtMessageCapture &) = delete;
    QtMessageCapture &operator=(const QtMessageCapture &) = delete;

    QStringList lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (QtMessageCapture *capture = s_current) {
            std::lock_guard lock(capture->m_mutex);
            capture->m_lines.append(message);
            if (capture->m_previous)
                capture->m_previous(type, context, message);
        }
    }

    static inline QtMessageCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// Every token the service's request log shows the window using: bearer tokens, and any "*token*"
// text it sent.
std::set<QString> tokensSeenBy(const StandInService &service)
{
    std::set<QString> tokens;
    for (const auto &request : service.requestLog()) {
        const QByteArray authorization = request.header("Authorization");
        if (authorization.startsWith("Bearer "))
            tokens.insert(QString::fromLatin1(authorization.mid(7)));
        const Json body = Json::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object())
            continue;
        for (const auto &[key, value] : body.items()) {
            if (key.find("token") != std::string::npos && value.is_string() && value.get<std::string>().size() >= 8)
                tokens.insert(QString::fromStdString(value.get<std::string>()));
        }
    }
    return tokens;
}

// The tokens of the session the window keeps now (none when signed out).
void noteStoredTokens(StandInWindow &window, std::set<QString> &tokens)
{
    const auto storage = window.context->providers().read(secureStorageServiceProvider);
    ASSERT_TRUE(storage);
    const AuthBlobRead read = QCoro::waitFor(storage->readAuthBlob());
    if (!read.blob)
        return;
    tokens.insert(read.blob->accessToken);
    tokens.insert(read.blob->refreshToken);
}

TEST(SecretsWindowTest, NoLogLineCarriesThePasswordACodeOrAToken)
{
    LogCapture log;
    QtMessageCapture messages;
    const QString code = QStringLiteral("c0de-4c7b9e21f0a8");
    const QString state = QStringLiteral("st4te-9d1e6a");
    {
        StandInWindow window;
        // Tokens that enter the window's renewal time (two minutes before they end) soon after
        // sign-in: the sync after that renews the session first.
        window.service.setAccessTokenLifetime(std::chrono::seconds(100));
        ASSERT_TRUE(window.boot());
        ASSERT_TRUE(window.signIn());
        window.settleRequests();
        std::set<QString> secrets;
        noteStoredTokens(window, secrets);
        waitUntil([] { return false; }, 2500ms);
        QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced());
        noteStoredTokens(window, secrets);
        // A provider's callback as the desktop hands it over, with a code of no flow this window began.
        window.context->openLink(QUrl(QStringLiteral("quellory://auth/google/callback?code=%1&state=%2")
                                          .arg(code, state)));
        window.settleRequests();
        QCoro::waitFor(window.context->providers().notifier(authStateProvider).requestSignOut());
        ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/login"); }));
        window.settleRequests();

        secrets.merge(tokensSeenBy(window.service));
        // Both tokens of the first session and of the renewed one.
        EXPECT_GE(secrets.size(), 4u) << "the run renewed its session";
        secrets.insert(kAdaPassword);
        secrets.insert(code);
        secrets.insert(state);
        QStringList lines = log.lines() + messages.lines();
        EXPECT_GT(lines.size(), 10) << "the window logged its run";
        for (const QString &line : lines) {
            for (const QString &secret : secrets)
                EXPECT_FALSE(line.contains(secret)) << "a secret in: " << line.toStdString();
        }
    }
}

} // namespace
} // namespace quellory
