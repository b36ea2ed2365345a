// Which image URLs get the session's credentials, and how stored image URLs are resolved.
#include "features/attachments/public/private_images.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// An address counts as own when scheme, host and port match the base, and the path is the base
// path followed by exactly /attachments/, an identifier and /download. The query takes no part in
// the decision. Port 443 written out equals the https default, so that row still matches, while
// 8443 does not.
TEST(PrivateImages, OnlyTheServicesOwnAttachmentDownloadsAreOwn)
{
    const QString base = QStringLiteral("https://api.example.com/v1");
    const std::tuple<const char *, const char *, bool> cases[] = {
        {"https://api.example.com/v1/attachments/a-1B2/download", "plain", true},
        {"https://api.example.com/v1/attachments/abc/download?size=40&x=1", "with a query", true},
        {"https://api.example.com:443/v1/attachments/abc/download", "default port written", true},
        {"https://cdn.example.com/v1/attachments/abc/download", "another host", false},
        {"https://api.example.com:8443/v1/attachments/abc/download", "another port", false},
        {"http://api.example.com/v1/attachments/abc/download", "another scheme", false},
        {"https://api.example.com/v1/attachments/abc/download/more", "a further segment", false},
        {"https://api.example.com/v1/attachments/a_b/download", "an underscore", false},
        {"https://api.example.com/v1/attachments/abc/Download", "case matters", false},
        {"https://api.example.com/attachments/abc/download", "outside the base path", false},
        {"https://api.example.com/v1/attachments//download", "no identifier", false},
        {"/v1/attachments/abc/download", "relative", false},
        {"not a url at all", "unparsable", false},
    };
    // The reason is streamed into the assertion, so a failing row names itself without a trace per
    // case.
    for (const auto &[url, why, own] : cases)
        EXPECT_EQ(isOwnApiUrl(QString::fromLatin1(url), base), own) << why;
    EXPECT_TRUE(isOwnApiUrl(QStringLiteral("https://api.example.com/v1/attachments/abc/download"),
                            QStringLiteral("https://api.example.com/v1/")))
        << "one trailing slash of the base path is ignored";
    // This base has no path and its own port, so the attachments path sits directly under the
    // host. Plain http is accepted here because the base itself uses it: the scheme is compared
    // with the base, not required to be https.
    EXPECT_TRUE(isOwnApiUrl(QStringLiteral("http://127.0.0.1:8080/attachments/abc/download"),
                            QStringLiteral("http://127.0.0.1:8080")));
}

// The cut runs from the token to the end of the address, not over that one parameter:
// "?w=2&token=t&h=3" becomes "?w=2" and h=3 goes too. When the token comes first, the question
// mark goes with it. What is left empty stays empty and gets no base prefix, so "?token=t" does
// not turn into the address of the service itself.
TEST(PrivateImages, ResolvingDropsTheTokenAndPrefixesRelativePaths)
{
    const QString base = QStringLiteral("https://api.example.com/v1");
    const std::pair<const char *, const char *> cases[] = {
        {"/attachments/abc/download?token=t&w=2", "https://api.example.com/v1/attachments/abc/download"},
        {"https://cdn.example.com/p.png?w=2&token=t&h=3", "https://cdn.example.com/p.png?w=2"},
        {"http://cdn.example.com/p.png", "http://cdn.example.com/p.png"},
        {"/attachments/abc/download", "https://api.example.com/v1/attachments/abc/download"},
        {"", ""}, // a picture still uploading has no address yet
        {"?token=t", ""},
    };
    for (const auto &[url, resolved] : cases)
        EXPECT_EQ(resolveImageUrl(QString::fromLatin1(url), base), QString::fromLatin1(resolved)) << url;
}

// Images are decoded at no more than the size they are shown at, and the decoded ones kept take at
// most the memory budget: the least recently viewed are fetched again, the latest come from memory.
// (Two hundred full-size photos were once kept, decoded on the window's thread.)
TEST(PrivateImages, TheLoaderKeepsImagesAtShownSizeWithinItsBudget)
{
    VirtualScheduler scheduler;
    auto service = std::make_shared<FakeTransport>();
    // The photo is larger than the loader's limit and has a 2:1 shape. Scaled to 2048 wide, the
    // factor is 0.512 and 2000 becomes 1024, which is the size expected below.
    QImage photo(4000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    // The same bytes answer all requests, so the address alone tells the images apart. The lambda
    // keeps its own copy of the array.
    service->setHandler(
        [png](const RequestOptions &) { return FakeTransport::Answer::bytes(png, "image/png"); });
    // The base address matches the addresses built below, and the client sits on the fake
    // transport, whose request log shows whether an image came from memory.
    ProviderContainer container(
        scheduler,
        std::vector<Override>{apiConfigProvider.overrideWithValue(std::make_shared<ApiConfig>(
                                  ApiConfig::Dependencies{}, QStringLiteral("https://api.test"))),
                              apiClientProvider.overrideWithValue(std::make_shared<HttpClient>(service))});
    const auto loader = container.read(privateImageLoaderProvider);
    const auto url = [](int i) { return QStringLiteral("https://api.test/attachments/a%1/download").arg(i); };
    // 2048 x 1024 at 4 bytes a pixel: 8 MiB each, so 8 fit in 64 MiB.
    for (int i = 0; i < 20; ++i) {
        // Each load runs to its end before the next starts, so the order of use is exactly 0 to 19
        // and the last eight, 12 to 19, are the ones that fit.
        const QImage image = testing::runToEnd(loader->load(url(i)));
        ASSERT_EQ(image.size(), QSize(2048, 1024)) << i;
    }
    EXPECT_EQ(service->requests().size(), 20u);
    testing::runToEnd(loader->load(url(19)));
    EXPECT_EQ(service->requests().size(), 20u) << "the latest is kept";
    // Image 0 had to give way by the ninth load at the latest, since nine images take 72 MiB.
    // Asking for it again therefore costs one more request.
    testing::runToEnd(loader->load(url(0)));
    EXPECT_EQ(service->requests().size(), 21u) << "the first went to stay within the budget";
}

} // namespace
} // namespace quellory
