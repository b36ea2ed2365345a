/*
 * Feeds small clipboard fragments through the paste clean-up and compares the resulting HTML
 * character for character. The clipboard side is checked on its own: reading a format from the
 * mime item, and cutting away the CF_HTML header and fragment markers. The tree side goes through
 * one helper, which parses a fragment, runs four passes in place over the same body and writes
 * that body out again. A result therefore shows what the passes do together, and a case aimed at
 * one pass also fails when another disturbs its markup.
 */
#include "features/editor/conversions/pasted_html_cleanup.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using markup::NodePtr;

// The inputs are bare fragments without a body tag. The parser builds the rest of the document
// around them, as it also adds the tbody in the table case further down, so there is a body to
// find.
NodePtr bodyOf(const QString &html)
{
    NodePtr document = markup::parseHtmlDocument(html);
    return markup::firstElementNamed(*document, u"body");
}

// The body's inner HTML after the clean-up passes, in the order the paste runs them.
QString cleaned(const QString &html)
{
    NodePtr body = bodyOf(html);
    removeHtmlComments(*body);
    dropDisallowedImages(*body);
    convertWordLists(*body);
    convertPastedHtml(*body);
    return body->innerHtml();
}

TEST(StripCfHtmlHeader, CutsTheFragmentOrTheHeaderLines)
{
    // The same offsets stand before bodies of different lengths, so the expected fragments cannot
    // come from these numbers; they come from the marker comments or from skipping the header
    // lines.
    const QString header = QStringLiteral("Version:0.9\nStartHTML:0000000105\nEndHTML:0000000199\n"
                                          "StartFragment:0000000141\nEndFragment:0000000163\nSourceURL:https://x.y/\n");
    // Markers count as a pair only when the start comes before the end; in reverse order they stay
    // in the text. Header lines are cut only at the top, so the later "StartHTML: stays" survives
    // as content. White space around the result goes, and a result with nothing left is nullopt,
    // not an empty string.
    const struct {
        QString html;
        std::optional<QString> fragment;
    } cases[] = {
        {header + QStringLiteral("<html><body><!--StartFragment-->  <b>x</b> <!-- EndFragment --></body></html>"), QStringLiteral("<b>x</b>")},
        {header + QStringLiteral("<p>a</p>\nStartHTML: stays\n"), QStringLiteral("<p>a</p>\nStartHTML: stays")},
        {QStringLiteral("  <!--EndFragment--> <p>x</p> <!--StartFragment-->"),
         QStringLiteral("<!--EndFragment--> <p>x</p> <!--StartFragment-->")},
        {header + QStringLiteral("<!--EndFragment--><p>x</p><!--StartFragment-->"), QStringLiteral("<!--EndFragment--><p>x</p><!--StartFragment-->")},
        {QStringLiteral("<p>plain</p>"), QStringLiteral("<p>plain</p>")},
        {QString::fromUtf16(u"\0\0 <p>\0x</p>\n", 14), QStringLiteral("<p>x</p>")},
        {QString::fromUtf16(u"\0 \0\n", 4), std::nullopt},
        {QStringLiteral("<!--StartFragment-->  \n <!--EndFragment-->"), std::nullopt},
        {header, std::nullopt},
    };
    // The inputs with null characters pass their length, because without one the literal would end
    // at its first null. The 14 includes the literal's closing null, and all four nulls are gone
    // from the result, even the one inside the paragraph.
    for (const auto &c : cases)
        EXPECT_EQ(stripCfHtmlHeader(c.html), c.fragment) << c.html.toStdString();
    EXPECT_EQ(stripCfHtmlHeader(std::nullopt), std::nullopt);
}

TEST(ReadClipboardFormat, ReadsOnlyFormatsTheItemHas)
{
    QMimeData item;
    item.setHtml(QStringLiteral("<b>x</b>"));
    item.setData(QStringLiteral("app.getquellory.blocks"), QByteArrayLiteral("{\"blocks\":[]}"));
    EXPECT_EQ(readClipboardFormat(&item, QStringLiteral("text/html")), u"<b>x</b>");
    EXPECT_EQ(readClipboardFormat(&item, QStringLiteral("app.getquellory.blocks")), u"{\"blocks\":[]}");
    // The item was given no plain text, which has to be told apart from a format that is present
    // but empty.
    EXPECT_EQ(readClipboardFormat(&item, QStringLiteral("text/plain")), std::nullopt);
    EXPECT_EQ(readClipboardFormat(nullptr, QStringLiteral("text/html")), std::nullopt);
}

TEST(PastedHtmlCleanup, CodeRegionsBecomeCodeElementsWithTheirLanguage)
{
    // The language is what follows "language-" or "lang-" in a class of the pre or of the code
    // inside it; with nothing after the prefix no attribute is written. Line breaks and div
    // boundaries become newlines, blank lines at both ends and trailing spaces go, but the first
    // line's indentation stays. A styled div counts as code only with both a fixed-width font and
    // white-space exactly "pre", in either order and any letter case; "pre-wrap" leaves it alone.
    const struct {
        const char *html;
        const char *result;
    } cases[] = {
        {"<pre class=\"language-js\">x</pre>", "<quellory-code language=\"js\">x</quellory-code>"},
        {"<pre><code class=\"lang-sql\">select</code></pre>", "<quellory-code language=\"sql\">select</quellory-code>"},
        {"<pre class=\"hljs language-go\">f()</pre>", "<quellory-code language=\"go\">f()</quellory-code>"},
        {"<pre class=\"language-\">x</pre>", "<quellory-code>x</quellory-code>"},
        {"<pre>a<br>b</pre>", "<quellory-code>a\nb</quellory-code>"},
        {"<pre><div>a</div><div>b</div></pre>", "<quellory-code>a\nb</quellory-code>"},
        {"<pre>\n  \n    indented &lt;x&gt;  \n\n</pre>", "<quellory-code>    indented &lt;x&gt;</quellory-code>"},
        {"<pre>a\r\nb</pre>", "<quellory-code>a\nb</quellory-code>"},
        {"<pre> </pre>", "<quellory-code></quellory-code>"},
        {"<pre>a<!-- gone -->b</pre>", "<quellory-code>ab</quellory-code>"},
        {"<div style=\"White-Space: pre; Font-Family: Consolas\"><div>a</div>b</div>",
         "<quellory-code>a\nb</quellory-code>"},
        {"<div style=\"font-family: monospace\">a</div>", "<div style=\"font-family: monospace\">a</div>"},
        {"<div style=\"white-space: pre-wrap; font-family: menlo\">a</div>",
         "<div style=\"white-space: pre-wrap; font-family: menlo\">a</div>"},
        {"<div style=\"font-family: courier; white-space: pre\">a</div>", "<quellory-code>a</quellory-code>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cleaned(QString::fromUtf8(c.html)), QString::fromUtf8(c.result)) << c.html;
}

QString wordParagraph(int level, const QString &marker, const QString &text)
{
    // The margin is the same at every level, so nesting can come only from the level in mso-list.
    // Marker and text go in with one two-argument call, so a percent sign followed by a digit in
    // the marker is not taken for the text's place.
    return QStringLiteral("<p class=\"MsoListParagraph\" style=\"margin-left:.5in;mso-list:l0 level%1 lfo1\">"
                          "<span style=\"mso-list:Ignore\">%2<span style=\"font:7.0pt\">&nbsp;&nbsp;</span></span>%3</p>")
        .arg(level)
        .arg(marker, text);
}

TEST(PastedHtmlCleanup, WordListParagraphsBecomeNestedLists)
{
    const QString dot = QStringLiteral("·");
    // Levels 1, 2, 2, 1 put b and c in a list inside a's item and d back outside. A jump from
    // level 1 to 3 opens one nested list, not two. Differing bullets share a list, but a change
    // from bullet to number at the same level closes it and starts an ol. White space between
    // paragraphs keeps the run going, while an ordinary paragraph ends it.
    const struct {
        QString html;
        QString result;
    } cases[] = {
        {wordParagraph(1, dot, QStringLiteral("a")) + QStringLiteral("\n") + wordParagraph(2, QStringLiteral("o"), QStringLiteral("b")) + wordParagraph(2, QStringLiteral("§"), QStringLiteral("c"))
             + wordParagraph(1, QStringLiteral("-"), QStringLiteral("d")),
         QStringLiteral("<ul><li>a<ul><li>b</li><li>c</li></ul></li><li>d</li></ul>")},
        {wordParagraph(1, dot, QStringLiteral("a")) + wordParagraph(3, dot, QStringLiteral("deep")),
         QStringLiteral("<ul><li>a<ul><li>deep</li></ul></li></ul>")},
        {wordParagraph(1, QStringLiteral("1."), QStringLiteral("a")) + wordParagraph(1, QStringLiteral("1)"), QStringLiteral("b")) + wordParagraph(1, QStringLiteral("(a)"), QStringLiteral("c"))
             + wordParagraph(1, QStringLiteral("iv."), QStringLiteral("d")) + wordParagraph(1, QStringLiteral("1.2."), QStringLiteral("e")),
         QStringLiteral("<ol><li>a</li><li>b</li><li>c</li><li>d</li><li>e</li></ol>")},
        {wordParagraph(1, dot, QStringLiteral("a")) + wordParagraph(1, QStringLiteral("2."), QStringLiteral("b")),
         QStringLiteral("<ul><li>a</li></ul><ol><li>b</li></ol>")},
        {wordParagraph(1, dot, QStringLiteral("a")) + QStringLiteral("<p>between</p>") + wordParagraph(1, dot, QStringLiteral("b")),
         QStringLiteral("<ul><li>a</li></ul><p>between</p><ul><li>b</li></ul>")},
        {QStringLiteral("<p style=\"mso-list:l0 level1 lfo1\">no marker</p>"), QStringLiteral("<ul><li>no marker</li></ul>")},
        {QStringLiteral("<div><p style=\"color:red\">plain</p></div>"), QStringLiteral("<div><p style=\"color:red\">plain</p></div>")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cleaned(c.html), c.result) << c.html.toStdString();
}

TEST(PastedHtmlCleanup, DisallowedImagesGoWithTheWrappersTheyLeaveEmpty)
{
    // An image stays with an https or an attachment address; file, data, relative and missing
    // sources go. Removal then climbs through the parents left empty, so span and p both vanish in
    // the first case. Text, a br or another kept image stops the climb, and an li stays even when
    // empty.
    const struct {
        const char *html;
        const char *result;
    } cases[] = {
        {"<p><span><img src=\"file:///x.png\"></span></p><p>next</p>", "<p>next</p>"},
        {"<p>caption <img src=\"file:///x.png\"></p>", "<p>caption </p>"},
        {"<p><img src=\"https://a.b/i.png\"></p>", "<p><img src=\"https://a.b/i.png\"></p>"},
        {"<p><img src=\"/attachments/a1/download\"></p>", "<p><img src=\"/attachments/a1/download\"></p>"},
        {"<p><a href=\"x\"><img src=\"data:x\"></a><br></p>", "<p><br></p>"},
        {"<li><span><img></span></li>", "<li></li>"},
        {"<div><span><img src=\"x.png\"><img src=\"https://a.b/i\"></span></div>",
         "<div><span><img src=\"https://a.b/i\"></span></div>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cleaned(QString::fromUtf8(c.html)), QString::fromUtf8(c.result)) << c.html;
}

TEST(PastedHtmlCleanup, CommentsGoBeforeTheOtherPassesLook)
{
    EXPECT_EQ(cleaned(QStringLiteral("<ul><!--a--><li>x<!--b--></li></ul><table><tr><td><!--c-->y</td></tr></table>")),
              QStringLiteral("<ul><li>x</li></ul><table><tbody><tr><td>y</td></tr></tbody></table>"));
    // A comment between Word list paragraphs would otherwise end the run.
    EXPECT_EQ(cleaned(wordParagraph(1, QStringLiteral("·"), QStringLiteral("a")) + QStringLiteral("<!-- x -->")
                      + wordParagraph(1, QStringLiteral("·"), QStringLiteral("b"))),
              QStringLiteral("<ul><li>a</li><li>b</li></ul>"));
}

} // namespace
} // namespace quellory
