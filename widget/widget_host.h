#pragma once

#include "widget/today_provider.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QLocalServer;

namespace quellory {

class TodayWindow;

// Runs the widget: shows the kept entry at once, then fetched timelines, each fetched again when
// its reload time comes or when "reload" or "reload QuelloryTodayWidget" arrives on the widget's
// socket (the application sends it after changes). A press of a row's button completes the task and
// reloads; a click elsewhere hands "activate" to the running application, or starts it.
class WidgetHost : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString socketPath;    // empty: widget_reload::socketPath()
        QString appSocketPath; // empty: the application's single-instance socket
        QString appProgram;    // started when no application answers
    };

    WidgetHost(TodayWindow &window, Options options, QObject *parent = nullptr);
    ~WidgetHost() override;

    // Listens on the socket (user-only; a socket left by a crash is replaced). False when it cannot.
    bool listen();
    // The kept entry, then the first fetch.
    void start();
    // Fetches again when `kind` is none or the Today widget's.
    void reload(const std::optional<QString> &kind);
    void complete(const QString &taskId);
    void activate();

    const QString &socketPath() const { return m_options.socketPath; }
    // When the shown timeline asks to be fetched again; invalid before the first.
    QDateTime nextReload() const { return m_nextReload; }

    // "$XDG_RUNTIME_DIR/quellory.sock", where the application listens.
    static QString defaultAppSocketPath();

Q_SIGNALS:
    void entryShown();
    void activationHandled(bool handedToRunningApp);

private:
    void fetch();
    void show(const TodayEntry &entry);
    void acceptConnections();

    TodayWindow &m_window;
    Options m_options;
    std::unique_ptr<QLocalServer> m_server;
    QTimer m_reloadTimer;
    QDateTime m_nextReload;
    // Only the newest fetch may draw: an older one finishing late would show an outdated list.
    std::shared_ptr<quint64> m_generation = std::make_shared<quint64>(0);
};

} // namespace quellory
