#pragma once

// A picture fetched through the window's private image loader: with the session's credentials for
// the service's own attachment downloads, without them for every other URL.

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace quellory {

class PrivateImageLoader;

class AuthImageView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *loader READ loader WRITE setLoader NOTIFY sourceChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    // Covers the item (cut to fit) instead of fitting inside it.
    Q_PROPERTY(bool crop MEMBER m_crop NOTIFY lookChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY lookChanged)
    // "loading", "ready" or "failed".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    // The picture's own size; 0 × 0 until it has loaded.
    Q_PROPERTY(QSize naturalSize READ naturalSize NOTIFY statusChanged)

public:
    explicit AuthImageView(QQuickItem *parent = nullptr);

    QObject *loader() const;
    void setLoader(QObject *loader);
    QString source() const { return m_source; }
    void setSource(const QString &source);
    QString status() const { return m_status; }
    QString errorText() const { return m_error; }
    QSize naturalSize() const { return m_image.size(); }

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void lookChanged();
    void statusChanged();
    void failed(const QString &error);

private:
    void reload();
    void finish(int generation, QImage image, QString error);

    QPointer<PrivateImageLoader> m_loader;
    QString m_source;
    bool m_crop = false;
    qreal m_radius = 0;
    QString m_status = QStringLiteral("loading");
    QString m_error;
    QImage m_image;
    int m_generation = 0;
};

} // namespace quellory
