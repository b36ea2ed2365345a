#pragma once

#include "platform/async/shared_future.h"

#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace quellory {

class MethodChannelRegistry;

// Where a sign-in page is shown. On Linux it is the user's default browser; tests use a fake.
class SystemBrowser {
public:
    virtual ~SystemBrowser() = default;
    // True when the page was handed to a browser.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The desktop's default browser (QDesktopServices).
class DesktopBrowser final : public SystemBrowser {
public:
    bool openUrl(const QUrl &url) override;
};

// "app.getquellory/web_auth_session": the library's browser sign-in session. "authenticate"
// opens the page in the browser and stays pending until the application receives a link of the
// session's callback scheme (handed in through deliverLink), or until "cancel". One session at a
// time; every "authenticate" call is answered exactly once, whatever the order of cancel, link and
// a failed start. Used from one thread.
class WebAuthSessionChannel {
public:
    static constexpr auto channelName = "app.getquellory/web_auth_session";

    explicit WebAuthSessionChannel(std::shared_ptr<SystemBrowser> browser);

    // "authenticate" {"url", "callbackScheme"}: the callback URL's full text, or the errors
    // INVALID_ARGS, IN_PROGRESS, FAILED "The sign-in sheet could not start", CANCELED.
    QCoro::Task<QCborValue> authenticate(QCborValue arguments);
    // "cancel": answers the open session's call CANCELED; nothing when idle.
    void cancel();
    // A link the application received. True when it ended the open session (its scheme is the
    // session's callback scheme and, when the page named a "state", the link carries the same one);
    // the caller should then not handle the link a second time.
    bool deliverLink(const QUrl &link);

    bool isOpen() const { return m_session.has_value(); }
    qint64 generation() const { return m_generation; }

private:
    // Once-only: the first answer wins, later ones do nothing.
    class OnceReply {
    public:
        void answer(const QString &url);
        void fail(const char *code, const QString &message = {});
        SharedFuture<QString> future() const { return m_completer.future(); }

    private:
        Completer<QString> m_completer;
    };

    struct Session {
        qint64 token = 0;
        QString callbackScheme;
        QString expectedState;
        OnceReply reply;
    };

    void endSession();

    std::shared_ptr<SystemBrowser> m_browser;
    std::optional<Session> m_session;
    qint64 m_generation = 0;
};

// Registers the channel's handler; the handler keeps `channel` for as long as the registry keeps it.
void registerWebAuthSessionChannel(MethodChannelRegistry &registry,
                                   std::shared_ptr<WebAuthSessionChannel> channel);

} // namespace quellory
