#pragma once

// One running application per user: a second start hands its request ("activate", with a
// "quellory:" link when it was started with one, "sync-now", or shared text) to the running instance over a
// local socket that only the user can open, and exits.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace quellory {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `socketPath` empty: defaultSocketPath().
    explicit SingleInstance(QString socketPath = {}, QObject *parent = nullptr);
    ~SingleInstance() override;

    // "$XDG_RUNTIME_DIR/quellory.sock" (the runtime location Qt reports when that is unset).
    static QString defaultSocketPath();

    // Hands "activate" and the link to a running instance; true when one answered the connection.
    bool handOff(const std::optional<QUrl> &link, int timeoutMs = 2000);
    // Asks a running instance to sync now and waits for its one-line answer (the sync runs at most
    // 25 s there): none when no instance answered the connection; empty when it synced; else why
    // it did not ("nobody is signed in", "offline", "still running after 25 s", the failure).
    std::optional<QString> handOffSyncNow(int connectTimeoutMs = 2000, int answerTimeoutMs = 30000);
    // Answers "sync-now" requests: the handler's text is why nothing was synced, empty for synced.
    // Without a handler the request is refused with "the application is still starting".
    void setSyncNowHandler(std::function<QCoro::Task<QString>()> handler);
    // Hands shared text to a running instance; true when one answered the connection.
    bool handOffShare(const QString &text, bool toToday, int timeoutMs = 2000);
    // Becomes the running instance; a socket left behind by a crashed instance is replaced.
    // False when the socket cannot be created.
    bool listen();

    const QString &socketPath() const { return m_socketPath; }

    // The request line: "activate" or "activate <url>"; and back.
    static QByteArray encodeRequest(const std::optional<QUrl> &link);
    static std::optional<std::optional<QUrl>> decodeRequest(const QByteArray &line);
    // The request line "sync-now"; its answer "ok", or "not synced: <reason>"; and back.
    static QByteArray syncNowRequest();
    static bool isSyncNowRequest(const QByteArray &line);
    static QByteArray syncNowAnswer(const QString &notSyncedReason);
    static QString decodeSyncNowAnswer(const QByteArray &line);
    // "share note <text>" or "share today <text>", the text percent-encoded; and back.
    struct ShareRequest {
        QString text;
        bool toToday = false;
    };
    static QByteArray shareRequest(const QString &text, bool toToday);
    static std::optional<ShareRequest> decodeShareRequest(const QByteArray &line);

Q_SIGNALS:
    // A later start asked to show the application, with its link if it had one.
    void activationRequested(const QUrl &link);
    // A later start handed over text to keep as a note.
    void shareRequested(const QString &text, bool toToday);

private:
    bool sendRequest(const QByteArray &line, int timeoutMs);
    void acceptConnections();
    static QCoro::Task<> answerSyncNow(QPointer<QLocalSocket> socket, QCoro::Task<QString> sync);

    std::function<QCoro::Task<QString>()> m_syncNow;
    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace quellory
