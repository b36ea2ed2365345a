// Markdown through cmark-gfm: the extensions, raw HTML left out, images as alt text, and which
// links may be opened.

#include "ui/controls/markdown_text.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

QString render(const QString &markdown)
{
    return markdownToRichText(markdown, MarkdownStyle{QStringLiteral("#555555"), QStringLiteral("#111111")});
}

TEST(MarkdownText, RendersTheGitHubExtensions)
{
    const QString html = render(QStringLiteral("# Notes\n\n**bold** and *soft*\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n"
                                               "~~gone~~ and https://example.com\n\n- [x] done\n"));
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>Notes</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<strong>bold</strong>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<em>soft</em>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<table>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<del>gone</del>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"https://example.com\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("checked")));
    EXPECT_TRUE(html.contains(QStringLiteral("color: #555555"))) << "body text in the secondary ink";
    EXPECT_TRUE(html.contains(QStringLiteral("color: #111111"))) << "strong text and headings in the ink";
}

TEST(MarkdownText, RawHtmlAndScriptAddressesAreLeftOut)
{
    const QString html = render(QStringLiteral("<script>alert(1)</script>\n\nHi <b onclick=\"x()\">there</b>\n\n"
                                               "[run](javascript:alert(1))"));
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    EXPECT_FALSE(html.contains(QStringLiteral("onclick")));
    EXPECT_FALSE(html.contains(QStringLiteral("javascript:")));
    EXPECT_TRUE(html.contains(QStringLiteral("there")));
}

TEST(MarkdownText, ImagesShowTheirAlternativeText)
{
    const QString html = render(QStringLiteral("Look: ![a *red* fox](https://example.com/fox.png) here"));
    EXPECT_FALSE(html.contains(QStringLiteral("<img")));
    EXPECT_FALSE(html.contains(QStringLiteral("fox.png")));
    EXPECT_TRUE(html.contains(QStringLiteral("Look: a <em>red</em> fox here")));
    // An image inside a link keeps the link around its text.
    const QString linked = render(QStringLiteral("[![logo](x.png)](https://example.com)"));
    EXPECT_TRUE(linked.contains(QStringLiteral("<a href=\"https://example.com\">logo</a>")));
}

TEST(MarkdownText, SurroundingBlanksAreTrimmed)
{
    EXPECT_EQ(render(QStringLiteral("\n\n   plain  \n\n")), render(QStringLiteral("plain")));
}

TEST(MarkdownLinks, OnlyWebAndMailAddressesOpen)
{
    const struct {
        const char *href;
        const char *target;
    } cases[] = {
        {"https://example.com/a?b=1", "https://example.com/a?b=1"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://Example.com", "https://example.com"},
        {"mailto:team@example.com", "mailto:team@example.com"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"quellory://task/1", ""},
        {"https://", ""},
        {"relative/path", ""},
        {"mailto:", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.href);
        EXPECT_EQ(markdownLinkTarget(QString::fromLatin1(c.href)), c.target);
    }
}

} // namespace
} // namespace quellory::testing
