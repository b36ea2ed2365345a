#include "platform/markup/markdown_tree.h"

#include <gtest/gtest.h>

namespace quellory::markup {
namespace {

TEST(MarkdownTreeTest, ConstructsBecomeTheirHtmlElements)
{
    const struct {
        const char *markdown;
        const char *html;
    } cases[] = {
        {"# T\n\npara *em* **st** ~~del~~ `c`", "<h1>T</h1><p>para <em>em</em> <strong>st</strong> <del>del</del> <code>c</code></p>"},
        {"a\nb  \nc", "<p>a\nb<br>c</p>"},
        {"3. x\n4. y", "<ol start=\"3\"><li>x</li><li>y</li></ol>"},
        {"1. x", "<ol><li>x</li></ol>"},
        {"- a\n  - b", "<ul><li>a<ul><li>b</li></ul></li></ul>"},
        {"- a\n\n  more", "<ul><li>a\nmore</li></ul>"},
        {"- [x] done\n- [ ] open",
         "<ul><li class=\"task-list-item\"><input type=\"checkbox\" checked=\"true\">done</li>"
         "<li class=\"task-list-item\"><input type=\"checkbox\" checked=\"false\">open</li></ul>"},
        {"```sql info\nselect 1;\n```", "<pre><code class=\"language-sql\">select 1;\n</code></pre>"},
        {"    x < 1\n", "<pre><code>x &lt; 1\n</code></pre>"},
        {"> q\n>\n> r", "<blockquote><p>q</p><p>r</p></blockquote>"},
        {"---", "<hr>"},
        {"[l **b**](https://x.y \"t\") ![alt](i.png)", "<p><a href=\"https://x.y\" title=\"t\">l <strong>b</strong></a> <img src=\"i.png\"></p>"},
        {"| a | b |\n|---|---|\n| 1 | 2 |",
         "<table><thead><tr><th>a</th><th>b</th></tr></thead><tbody><tr><td>1</td><td>2</td></tr></tbody></table>"},
        {"| a |\n|---|", "<table><thead><tr><th>a</th></tr></thead></table>"},
        {"x <u>under *it*</u> y", "<p>x <u>under <em>it</em></u> y</p>"},
        {"<u>open", "<p><u>open</u></p>"},
        {"sum $a+b$ is $$ not $ one", "<p>sum <formula formula=\"a+b\">$</formula> is $$ not $ one</p>"},
        {"`$a$`", "<p><code>$a$</code></p>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseMarkdownTree(QString::fromUtf8(c.markdown))->innerHtml(), QString::fromUtf8(c.html)) << c.markdown;
}

TEST(MarkdownTreeTest, RawHtmlBlocksAreTopLevelText)
{
    NodePtr tree = parseMarkdownTree(QStringLiteral("<details>\n<summary>S</summary>\n\nbody\n</details>\n\nafter"));
    ASSERT_FALSE(tree->children().empty());
    EXPECT_TRUE(tree->firstChild()->isText());
    EXPECT_EQ(tree->firstChild()->data(), u"<details>\n<summary>S</summary>\n");
    EXPECT_TRUE(tree->lastChild()->is(u"p"));
}

TEST(MarkdownTreeTest, DeepQuotesAreCapped)
{
    const QString deep = QString(20000, u'>') + QStringLiteral(" x");
    NodePtr tree = parseMarkdownTree(deep);
    EXPECT_EQ(tree->textContent(), u"x");
}

} // namespace
} // namespace quellory::markup
