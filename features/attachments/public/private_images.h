#pragma once

// Images of attachments are private: they are fetched with the session's credentials, and only
// when their URL is an attachment download of the service itself. Every other image is public and
// fetched without credentials. Loaded images are kept in memory for the window's signed-in
// session only (the loader lives in the session's container).

#include "platform/async/shared_future.h"
#include "platform/providers/providers.h"

#include <QCache>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quellory {

// Same scheme, host and port (default ports filled in) as the base URL, the path under the base
// path (one trailing "/" of it ignored), then exactly "/attachments/<letters, digits, ->/download";
// query and fragment play no part.
bool isOwnApiUrl(const QString &url, const QString &baseUrl);
// Drops "?token=" or "&token=" and everything after it; a URL that is not http(s) is taken as a
// path under the base URL, and one that is left empty (a picture still uploading) stays empty.
QString resolveImageUrl(const QString &url, const QString &baseUrl);

class PrivateImageStore;
class PrivateImageLoader;

// An image as a load found it, and, for a stale kept copy, the revalidation to start once it is kept
// in memory (the first view of the load starts it).
struct LoadedImage {
    QImage image;
    std::function<void(QPointer<PrivateImageLoader>)> revalidate;
};

// A load that ended because its image session closed (a sign-out): not a failure to show.
class PrivateImageSessionEnded : public std::runtime_error {
public:
    PrivateImageSessionEnded() : std::runtime_error("Image session ended") {}
};

// Loads images for one window's session: one fetch per URL at a time (a second view of an image
// that is loading waits for it and takes the result), decoded off the window's thread at no more
// than the size an image is shown at, and kept for later views within a memory budget (the least
// recently viewed go first). The service's own images also go through the user's disk cache of the
// window (windowImageCachesProvider), when one is bound: a kept image shows at once, and a stale one
// is asked about again behind it (imageChanged tells the views when it changed).
class PrivateImageLoader : public QObject {
    Q_OBJECT
public:
    // The longest side an image is decoded at, and the memory the decoded images may take.
    static constexpr int kLongestShownSide = 2048;
    static constexpr qint64 kKeptBytes = 64LL * 1024 * 1024;

    explicit PrivateImageLoader(ProviderContainer &container, QObject *parent = nullptr);
    ~PrivateImageLoader() override;

    // Throws with the reason when the image cannot be fetched or decoded.
    QCoro::Task<QImage> load(QString url);
    // resolveImageUrl against the service base URL of the moment.
    QString resolve(const QString &url) const;

    // A stale kept image that was shown came back changed (`replace`) or gone (`forget`).
    void replace(const QString &url, QImage image);
    void forget(const QString &url);

signals:
    // Views showing `url` load it again.
    void imageChanged(const QString &url);

private:
    void keep(const QString &url, const QImage &image);
    std::shared_ptr<PrivateImageStore> sessionStore(const QString &baseUrl);

    ProviderContainer &m_container;
    std::map<QString, SharedFuture<LoadedImage>> m_inFlight;
    QCache<QString, QImage> m_kept{int(kKeptBytes / 1024)}; // costs in KiB
};

extern const Provider<std::shared_ptr<PrivateImageLoader>> privateImageLoaderProvider;
// The signed-in user whose disk cache the service's images go through; none while signed out.
extern const Provider<std::optional<QString>> privateImageUserProvider;

} // namespace quellory
