/*
 * Shows one picture at a time: a change of source, of loader, or of the picture behind the current
 * source ends in reload(), which resets the view and starts a detached coroutine. That coroutine
 * turns the loader's result or exception into an image and an error text and passes both to
 * finish(). A generation number raised by each reload ties a result to the request that asked for
 * it. paint() draws whatever image the view then holds.
 */
#include "features/attachments/qml/auth_image_view.h"

#include "features/attachments/public/private_images.h"
#include "platform/async/detach.h"

#include <QPainter>
#include <QPainterPath>

namespace quellory {

namespace {

// Both pointers are weak and held in the coroutine's frame, so a view destroyed during the load is
// noticed after the await and `done` is not called.
QCoro::Task<> loadInto(QPointer<AuthImageView> view, QPointer<PrivateImageLoader> loader, QString url,
                       std::function<void(QImage, QString)> done)
{
    QImage image;
    QString error;
    try {
        if (!loader)
            throw std::runtime_error("Sign in to view this image");
        image = co_await loader->load(url);
    } catch (const PrivateImageSessionEnded &) {
        // Signed out while it loaded: the view goes with the session, nothing to report.
        co_return;
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    if (view)
        done(std::move(image), std::move(error));
}

} // namespace

AuthImageView::AuthImageView(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &AuthImageView::lookChanged, this, [this] { update(); });
}

QObject *AuthImageView::loader() const
{
    return m_loader.data();
}

void AuthImageView::setLoader(QObject *loader)
{
    auto *typed = qobject_cast<PrivateImageLoader *>(loader);
    if (typed == m_loader)
        return;
    if (m_loader)
        disconnect(m_loader, &PrivateImageLoader::imageChanged, this, nullptr);
    m_loader = typed;
    if (m_loader)
        connect(m_loader, &PrivateImageLoader::imageChanged, this, [this](const QString &url) {
            if (url == m_source)
                reload();
        });
    emit sourceChanged();
    reload();
}

void AuthImageView::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    reload();
}

void AuthImageView::reload()
{
    const int generation = ++m_generation;
    m_image = QImage();
    m_error.clear();
    m_status = QStringLiteral("loading");
    emit statusChanged();
    update();
    // With an empty source the status stays "loading" and nothing is fetched; the generation was
    // still raised, so a load of the previous source is dropped when it ends.
    if (m_source.isEmpty())
        return;
    const QPointer<AuthImageView> self(this);
    detach(loadInto(self, m_loader, m_source,
                    [self, generation](QImage image, QString error) {
                        if (self)
                            self->finish(generation, std::move(image), std::move(error));
                    }),
           QStringLiteral("AuthImageView.load"));
}

void AuthImageView::finish(int generation, QImage image, QString error)
{
    // Loads can end out of order: if the source changes from A (generation 1) to B (generation 2),
    // A's late result carries 1 and must not replace B's picture.
    if (generation != m_generation)
        return;
    m_image = std::move(image);
    m_error = std::move(error);
    m_status = m_error.isEmpty() ? QStringLiteral("ready") : QStringLiteral("failed");
    emit statusChanged();
    if (!m_error.isEmpty())
        emit failed(m_error);
    update();
}

void AuthImageView::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF bounds = boundingRect();
    // A 200 × 100 image in a 100 × 100 item is drawn at 200 × 100 with crop, at 100 × 50 without.
    // Clipping to the overlap with the item rounds the corners of the visible part, not those of
    // the overhang.
    QSizeF drawn = QSizeF(m_image.size()).scaled(bounds.size(), m_crop ? Qt::KeepAspectRatioByExpanding
                                                                         : Qt::KeepAspectRatio);
    const QRectF target(bounds.center().x() - drawn.width() / 2, bounds.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(bounds.intersected(target), m_radius, m_radius);
    painter->setClipPath(clip);
    painter->drawImage(target, m_image);
}

} // namespace quellory
