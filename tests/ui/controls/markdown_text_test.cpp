// Markdown through cmark-gfm: the extensions, raw HTML left out, images as alt text, and which
// links may be opened.

#include "ui/controls/markdown_text.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The fixed ink lets the expected strings be compared character for character. In these cases it
// colours only headings and strong text; paragraphs, links and list items carry no colour of their
// own.
QString render(const QString &markdown)
{
    return markdownToStyledText(markdown, QStringLiteral("#111111"));
}

TEST(MarkdownText, WritesTheStyledTextSubsetWithTheExtensions)
{
    // This is the opening half only, so each expected string closes it with </font></b>. A heading
    // comes out as a paragraph of strong text, so it shares these tags with **bold**.
    const QString strong = QStringLiteral("<b><font color=\"#111111\">");
    const struct {
        const char *name;
        const char *markdown;
        QString styled;
    } cases[] = {
        {"heading and strong in the ink", "# Notes\n\nA **bold** step",
         "<p>" + strong + "Notes</font></b></p><p>A " + strong + "bold</font></b> step</p>"},
        {"emphasis", "*soft*", "<p><i>soft</i></p>"},
        {"strikethrough", "~~gone~~", "<p><s>gone</s></p>"},
        {"autolink", "See https://example.com", "<p>See <a href=\"https://example.com\">https://example.com</a></p>"},
        {"task list", "- [x] done\n- [ ] open", "<ul><li>\u2611 done</li><li>\u2610 open</li></ul>"},
        {"ordered list", "1. one\n2. two", "<ol><li>one</li><li>two</li></ol>"},
        {"table rows on lines", "| a | b |\n|---|---|\n| 1 | 2 |", "<p>a \u00B7 b<br>1 \u00B7 2</p>"},
        {"text is escaped", "1 < 2 & \"x\"", "<p>1 &lt; 2 &amp; &quot;x&quot;</p>"},
        {"code is escaped", "`<b>`", "<p>&lt;b&gt;</p>"},
        {"blanks around are trimmed", "\n\n   plain  \n\n", "<p>plain</p>"},
    };
    // The whole output is compared, so a stray newline between two blocks would fail a case as
    // surely as a wrong tag.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(QString::fromUtf8(c.markdown)), c.styled);
    }
}

TEST(MarkdownText, RawHtmlAndScriptAddressesAreLeftOut)
{
    // The script block goes together with its content, while the inline b tag goes alone and its
    // text stays, which gives "Hi there" without bold.
    const QString html = render(QStringLiteral("<script>alert(1)</script>\n\nHi <b onclick=\"x()\">there</b>\n\n"
                                               "[run](javascript:alert(1))"));
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    EXPECT_FALSE(html.contains(QStringLiteral("alert")));
    EXPECT_FALSE(html.contains(QStringLiteral("onclick")));
    EXPECT_FALSE(html.contains(QStringLiteral("javascript:")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b ")));
    EXPECT_TRUE(html.contains(QStringLiteral("Hi there")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p>run</p>"))) << "a link that may not open is its text alone";
}

// Emphasis inside the alternative text is still rendered, and the image address appears nowhere in
// the output.
TEST(MarkdownText, ImagesShowTheirAlternativeText)
{
    const QString styled = render(QStringLiteral("Look: ![a *red* fox](https://example.com/fox.png) here"));
    EXPECT_EQ(styled, QStringLiteral("<p>Look: a <i>red</i> fox here</p>"));
    // An image inside a link keeps the link around its text.
    EXPECT_EQ(render(QStringLiteral("[![logo](x.png)](https://example.com)")),
              QStringLiteral("<p><a href=\"https://example.com\">logo</a></p>"));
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
