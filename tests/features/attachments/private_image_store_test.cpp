// The disk half of private images: kept per user and window, revalidated with the service's ETag,
// forgotten when the service no longer has an image, and deleted for the user who signs out only.
#include "features/attachments/private_image_store.h"
#include "features/attachments/private_images.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

const QString base = QStringLiteral("https://api.test");
const QString photoUrl = base + QStringLiteral("/attachments/p1/download");
const QString etag = QStringLiteral("\"v1\"");

QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A service whose downloads carry an ETag and, when a case sets one, a Cache-Control; a request
// naming the tag is answered 304 without the bytes.
class PrivateImageStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        service->setHandler([this](const RequestOptions &request) {
            if (gone)
                return FakeTransport::Answer::empty(404);
            FakeTransport::Answer answer =
                request.headers.value(QStringLiteral("If-None-Match")) == etag
                    ? FakeTransport::Answer::empty(304)
                    : FakeTransport::Answer::bytes(png, QStringLiteral("image/png"));
            answer.headers.set(QStringLiteral("ETag"), etag);
            if (!cacheControl.isEmpty())
                answer.headers.set(QStringLiteral("Cache-Control"), cacheControl);
            if (hold)
                return std::move(answer).held();
            return answer;
        });
    }

    QString imagesDir() const { return dir.path() + QStringLiteral("/images"); }

    std::unique_ptr<ProviderContainer> containerFor(const QString &userId,
                                                    std::shared_ptr<WindowImageCaches> window = nullptr)
    {
        return std::make_unique<ProviderContainer>(
            scheduler, std::vector<Override>{
                           apiConfigProvider.overrideWithValue(
                               std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, base)),
                           apiClientProvider.overrideWithValue(std::make_shared<HttpClient>(service)),
                           windowImageCachesProvider.overrideWithValue(window ? window : caches),
                           privateImageUserProvider.overrideWithValue(std::optional<QString>(userId))});
    }

    // A loader as a window opened afresh has it: nothing in memory.
    QImage loadAsNewWindow(const QString &url = photoUrl, const QString &userId = QStringLiteral("u1"),
                           std::shared_ptr<WindowImageCaches> window = nullptr)
    {
        auto container = containerFor(userId, std::move(window));
        PrivateImageLoader loader(*container);
        return testing::runToEnd(loader.load(url));
    }

    std::shared_ptr<WindowImageCaches> anotherWindow()
    {
        return std::make_shared<WindowImageCaches>(
            PrivateImageCaches::windowOwner(QStringLiteral("w2")), imagesDir(),
            [this](const QString &key) { return std::make_shared<PrivateImageStore>(imagesDir(), key); });
    }

    std::size_t downloads() const { return service->requests().size(); }
    QString sentTag() const
    {
        return service->lastRequest().headers.value(QStringLiteral("If-None-Match")).value_or(QString());
    }

    QStringList userFolders() const { return QDir(imagesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> service = std::make_shared<FakeTransport>();
    QByteArray png = pngOf(QSize(40, 30));
    QString cacheControl;
    bool gone = false;
    bool hold = false;
    std::shared_ptr<WindowImageCaches> caches = std::make_shared<WindowImageCaches>(
        PrivateImageCaches::primaryOwner(), dir.path() + QStringLiteral("/images"),
        [this](const QString &key) { return std::make_shared<PrivateImageStore>(imagesDir(), key); });
};

TEST_F(PrivateImageStoreTest, AKeptImageIsShownFreshRevalidatedWhenStaleAndForgottenWhenGone)
{
    cacheControl = QStringLiteral("max-age=600");
    EXPECT_EQ(loadAsNewWindow().size(), QSize(40, 30));
    ASSERT_EQ(downloads(), 1u);
    EXPECT_TRUE(sentTag().isEmpty()) << "nothing kept yet";
    EXPECT_EQ(loadAsNewWindow().size(), QSize(40, 30));
    EXPECT_EQ(downloads(), 1u) << "fresh: shown from disk without asking";

    // Kept without a lifetime: asked again with its tag, and a 304 shows the kept bytes.
    const QString sketchUrl = base + QStringLiteral("/attachments/p2/download");
    cacheControl = QStringLiteral("no-cache");
    service->clearRequests();
    loadAsNewWindow(sketchUrl);
    EXPECT_EQ(loadAsNewWindow(sketchUrl).size(), QSize(40, 30)) << "a 304 answer carries no bytes";
    ASSERT_EQ(downloads(), 2u);
    EXPECT_EQ(sentTag(), etag);

    gone = true;
    EXPECT_ANY_THROW(loadAsNewWindow(sketchUrl));
    gone = false;
    service->clearRequests();
    loadAsNewWindow(sketchUrl);
    EXPECT_TRUE(sentTag().isEmpty()) << "the service's 404 made the cache forget the image";
}

TEST_F(PrivateImageStoreTest, TwoViewsOfALoadingImageShareOneDownload)
{
    hold = true;
    auto container = containerFor(QStringLiteral("u1"));
    PrivateImageLoader loader(*container);
    auto first = loader.load(photoUrl);
    auto second = loader.load(photoUrl);
    for (int i = 0; i < 100 && service->heldCount() == 0; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(service->heldCount(), 1u);
    service->releaseAll();
    EXPECT_EQ(testing::runToEnd(std::move(first)).size(), QSize(40, 30));
    EXPECT_EQ(testing::runToEnd(std::move(second)).size(), QSize(40, 30));
    EXPECT_EQ(downloads(), 1u);
}

TEST_F(PrivateImageStoreTest, ClosingTheSessionMidLoadEndsTheLoadQuietlyAndKeepsNothing)
{
    hold = true;
    auto container = containerFor(QStringLiteral("u1"));
    PrivateImageLoader loader(*container);
    auto loading = loader.load(photoUrl);
    for (int i = 0; i < 100 && service->heldCount() == 0; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(service->heldCount(), 1u);
    const auto set = caches->current();
    testing::runToEnd(set->clear(false));
    service->releaseAll();
    EXPECT_THROW(testing::runToEnd(std::move(loading)), PrivateImageSessionEnded);
    ASSERT_EQ(userFolders().size(), 1);
    const QDir folder(imagesDir() + QLatin1Char('/') + userFolders().first());
    EXPECT_EQ(folder.entryList(QDir::Files).filter(QStringLiteral("index")).size(),
              folder.entryList(QDir::Files).size())
        << "no image file was written after the close";
    EXPECT_NE(caches->current(), set) << "the next session gets a fresh set";
}

TEST_F(PrivateImageStoreTest, SignOutDeletesTheUsersFoldersAndSparesTheOtherUsers)
{
    // Ada in this window, and Bo signed in on another window of this computer.
    const auto boWindow = anotherWindow();
    loadAsNewWindow(photoUrl, QStringLiteral("u1"));
    loadAsNewWindow(photoUrl, QStringLiteral("u2"), boWindow);
    ASSERT_EQ(userFolders().size(), 2);
    for (const auto &name : userFolders())
        EXPECT_EQ(int(QFileInfo(imagesDir() + QLatin1Char('/') + name).permissions()) & 0x0077, 0)
            << "private folder";
    const auto u2Folder = boWindow->current()->sessionKey(base, QStringLiteral("u2"));

    testing::runToEnd(caches->current()->clear(true, PrivateImageScope{base, QStringLiteral("u1")}));
    EXPECT_EQ(userFolders(), QStringList{u2Folder});
    service->clearRequests();
    cacheControl = QStringLiteral("max-age=600");
    loadAsNewWindow(photoUrl, QStringLiteral("u1"));
    EXPECT_EQ(downloads(), 1u) << "the signed-out user's images are fetched anew";
}

TEST(PrivateImageFreshness, CacheControlGrantsMaxAgeUnlessItForbidsKeeping)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    struct Case {
        const char *header;
        qint64 seconds; // -1: none
    };
    const Case cases[] = {{"max-age=60", 60},
                          {"private, max-age=3600", 3600},
                          {"no-cache, max-age=60", -1},
                          {"no-store", -1},
                          {"", -1},
                          {"s-maxage=60", -1},
                          {"Max-Age = 5", 5}};
    for (const auto &c : cases) {
        const auto until = PrivateImageStore::freshUntilOf(c.header, now);
        EXPECT_EQ(until.isValid() ? now.secsTo(until) : -1, c.seconds) << c.header;
    }
}

} // namespace
} // namespace quellory
