#include "platform/http/url_safety.h"

#include <gtest/gtest.h>

using namespace quellory;

TEST(UrlSafety, PagesOpenOnlyOverHttpsOrOnThisMachine)
{
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://accounts.example.com/o/oauth2/auth?state=x", true},
        {"HTTPS://accounts.example.com/", true},
        {"http://127.0.0.1:41879/auth/google/authorize", true},
        {"http://127.8.9.10/page", true},
        {"http://localhost:8080/page", true},
        {"http://[::1]:9000/page", true},
        {"http://accounts.example.com/page", false},
        {"http://10.0.0.5/page", false},
        {"http://127.0.0.1.example.com/page", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"quellory://auth/callback?code=1", false},
        {"https:///no-host", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSecureOrLoopback(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;
}

TEST(UrlSafety, TheLogKeepsALinksSchemeHostAndPathOnly)
{
    const struct {
        const char *link;
        const char *logged;
    } cases[] = {
        {"quellory://auth/callback?code=s3cret&state=abc#frag", "quellory://auth/callback"},
        {"quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e", "quellory://tasks/0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"https://user:password@example.com/tasks/x?token=t", "https://example.com/tasks/x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(linkForLog(QUrl(QString::fromUtf8(c.link))).toStdString(), c.logged) << c.link;
}
