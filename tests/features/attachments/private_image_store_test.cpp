// The disk half of private images: kept per user and window, revalidated with the service's ETag,
// forgotten when the service no longer has an image, and deleted for the user who signs out only.
#include "features/attachments/private_image_store.h"
#include "features/attachments/public/private_images.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/time/app_clock.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace quellory {
namespace {

const QString base = QStringLiteral("https://api.test");
// Built from `base`, which has to be defined above it: globals of one file are initialized in the
// order they are written.
const QString photoUrl = base + QStringLiteral("/attachments/p1/download");
// The inner quotes belong to the tag as HTTP writes it, so it can be compared with If-None-Match
// as it stands.
const QString etag = QStringLiteral("\"v1\"");

// Gives real PNG bytes, since the loader has to decode what it gets. The images differ only in
// size, and the tests use that size to tell which one was shown.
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
    // The handler reads the fixture's members on each request, so a test changes the service by
    // setting a flag, even between two loads. When several flags are set, `gone` wins over
    // `offline`, and that over `serverError`.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        service->setHandler([this](const RequestOptions &request) {
            if (gone)
                return FakeTransport::Answer::empty(404);
            if (offline)
                return FakeTransport::Answer::fail(HttpErrorKind::connectionError, QStringLiteral("offline"));
            if (serverError)
                return FakeTransport::Answer::empty(503);
            // A 304 needs a matching tag and no override. With etagOverride at "v2", a request
            // naming "v1" gets the current bytes with the new tag.
            FakeTransport::Answer answer =
                request.headers.value(QStringLiteral("If-None-Match")) == etag && etagOverride.isEmpty()
                    ? FakeTransport::Answer::empty(304)
                    : FakeTransport::Answer::bytes(png, QStringLiteral("image/png"));
            answer.headers.set(QStringLiteral("ETag"), etagOverride.isEmpty() ? etag : etagOverride);
            // Left empty, the answer has no Cache-Control header at all, which is not the same as
            // one with an empty value.
            if (!cacheControl.isEmpty())
                answer.headers.set(QStringLiteral("Cache-Control"), cacheControl);
            // The answer is already made up at this point and only its delivery waits for
            // releaseAll. Clearing `hold` later affects new requests, not those already held.
            if (hold)
                return std::move(answer).held();
            return answer;
        });
    }

    QString imagesDir() const { return dir.path() + QStringLiteral("/images"); }

    // Containers made here share the fixture's service and, unless another window is passed, its
    // caches. What differs between them is the signed-in user, so a new container sees the same
    // disk.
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
        // The loader works on the container, so the container is declared first and outlives it.
        auto container = containerFor(userId, std::move(window));
        PrivateImageLoader loader(*container);
        return testing::runToEnd(loader.load(url));
    }

    // Has an owner name and stores of its own but the same images folder, as two windows on one
    // computer do.
    std::shared_ptr<WindowImageCaches> anotherWindow()
    {
        return std::make_shared<WindowImageCaches>(
            PrivateImageCaches::windowOwner(QStringLiteral("w2")), imagesDir(),
            [this](const QString &key) { return std::make_shared<PrivateImageStore>(imagesDir(), key); });
    }

    // The cast gives null if the session is not backed by a PrivateImageStore. The set is asked
    // for anew on each call because clearing replaces the current one.
    std::shared_ptr<PrivateImageStore> storeOf(const QString &userId = QStringLiteral("u1"))
    {
        return std::dynamic_pointer_cast<PrivateImageStore>(caches->current()->session(base, userId));
    }

    // Lets the work a load left behind it (a revalidation, decoding on a worker) run: until `done`,
    // or for a while when nothing is to be seen.
    void settle(const std::function<bool()> &done, std::chrono::milliseconds patience)
    {
        // Runs the event loop by hand and sleeps a millisecond between rounds so that workers get
        // their turn. Running out of patience is not a failure here; the checks after the call
        // decide.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < patience.count()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
    }

    // Counts requests since the last clearRequests, whatever they were answered, a 304 or an error
    // included.
    std::size_t downloads() const { return service->requests().size(); }
    // Empty when the last request had no If-None-Match. There must have been a request for this to
    // mean anything.
    QString sentTag() const
    {
        return service->lastRequest().headers.value(QStringLiteral("If-None-Match")).value_or(QString());
    }

    QStringList userFolders() const { return QDir(imagesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    // The order of the members matters: the caches at the end take their path from this folder,
    // and the clock override needs the clock above it.
    QTemporaryDir dir;
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> service = std::make_shared<FakeTransport>();
    QByteArray png = pngOf(QSize(40, 30));
    QString cacheControl;
    QString etagOverride; // the tag new bytes come with
    bool gone = false;
    bool offline = false;
    bool serverError = false;
    bool hold = false;
    // Stands still unless a test advances it, so the age of an image does not depend on how long
    // the test takes.
    ManualClock clock{ManualClock::defaultStart()};
    AppClock::Override appClock{clock};
    // The factory builds one store per session key, all under the same images folder. It captures
    // the fixture, which owns the caches.
    std::shared_ptr<WindowImageCaches> caches = std::make_shared<WindowImageCaches>(
        PrivateImageCaches::primaryOwner(), dir.path() + QStringLiteral("/images"),
        [this](const QString &key) { return std::make_shared<PrivateImageStore>(imagesDir(), key); });
};

TEST_F(PrivateImageStoreTest, AFreshKeptImageIsShownFromDiskWithoutAsking)
{
    // Ten minutes of freshness on a clock that does not move: the second load falls well inside
    // them.
    cacheControl = QStringLiteral("max-age=600");
    EXPECT_EQ(loadAsNewWindow().size(), QSize(40, 30));
    ASSERT_EQ(downloads(), 1u);
    EXPECT_TRUE(sentTag().isEmpty()) << "nothing kept yet";
    EXPECT_EQ(loadAsNewWindow().size(), QSize(40, 30));
    EXPECT_EQ(downloads(), 1u) << "fresh: shown from disk without asking";
}

// A stale image is shown from disk at once, then asked about with its tag behind it: new bytes
// replace it in the views, a 404 takes it away (the next load shows the failure), and an outage
// leaves the kept image shown.
TEST_F(PrivateImageStoreTest, AStaleKeptImageShowsAtOnceAndIsRevalidatedBehindIt)
{
    enum class Answer { unchanged, changed, gone, offline, serverError };
    struct Case {
        const char *name;
        Answer answer;
        bool viewsReload;
        QSize nextLoad; // empty: the next load fails
    };
    // Only new bytes and a 404 change what the views show. A 304 or an outage must pass unnoticed,
    // with the 40 by 30 image still there on the next load.
    const Case cases[] = {
        {"304", Answer::unchanged, false, QSize(40, 30)},
        {"new bytes", Answer::changed, true, QSize(20, 10)},
        {"404", Answer::gone, true, QSize()},
        {"offline", Answer::offline, false, QSize(40, 30)},
        {"503", Answer::serverError, false, QSize(40, 30)},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A URL of its own for each case, s1 to s5, so none finds an image an earlier case kept.
        const QString url = base + QStringLiteral("/attachments/s%1/download").arg(++n);
        png = pngOf(QSize(40, 30));
        // The first load of each case needs a healthy service, whatever the case before it had
        // set.
        gone = offline = serverError = false;
        // With no-cache the image is kept but stale from the start, so the next load has a reason
        // to ask.
        cacheControl = QStringLiteral("no-cache");
        loadAsNewWindow(url);

        auto container = containerFor(QStringLiteral("u1"));
        PrivateImageLoader loader(*container);
        QStringList changed;
        QObject::connect(&loader, &PrivateImageLoader::imageChanged, &loader,
                         [&changed](const QString &u) { changed.append(u); });
        switch (c.answer) {
        case Answer::unchanged: break;
        // Changing the bytes alone would not do: the request names "v1", and without the override
        // the handler would still answer 304.
        case Answer::changed: png = pngOf(QSize(20, 10)); etagOverride = QStringLiteral("\"v2\""); break;
        case Answer::gone: gone = true; break;
        case Answer::offline: offline = true; break;
        case Answer::serverError: serverError = true; break;
        }
        // Set before the load, so the service cannot answer until released; an image that arrives
        // meanwhile can only be the kept one.
        hold = true;
        // The first download is forgotten, so the count below covers the revalidation alone.
        service->clearRequests();
        EXPECT_EQ(testing::runToEnd(loader.load(url)).size(), QSize(40, 30)) << "shown before the service answers";
        hold = false;
        service->releaseAll();
        // When a change is expected the wait ends as soon as it is reported, and five seconds is
        // only the limit. When none is expected the full 300 ms pass, to give a wrong report time
        // to appear.
        settle([&] { return !changed.isEmpty(); }, std::chrono::milliseconds(c.viewsReload ? 5000 : 300));
        etagOverride.clear();
        ASSERT_EQ(downloads(), 1u);
        // In all five cases the question carries the tag kept with the first download.
        EXPECT_EQ(sentTag(), etag);
        EXPECT_EQ(changed, c.viewsReload ? QStringList{url} : QStringList{});

        // A default QSize counts as empty and stands for a load that must fail.
        if (c.nextLoad.isEmpty()) {
            EXPECT_ANY_THROW(testing::runToEnd(loader.load(url)));
            // The service has the image again, so the next load succeeds. What matters is that it
            // asks without a tag.
            gone = false;
            service->clearRequests();
            loadAsNewWindow(url);
            EXPECT_TRUE(sentTag().isEmpty()) << "the service's 404 made the cache forget the image";
        } else {
            EXPECT_EQ(testing::runToEnd(loader.load(url)).size(), c.nextLoad);
            EXPECT_EQ(loadAsNewWindow(url).size(), c.nextLoad) << "and from disk in a new window";
        }
    }
}

TEST_F(PrivateImageStoreTest, AKeptFileThatNoLongerReadsIsFetchedAgain)
{
    cacheControl = QStringLiteral("max-age=600");
    loadAsNewWindow();
    // Asks the store for the file's path, so the test does not depend on how files are named.
    const auto kept = storeOf()->find(photoUrl);
    ASSERT_TRUE(kept);
    QFile file(kept->filePath);
    // Truncating spoils the content while the store's entry for the image stays as it was.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not an image");
    file.close();
    service->clearRequests();
    // By its max-age the entry is still fresh, so trusting it alone would show the broken file
    // without a request. The loader has to notice that the file does not decode.
    EXPECT_EQ(loadAsNewWindow().size(), QSize(40, 30));
    EXPECT_EQ(downloads(), 1u);
    // Naming the tag here would bring a 304 without bytes, and there would be no image left to
    // show.
    EXPECT_TRUE(sentTag().isEmpty()) << "the damaged copy is dropped, not revalidated";
}

// After every download the folder keeps the images shown in the last 30 days, and of those the 200
// shown most recently.
TEST_F(PrivateImageStoreTest, TheCacheKeepsThe200MostRecentImagesShownWithin30Days)
{
    // More than three years, so within this test images do not go stale and leave the cache only
    // through the cleanup.
    cacheControl = QStringLiteral("max-age=99999999");
    const auto urlOf = [](int i) { return base + QStringLiteral("/attachments/n%1/download").arg(i); };
    {
        auto container = containerFor(QStringLiteral("u1"));
        PrivateImageLoader loader(*container);
        // The <= is meant: it loads one image more than fits, n0 to n200 for a capacity of 200.
        for (int i = 0; i <= PrivateImageStore::kCapacity; ++i) {
            // A second between loads gives each image its own time of showing, so it is clear
            // which is the oldest.
            clock.advance(std::chrono::seconds(1));
            testing::runToEnd(loader.load(urlOf(i)));
        }
    }
    const auto store = storeOf();
    EXPECT_FALSE(store->find(urlOf(0))) << "the 201st image pushed out the one shown longest ago";
    EXPECT_TRUE(store->find(urlOf(1)));
    EXPECT_TRUE(store->find(urlOf(PrivateImageStore::kCapacity)));

    // After 29 days n5 is still kept and is shown again, which starts its 30 days anew. Two days
    // later it was last shown 2 days ago, while n6 has gone 31 days without being shown.
    clock.advance(std::chrono::hours(24 * 29));
    loadAsNewWindow(urlOf(5)); // shown again: stays
    clock.advance(std::chrono::hours(24 * 2));
    // n999 was not loaded before, so it has to be downloaded; a load from disk would not set off
    // the cleanup.
    loadAsNewWindow(urlOf(999)); // a download: the cleanup runs
    EXPECT_TRUE(store->find(urlOf(5)));
    EXPECT_TRUE(store->find(urlOf(999)));
    EXPECT_FALSE(store->find(urlOf(6))) << "not shown for 31 days";
}

TEST_F(PrivateImageStoreTest, TwoViewsOfALoadingImageShareOneDownload)
{
    // Keeps the first download open while the second view asks for the same image.
    hold = true;
    auto container = containerFor(QStringLiteral("u1"));
    PrivateImageLoader loader(*container);
    auto first = loader.load(photoUrl);
    auto second = loader.load(photoUrl);
    // The request goes out only once the event loop runs. The limit of 100 rounds lets the test
    // fail at the ASSERT below instead of hanging.
    for (int i = 0; i < 100 && service->heldCount() == 0; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(service->heldCount(), 1u);
    service->releaseAll();
    // Both tasks get the image from the one answer; neither is left waiting or failed.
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
    // Held from before the clear for the comparison at the end. Keeping the old set alive also
    // means a new one cannot turn up at the same address and look equal.
    const auto set = caches->current();
    // With false the session is closed but its folder stays, which is why one folder is still
    // expected below.
    testing::runToEnd(set->clear(false));
    // The bytes arrive only now, after the close, and must be neither shown nor written.
    service->releaseAll();
    // An exception type of its own lets a caller tell a closed session from a failed download.
    EXPECT_THROW(testing::runToEnd(std::move(loading)), PrivateImageSessionEnded);
    ASSERT_EQ(userFolders().size(), 1);
    const QDir folder(imagesDir() + QLatin1Char('/') + userFolders().first());
    // Every file in the folder must have "index" in its name; an empty folder passes as well.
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
    // The same URL for another user makes a second folder, so kept images are not shared between
    // users.
    loadAsNewWindow(photoUrl, QStringLiteral("u2"), boWindow);
    ASSERT_EQ(userFolders().size(), 2);
    // In Qt's permission flags 0x0077 covers the group and all others, so none of their bits may
    // be set.
    for (const auto &name : userFolders())
        EXPECT_EQ(int(QFileInfo(imagesDir() + QLatin1Char('/') + name).permissions()) & 0x0077, 0)
            << "private folder";
    // A user's folder is named after the session key, so the check below can say which one must
    // remain.
    const auto u2Folder = boWindow->current()->sessionKey(base, QStringLiteral("u2"));

    // With true the files are deleted, and the scope limits this to u1 on this service. The folder
    // made from the other window lies in the same place and must stay.
    testing::runToEnd(caches->current()->clear(true, PrivateImageScope{base, QStringLiteral("u1")}));
    EXPECT_EQ(userFolders(), QStringList{u2Folder});
    service->clearRequests();
    cacheControl = QStringLiteral("max-age=600");
    loadAsNewWindow(photoUrl, QStringLiteral("u1"));
    EXPECT_EQ(downloads(), 1u) << "the signed-out user's images are fetched anew";
}

// Uses the static function alone, without a store or a service.
TEST(PrivateImageFreshness, CacheControlGrantsMaxAgeUnlessItForbidsKeeping)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    struct Case {
        const char *header;
        qint64 seconds; // -1: none
    };
    // A lifetime counts only if nothing forbids reuse: "no-cache, max-age=60" gives none. s-maxage
    // is meant for shared caches and is not taken for max-age. Upper case and spaces around the =
    // do not matter, so "Max-Age = 5" gives 5 seconds.
    const Case cases[] = {{"max-age=60", 60},
                          {"private, max-age=3600", 3600},
                          {"no-cache, max-age=60", -1},
                          {"no-store", -1},
                          {"", -1},
                          {"s-maxage=60", -1},
                          {"Max-Age = 5", 5}};
    for (const auto &c : cases) {
        const auto until = PrivateImageStore::freshUntilOf(c.header, now);
        // An invalid time means no freshness was granted and is turned into -1; otherwise the
        // distance from the fixed `now` is compared, 60 for "max-age=60".
        EXPECT_EQ(until.isValid() ? now.secsTo(until) : -1, c.seconds) << c.header;
    }
}

} // namespace
} // namespace quellory
