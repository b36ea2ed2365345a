#pragma once

#include "ui/sync/sync_status_state.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quellory {

// The sync button: the queued count on a badge, a spinning icon while a cycle runs, and a tap
// that asks for a sync (calendar events included).
class SyncButtonViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window context")
    Q_PROPERTY(int queuedCount READ queuedCount NOTIFY queuedCountChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY queuedCountChanged)
    Q_PROPERTY(bool badgeVisible READ badgeVisible NOTIFY queuedCountChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY queuedCountChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(int iconSize READ iconSize CONSTANT)
    Q_PROPERTY(int cornerRadius READ cornerRadius CONSTANT)
    Q_PROPERTY(int padding READ padding CONSTANT)
    Q_PROPERTY(qreal backgroundOpacity READ backgroundOpacity CONSTANT)
    Q_PROPERTY(int rotationPeriodMs READ rotationPeriodMs CONSTANT)
    // The count badge: the design's badge style, white on the strong fill like every count badge.
    Q_PROPERTY(QFont badgeFont READ badgeFont CONSTANT)
    Q_PROPERTY(QColor badgeFill READ badgeFill CONSTANT)
    Q_PROPERTY(QColor badgeInk READ badgeInk CONSTANT)

public:
    explicit SyncButtonViewModel(SyncStatusState &state, QObject *parent = nullptr);

    int queuedCount() const { return m_queuedCount; }
    QString badgeText() const;
    bool badgeVisible() const { return m_queuedCount > 0; }
    QString tooltip() const;
    bool syncing() const { return m_syncing; }

    QString icon() const;
    QString iconFontFamily() const;
    int iconSize() const { return 20; }
    int cornerRadius() const { return 8; }
    int padding() const { return 10; }
    qreal backgroundOpacity() const { return 0.035; }
    // One full turn of the icon while syncing.
    int rotationPeriodMs() const { return 800; }
    QFont badgeFont() const;
    QColor badgeFill() const;
    QColor badgeInk() const;

    // The sync service spaces requests itself; every tap is passed on.
    Q_INVOKABLE void sync();

signals:
    void queuedCountChanged();
    void syncingChanged();

private:
    void onStateChange(SyncStatusField field);

    SyncStatusState &m_state;
    StreamSubscription m_subscription;
    int m_queuedCount = 0;
    bool m_syncing = false;
};

} // namespace quellory
