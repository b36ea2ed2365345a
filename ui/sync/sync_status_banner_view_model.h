#pragma once

#include "ui/sync/sync_status_state.h"
#include "platform/async/scheduler.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quellory {

// The rows the banner shows at one moment.
struct SyncBannerRows {
    bool customServerVisible = false;
    QString serverLabel;
    bool offlineVisible = false;
    QString offlineText;

    bool shown() const { return customServerVisible || offlineVisible; }
    bool operator==(const SyncBannerRows &) const = default;
};

// Custom server row when the base URL is not the built-in one; offline row while offline with no
// sync in the last ten minutes. The queued count is read only for the offline row.
SyncBannerRows computeSyncBannerRows(const SyncStatusState &state, TimePoint now);

// The banner above the window's content. It follows the state and also the passing of time: the
// offline row appears once the last sync gets too old, and its relative time stays current.
class SyncStatusBannerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window context")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(qreal topInset READ topInset WRITE setTopInset NOTIFY changed)
    Q_PROPERTY(qreal contentTopInset READ contentTopInset NOTIFY changed)
    Q_PROPERTY(bool customServerRowVisible READ customServerRowVisible NOTIFY changed)
    Q_PROPERTY(QString customServerText READ customServerText NOTIFY changed)
    Q_PROPERTY(QString customServerTooltip READ customServerTooltip NOTIFY changed)
    Q_PROPERTY(qreal customServerRowInset READ customServerRowInset NOTIFY changed)
    Q_PROPERTY(bool offlineRowVisible READ offlineRowVisible NOTIFY changed)
    Q_PROPERTY(QString offlineText READ offlineText NOTIFY changed)
    Q_PROPERTY(QString offlineTooltip READ offlineTooltip CONSTANT)
    Q_PROPERTY(qreal offlineRowInset READ offlineRowInset NOTIFY changed)
    Q_PROPERTY(QString customServerIcon READ customServerIcon CONSTANT)
    Q_PROPERTY(QString offlineIcon READ offlineIcon CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(int textMaximumLines READ textMaximumLines CONSTANT)
    // The rows' text: the caption style in bold.
    Q_PROPERTY(QFont textFont READ textFont CONSTANT)
    // Fixed amber at 14 % and 35 % over whatever page lies below, so the strip is a light band in
    // a light window and a dark one in a dark window; the ink is the palette's warning colour.
    Q_PROPERTY(QColor warningBackground READ warningBackground CONSTANT)
    Q_PROPERTY(QColor warningBorder READ warningBorder CONSTANT)
    Q_PROPERTY(QColor warningForeground READ warningForeground NOTIFY warningForegroundChanged)

public:
    SyncStatusBannerViewModel(SyncStatusState &state, Scheduler &scheduler, QObject *parent = nullptr);

    const SyncBannerRows &rows() const { return m_rows; }
    bool shown() const { return m_rows.shown(); }
    qreal topInset() const { return m_topInset; }
    void setTopInset(qreal inset);
    // The banner takes the window's top inset; the content keeps it only when no banner shows.
    qreal contentTopInset() const { return shown() ? 0 : m_topInset; }

    bool customServerRowVisible() const { return m_rows.customServerVisible; }
    QString customServerText() const;
    QString customServerTooltip() const;
    qreal customServerRowInset() const { return m_rows.customServerVisible ? m_topInset : 0; }

    bool offlineRowVisible() const { return m_rows.offlineVisible; }
    QString offlineText() const { return m_rows.offlineText; }
    QString offlineTooltip() const;
    QFont textFont() const;
    // The top row takes the inset.
    qreal offlineRowInset() const
    {
        return m_rows.offlineVisible && !m_rows.customServerVisible ? m_topInset : 0;
    }

    QString customServerIcon() const;
    QString offlineIcon() const;
    QString iconFontFamily() const;
    int textMaximumLines() const { return 2; }
    QColor warningBackground() const;
    QColor warningBorder() const;
    QColor warningForeground() const { return m_warningForeground; }
    // The window feeds its palette's warning colour and feeds it again when the palette changes.
    void setWarningForeground(QColor color);

signals:
    void changed();
    void warningForegroundChanged();

private:
    void onStateChange(SyncStatusField field);
    void refresh();
    void scheduleNextRefresh(TimePoint now);

    SyncStatusState &m_state;
    Scheduler &m_scheduler;
    StreamSubscription m_subscription;
    Timer m_refreshTimer;
    SyncBannerRows m_rows;
    qreal m_topInset = 0;
    QColor m_warningForeground{0x89, 0x5E, 0x1B};
};

} // namespace quellory
