#include "features/attachments/public/private_images.h"

#include "core/api/api_config.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/time/app_clock.h"
#include "features/attachments/private_image_store.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/images/scaled_image_reader.h"
#include "platform/log/log.h"

#include <QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace quellory {

namespace {

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == u"https" ? 443 : url.scheme() == u"http" ? 80 : -1);
}

RequestOptions imageRequest(const QString &url)
{
    RequestOptions options;
    options.path = url;
    options.responseType = ResponseType::bytes;
    options.responseKind = ResponseKind::attachment;
    return options;
}

QImage decoded(const ScaledImage &scaled)
{
    if (scaled.image.isNull())
        throw std::runtime_error("the image could not be decoded");
    return scaled.image;
}

QCoro::Task<QImage> decodeBytes(QByteArray bytes)
{
    co_return decoded(co_await QtConcurrent::run(
        [bytes] { return readScaledImage(bytes, PrivateImageLoader::kLongestShownSide); }));
}

// The kept file is read off the window's thread too.
QCoro::Task<QImage> decodeFile(QString path)
{
    co_return decoded(co_await QtConcurrent::run([path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly)
                   ? readScaledImage(file.readAll(), PrivateImageLoader::kLongestShownSide)
                   : ScaledImage{};
    }));
}

QCoro::Task<LoadedImage> fetchImage(std::shared_ptr<HttpClient> client, QString url)
{
    const Response response = co_await sendApiRequest(std::move(client), imageRequest(url));
    co_return LoadedImage{co_await decodeBytes(response.bytes()), {}};
}

QByteArray headerOf(const HttpHeaders &headers, const char *name)
{
    return headers.value(QString::fromLatin1(name)).value_or(QString()).toLatin1();
}

struct Downloaded {
    QImage image;
    bool unchanged = false; // the service confirmed the kept bytes (304)
};

// Asks for the image, naming the kept copy's ETag so an unchanged image costs a 304, and keeps
// what comes. An image the service no longer has (404) is forgotten before the failure goes on.
QCoro::Task<Downloaded> download(std::shared_ptr<HttpClient> client, QString url,
                                 std::shared_ptr<PrivateImageStore> store,
                                 std::optional<PrivateImageStore::Record> kept, QDateTime now)
{
    RequestOptions options = imageRequest(url);
    if (kept && !kept->etag.isEmpty())
        options.headers.set(QStringLiteral("If-None-Match"), QString::fromLatin1(kept->etag));
    std::optional<Response> response;
    bool notModified = false;
    try {
        response = co_await sendApiRequest(std::move(client), std::move(options));
    } catch (const ApiError &error) {
        if (store->isClosed())
            throw PrivateImageSessionEnded();
        if (error.statusCode == 404)
            store->remove(url);
        if (error.statusCode != 304 || !kept)
            throw;
        notModified = true;
    }
    if (store->isClosed())
        throw PrivateImageSessionEnded();
    if (notModified) {
        store->revalidated(url, {}, now);
        co_return Downloaded{co_await decodeFile(kept->filePath), true};
    }
    const QByteArray bytes = response->bytes();
    QImage image = co_await decodeBytes(bytes);
    if (store->isClosed())
        throw PrivateImageSessionEnded();
    store->store(url, bytes, headerOf(response->headers, "ETag"),
                 PrivateImageStore::freshUntilOf(headerOf(response->headers, "Cache-Control"), now), now);
    co_return Downloaded{std::move(image), false};
}

// The kept copy as it is shown, or none when its file no longer decodes (it is then dropped, and
// the image is fetched again).
QCoro::Task<std::optional<QImage>> decodeKept(std::shared_ptr<PrivateImageStore> store, QString url,
                                              PrivateImageStore::Record kept)
{
    try {
        co_return co_await decodeFile(kept.filePath);
    } catch (const std::exception &) {
        logLine(QStringLiteral("[PrivateImages] a kept image no longer reads; fetching it again"));
        store->remove(url);
        co_return std::nullopt;
    }
}

QDateTime utcNow()
{
    return AppClock::now().toQDateTime().toUTC();
}

// Asks again about a stale image already shown: new bytes replace it in every view, an image the
// service no longer has leaves them (they show the failure when they load again), and any other
// failure (offline, a server error) leaves the kept image shown.
QCoro::Task<> revalidate(QPointer<PrivateImageLoader> loader, std::shared_ptr<HttpClient> client, QString url,
                         std::shared_ptr<PrivateImageStore> store, PrivateImageStore::Record kept)
{
    try {
        Downloaded fresh = co_await download(std::move(client), url, store, kept, utcNow());
        if (loader && !fresh.unchanged)
            loader->replace(url, std::move(fresh.image));
    } catch (const PrivateImageSessionEnded &) {
    } catch (const ApiError &error) {
        if (error.statusCode == 404 && loader)
            loader->forget(url);
        else
            logLine(QStringLiteral("[PrivateImages] revalidation failed; the kept image stays: ") +
                    QString::fromUtf8(error.what()));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[PrivateImages] revalidation failed; the kept image stays: ") +
                QString::fromUtf8(error.what()));
    }
}

// A kept image is shown at once; while it is fresh nothing is asked, and a stale one is shown and
// then asked about again, so the view never waits on the network for it.
QCoro::Task<LoadedImage> fetchKeptImage(std::shared_ptr<HttpClient> client, QString url,
                                        std::shared_ptr<PrivateImageStore> store)
{
    const QDateTime now = utcNow();
    if (const auto kept = store->find(url)) {
        if (auto image = co_await decodeKept(store, url, *kept)) {
            if (store->isClosed())
                throw PrivateImageSessionEnded();
            store->shown(url, now);
            LoadedImage loaded{std::move(*image), {}};
            if (!kept->isFresh(now))
                loaded.revalidate = [client, url, store, record = *kept](QPointer<PrivateImageLoader> loader) {
                    detach(revalidate(std::move(loader), client, url, store, record),
                           QStringLiteral("PrivateImageLoader.revalidate"));
                };
            co_return loaded;
        }
    }
    co_return LoadedImage{(co_await download(std::move(client), url, std::move(store), std::nullopt, now)).image, {}};
}

} // namespace

bool isOwnApiUrl(const QString &url, const QString &baseUrl)
{
    const QUrl target(url, QUrl::StrictMode);
    const QUrl base(baseUrl, QUrl::StrictMode);
    if (!target.isValid() || !base.isValid() || target.isRelative() || base.isRelative())
        return false;
    if (target.scheme() != base.scheme() || target.host() != base.host() || portOf(target) != portOf(base))
        return false;
    QString basePath = base.path();
    if (basePath.endsWith(u'/'))
        basePath.chop(1);
    const QString path = target.path();
    if (!path.startsWith(basePath))
        return false;
    static const QRegularExpression download(QStringLiteral("^/attachments/[A-Za-z0-9-]+/download$"));
    return download.match(path.mid(basePath.size())).hasMatch();
}

QString resolveImageUrl(const QString &url, const QString &baseUrl)
{
    QString text = url;
    for (const QLatin1String marker : {QLatin1String("?token="), QLatin1String("&token=")}) {
        if (const qsizetype at = text.indexOf(marker); at >= 0)
            text.truncate(at);
    }
    if (text.isEmpty()) // no picture yet (one still uploading): nothing to fetch, not the service's root
        return text;
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")))
        return text;
    return baseUrl + text;
}

PrivateImageLoader::PrivateImageLoader(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container)
{
}

PrivateImageLoader::~PrivateImageLoader() = default;

QCoro::Task<QImage> PrivateImageLoader::load(QString url)
{
    if (const QImage *kept = m_kept.object(url)) {
        QImage image = *kept;
        co_return image;
    }
    const QPointer<PrivateImageLoader> self(this);
    auto running = m_inFlight.find(url);
    if (running == m_inFlight.end()) {
        const QString baseUrl = m_container.read(apiConfigProvider)->baseUrl();
        // Credentials go only with the service's own attachment downloads.
        const std::shared_ptr<HttpClient> client =
            isOwnApiUrl(url, baseUrl) ? m_container.read(apiClientProvider)
                                      : std::make_shared<HttpClient>(m_container.read(httpTransportProvider));
        const auto store = isOwnApiUrl(url, baseUrl) ? sessionStore(baseUrl) : nullptr;
        running = m_inFlight
                      .emplace(url, SharedFuture<LoadedImage>(store ? fetchKeptImage(client, url, store)
                                                                    : fetchImage(client, url)))
                      .first;
    }
    const SharedFuture<LoadedImage> future = running->second;
    try {
        LoadedImage loaded = co_await future;
        // The first view to resume keeps the image and starts its revalidation after it, so what the
        // revalidation brings replaces it rather than being replaced by it.
        if (self && self->m_inFlight.erase(url)) {
            self->keep(url, loaded.image);
            if (loaded.revalidate)
                loaded.revalidate(self);
        }
        co_return loaded.image;
    } catch (...) {
        if (self)
            self->m_inFlight.erase(url);
        throw;
    }
}

std::shared_ptr<PrivateImageStore> PrivateImageLoader::sessionStore(const QString &baseUrl)
{
    const auto caches = m_container.read(windowImageCachesProvider);
    if (!caches)
        return nullptr;
    const auto userId = m_container.read(privateImageUserProvider);
    if (!userId)
        return nullptr;
    try {
        return std::dynamic_pointer_cast<PrivateImageStore>(caches->current()->session(baseUrl, *userId));
    } catch (const std::exception &error) {
        // Without its disk cache the image is still shown, fetched each time.
        logLine(QStringLiteral("[PrivateImages] no disk cache: ") + QString::fromUtf8(error.what()));
        return nullptr;
    }
}

QString PrivateImageLoader::resolve(const QString &url) const
{
    return resolveImageUrl(url, m_container.read(apiConfigProvider)->baseUrl());
}

void PrivateImageLoader::keep(const QString &url, const QImage &image)
{
    m_kept.insert(url, new QImage(image), int(std::max<qint64>(1, image.sizeInBytes() / 1024)));
}

void PrivateImageLoader::replace(const QString &url, QImage image)
{
    keep(url, image);
    emit imageChanged(url);
}

void PrivateImageLoader::forget(const QString &url)
{
    m_kept.remove(url);
    emit imageChanged(url);
}

const Provider<std::optional<QString>>
    privateImageUserProvider(QStringLiteral("privateImageUserProvider"),
                             [](Ref &ref) -> std::optional<QString> {
                                 const AuthState state = ref.watch(authStateProvider);
                                 if (!state.isSignedIn() || state.user->id.isEmpty())
                                     return std::nullopt;
                                 return state.user->id;
                             });

const Provider<std::shared_ptr<PrivateImageLoader>>
    privateImageLoaderProvider(QStringLiteral("privateImageLoaderProvider"), [](Ref &ref) {
        ref.watch(apiClientProvider);
        return std::make_shared<PrivateImageLoader>(ref.container());
    }, KeepAlive::yes);

} // namespace quellory
