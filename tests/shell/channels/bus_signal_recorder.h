/*
 * Collects deliveries of a subscribed session-bus signal in a public list, which fills while the
 * event loop runs.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>

namespace quellory::testing {

// Records the session-bus signals of one path, interface and name.
class BusSignalRecorder : public QObject {
    Q_OBJECT
public:
    bool listen(const char *path, const char *interface, const char *name)
    {
        // The empty service name matches any sender; false means the subscription was not made.
        return QDBusConnection::sessionBus().connect(
            QString(), QString::fromLatin1(path), QString::fromLatin1(interface), QString::fromLatin1(name),
            this, SLOT(record(QDBusMessage)));
    }

    QList<QDBusMessage> messages;

public slots:
    void record(const QDBusMessage &message) { messages << message; }
};

} // namespace quellory::testing
