#include "platform/markup/html_dom.h"

#include <gtest/gtest.h>

namespace quellory::markup {
namespace {

NodePtr bodyOf(const QString &html)
{
    NodePtr document = parseHtmlDocument(html);
    NodePtr body = firstElementNamed(*document, u"body");
    EXPECT_TRUE(body);
    return body;
}

TEST(HtmlDomTest, ParsesFragmentsIntoABodyAndSerialisesThemBack)
{
    const struct {
        const char *html;
        const char *inner;
    } cases[] = {
        {"<p>a <b>b</b></p>", "<p>a <b>b</b></p>"},
        {"<p>1 &lt; 2 &amp; 3</p>", "<p>1 &lt; 2 &amp; 3</p>"},
        {"<img src=\"x?a=1&amp;b=&quot;2&quot;\">", "<img src=\"x?a=1&amp;b=&quot;2&quot;\">"},
        {"a<br>b<hr>", "a<br>b<hr>"},
        {"<quellory-code language=\"go\">x</quellory-code>", "<quellory-code language=\"go\">x</quellory-code>"},
        {"<QUELLORY-TODO Checked=\"true\">t</QUELLORY-TODO>", "<quellory-todo checked=\"true\">t</quellory-todo>"},
        {"<p>a&nbsp;b<!-- note --></p>", "<p>a&nbsp;b<!-- note --></p>"},
        {"<ul><li>one<li>two</ul>", "<ul><li>one</li><li>two</li></ul>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bodyOf(QString::fromUtf8(c.html))->innerHtml(), QString::fromUtf8(c.inner)) << c.html;
}

TEST(HtmlDomTest, SelectorsFindDescendantsInDocumentOrder)
{
    NodePtr body = bodyOf(QStringLiteral(
        "<div id=\"a\" class=\"x y\"><p><span><img src=\"1\"></span></p><br></div>"
        "<pre class=\"hljs language-go\"><code data-k=\"v w\">c</code></pre><input type=\"checkbox\">"));
    const auto names = [&](const QString &selector) {
        QStringList out;
        for (const NodePtr &node : body->querySelectorAll(selector))
            out << node->localName();
        return out.join(u',');
    };
    EXPECT_EQ(names(QStringLiteral("img, br, hr, input")), u"img,br,input");
    EXPECT_EQ(names(QStringLiteral("div > p")), u"p");
    EXPECT_EQ(names(QStringLiteral("div > span")), u"");
    EXPECT_EQ(names(QStringLiteral("div span img")), u"img");
    EXPECT_EQ(names(QStringLiteral(".x.y, #a")), u"div");
    EXPECT_EQ(names(QStringLiteral("pre.language-go > code[data-k~=w]")), u"code");
    EXPECT_EQ(names(QStringLiteral("[type=\"checkbox\"], [src^=1]")), u"img,input");
    EXPECT_EQ(names(QStringLiteral("*")).count(u','), 7);
    EXPECT_EQ(names(QStringLiteral("p >")), u"") << "a selector that does not parse matches nothing";
    EXPECT_EQ(body->querySelector(QStringLiteral("code"))->textContent(), u"c");
}

TEST(HtmlDomTest, EditsKeepParentsRightAndDetachedNodesStayUsable)
{
    NodePtr body = bodyOf(QStringLiteral("<p>a</p><p>b<span>c</span></p><p>d</p>"));
    std::vector<NodePtr> paragraphs = body->querySelectorAll(QStringLiteral("p"));
    ASSERT_EQ(paragraphs.size(), 3u);

    NodePtr list = Node::element(QStringLiteral("UL"));
    paragraphs[1]->replaceWith(list);
    EXPECT_EQ(paragraphs[1]->parent(), nullptr);
    EXPECT_EQ(list->parent(), body.get());
    EXPECT_EQ(list->indexInParent(), 1);
    // Moving the detached paragraph's children keeps their order.
    NodePtr item = Node::element(QStringLiteral("li"));
    item->insertChildren(0, paragraphs[1]->children());
    list->appendChild(item);
    EXPECT_EQ(body->innerHtml(), u"<p>a</p><ul><li>b<span>c</span></li></ul><p>d</p>");
    EXPECT_TRUE(paragraphs[1]->children().empty());

    // Moving a node to a later place of the same parent.
    body->insertChild(3, paragraphs[0]);
    EXPECT_EQ(body->innerHtml(), u"<ul><li>b<span>c</span></li></ul><p>d</p><p>a</p>");

    const std::vector<NodePtr> removed = body->removeChildren(1, 5);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_EQ(body->innerHtml(), u"<ul><li>b<span>c</span></li></ul>");

    // A node whose parent was destroyed answers no parent.
    NodePtr span = body->querySelector(QStringLiteral("span"));
    body->removeAllChildren();
    list.reset();
    item.reset();
    EXPECT_EQ(span->parent(), nullptr);
    span->remove();
}

TEST(HtmlDomTest, DeepNestingIsCappedSoWalksStayBounded)
{
    QString html;
    for (int i = 0; i < 5000; ++i)
        html += u"<div>";
    html += u"deep";
    NodePtr body = bodyOf(html);
    int depth = 0;
    for (const Node *node = body->querySelector(QStringLiteral("div")).get(); node;
         node = node->children().empty() ? nullptr : node->firstChild().get())
        ++depth;
    EXPECT_LE(depth, kMaxHtmlDepth + 1);
    EXPECT_EQ(body->textContent(), u"deep");
    EXPECT_FALSE(body->innerHtml().isEmpty());
}

TEST(HtmlDomTest, AttributesAndClassesAreReadAsWritten)
{
    NodePtr body = bodyOf(QStringLiteral("<p class=\"  a  b\ta \" STYLE=\"x\">t</p>"));
    NodePtr p = body->firstChild();
    EXPECT_EQ(p->classList(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(p->attribute(u"style"), u"x");
    EXPECT_FALSE(p->hasAttribute(u"id"));
    p->setAttribute(QStringLiteral("style"), QStringLiteral("y"));
    p->removeAttribute(u"class");
    EXPECT_EQ(p->outerHtml(), u"<p style=\"y\">t</p>");
}

} // namespace
} // namespace quellory::markup
