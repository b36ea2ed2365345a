// Which image URLs get the session's credentials, and how stored image URLs are resolved.
#include "features/attachments/private_images.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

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
    for (const auto &[url, why, own] : cases)
        EXPECT_EQ(isOwnApiUrl(QString::fromLatin1(url), base), own) << why;
    EXPECT_TRUE(isOwnApiUrl(QStringLiteral("https://api.example.com/v1/attachments/abc/download"),
                            QStringLiteral("https://api.example.com/v1/")))
        << "one trailing slash of the base path is ignored";
    EXPECT_TRUE(isOwnApiUrl(QStringLiteral("http://127.0.0.1:8080/attachments/abc/download"),
                            QStringLiteral("http://127.0.0.1:8080")));
}

TEST(PrivateImages, ResolvingDropsTheTokenAndPrefixesRelativePaths)
{
    const QString base = QStringLiteral("https://api.example.com/v1");
    const std::pair<const char *, const char *> cases[] = {
        {"/attachments/abc/download?token=t&w=2", "https://api.example.com/v1/attachments/abc/download"},
        {"https://cdn.example.com/p.png?w=2&token=t&h=3", "https://cdn.example.com/p.png?w=2"},
        {"http://cdn.example.com/p.png", "http://cdn.example.com/p.png"},
        {"/attachments/abc/download", "https://api.example.com/v1/attachments/abc/download"},
    };
    for (const auto &[url, resolved] : cases)
        EXPECT_EQ(resolveImageUrl(QString::fromLatin1(url), base), QString::fromLatin1(resolved)) << url;
}

} // namespace
} // namespace quellory
