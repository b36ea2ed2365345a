#include "features/attachments/private_images.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "platform/http/http_client.h"
#include "platform/images/scaled_image_reader.h"

#include <QCoroFuture>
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

QCoro::Task<QImage> fetchImage(std::shared_ptr<HttpClient> client, QString url)
{
    RequestOptions options;
    options.path = url;
    options.responseType = ResponseType::bytes;
    options.responseKind = ResponseKind::attachment;
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const QByteArray bytes = response.bytes();
    const ScaledImage decoded = co_await QtConcurrent::run(
        [bytes] { return readScaledImage(bytes, PrivateImageLoader::kLongestShownSide); });
    if (decoded.image.isNull())
        throw std::runtime_error("the image could not be decoded");
    co_return decoded.image;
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
        running = m_inFlight.emplace(url, SharedFuture<QImage>(fetchImage(client, url))).first;
    }
    const SharedFuture<QImage> future = running->second;
    try {
        QImage image = co_await future;
        if (self) {
            self->m_inFlight.erase(url);
            self->keep(url, image);
        }
        co_return image;
    } catch (...) {
        if (self)
            self->m_inFlight.erase(url);
        throw;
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

const Provider<std::shared_ptr<PrivateImageLoader>>
    privateImageLoaderProvider(QStringLiteral("privateImageLoaderProvider"), [](Ref &ref) {
        ref.watch(apiClientProvider);
        return std::make_shared<PrivateImageLoader>(ref.container());
    }, KeepAlive::yes);

} // namespace quellory
