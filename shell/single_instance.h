#pragma once

// One running application per user: a second start hands its request ("activate", with a
// "quellory:" link when it was started with one, "sync-now", or shared text) to the running instance over a
// local socket that only the user can open, and exits.

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QLocalServer;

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
    // Asks a running instance to sync now; true when one answered the connection.
    bool handOffSyncNow(int timeoutMs = 2000);
    // Hands shared text to a running instance; true when one answered the connection.
    bool handOffShare(const QString &text, bool toToday, int timeoutMs = 2000);
    // Becomes the running instance; a socket left behind by a crashed instance is replaced.
    // False when the socket cannot be created.
    bool listen();

    const QString &socketPath() const { return m_socketPath; }

    // The request line: "activate" or "activate <url>"; and back.
    static QByteArray encodeRequest(const std::optional<QUrl> &link);
    static std::optional<std::optional<QUrl>> decodeRequest(const QByteArray &line);
    // The request line "sync-now".
    static QByteArray syncNowRequest();
    static bool isSyncNowRequest(const QByteArray &line);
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
    // A later start asked the running application to sync now.
    void syncNowRequested();
    // A later start handed over text to keep as a note.
    void shareRequested(const QString &text, bool toToday);

private:
    bool sendRequest(const QByteArray &line, int timeoutMs);
    void acceptConnections();

    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace quellory
