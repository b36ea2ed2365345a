#include "features/editor/document/mention_markup.h"

#include "features/editor/public/document_loading.h"
#include "features/editor/public/stored_document.h"
#include "platform/editor/node.h"
#include "platform/log/log.h"
#include "tests/features/editor/document/document_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Delta;
using editor::Document;
using testing::outline;

Json json(const std::string &text)
{
    return parseJson(std::string_view(text));
}

std::string deltaOf(const Document &document, const editor::NodePath &path)
{
    return dumpJsonUtf8(document.nodeAt(path)->delta().toJson());
}

TEST(MentionMarkup, DisplayForms)
{
    struct Case {
        QString markup;
        QString stripped;
        QString plain;
    };
    const Case cases[] = {
        {"no tokens (here](x)", "no tokens (here](x)", "no tokens (here](x)"},
        {"[[[Plan]]](note:n1)", "[[Plan]]", "@Plan"},
        {"[#work](tag:t1)  [@Ann Lee](person:p1)", "#work  @Ann Lee", "@work  @Ann Lee"},
        {"**keep** [@Ann](person:p1)**", "**keep** @Ann**", "**keep** @Ann**"},
        {"[@Ann](person)", "[@Ann](person)", "[@Ann](person)"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(stripMentionMarkup(c.markup), c.stripped) << c.markup.toStdString();
        EXPECT_EQ(plainTextFromMentionMarkup(c.markup), c.plain) << c.markup.toStdString();
    }
    EXPECT_TRUE(mentionMarkupTokens("[@Ann]person:p1)").empty());
}

TEST(MentionMarkup, TokensBecomeEmbeds)
{
    const Document document = documentFromMarkupText(
        "**Ask [@Ann](person:p1) about** [[[Plan]]](note:n1) #x [#work](tag:t1)\n\n- [x] done [@Bo](person:p2)");
    EXPECT_EQ(deltaOf(document, {0}),
              R"([{"insert":"Ask ","attributes":{"bold":true}},)"
              R"({"insert":"￼","attributes":{"mention":{"type":"person","id":"p1","name":"Ann","triggerType":"at"}}},)"
              R"({"insert":" about","attributes":{"bold":true}},{"insert":" "},)"
              R"({"insert":"￼","attributes":{"mention":{"type":"note","id":"n1","name":"Plan","triggerType":"wikiLink"}}},)"
              R"({"insert":" #x "},{"insert":"￼","attributes":{"tag":{"name":"work","id":"t1"}}}])");
    EXPECT_EQ(document.nodeAt({1})->type(), "todo_list");
    EXPECT_EQ(document.nodeAt({1})->delta().ops().back().attributes["mention"]["id"], "p2");

    // A bracket written with a backslash is a literal bracket: no token starts there.
    EXPECT_EQ(
        deltaOf(documentFromMarkupText("\\[@Ann\\](person:p1) \\\\[@Bo](person:p2)"), {0}),
        R"([{"insert":"[@Ann](person:p1) \\"},)"
        R"({"insert":"￼","attributes":{"mention":{"type":"person","id":"p2","name":"Bo","triggerType":"at"}}}])");
}

// Tokens in a callout's title and in the blocks under it become embeds as anywhere else.
TEST(MentionMarkup, TokensInCalloutsBecomeEmbeds)
{
    const Document document =
        documentFromMarkupText("> [!tip] Ask [@Ann](person:p1)\n> ```\n> code\n> ```\n> then [#work](tag:t1)");
    EXPECT_EQ(outline(document).toStdString(), "callout:Ask \uFFFC[code:code | paragraph:then \uFFFC]");
    EXPECT_EQ(deltaOf(document, {0}),
              R"([{"insert":"Ask ","attributes":{"bold":true}},)"
              R"({"insert":"￼","attributes":{"mention":{"type":"person","id":"p1","name":"Ann","triggerType":"at"}}}])");
    EXPECT_EQ(deltaOf(document, {0, 1}), R"([{"insert":"then "},{"insert":"￼","attributes":{"tag":{"name":"work","id":"t1"}}}])");
}

// Private-use characters the user wrote must stay text: they once read as token placeholders,
// which duplicated a mention or failed the whole load.
TEST(MentionMarkup, PrivateUseCharactersInTheTextStayText)
{
    const QString literal = QStringLiteral("\uE0000\uE001");
    const Document duplicated = documentFromMarkupText("[@Ann](person:p1) and " + literal);
    ASSERT_EQ(duplicated.nodeAt({0})->delta().ops().size(), 2u);
    EXPECT_EQ(duplicated.nodeAt({0})->delta().ops()[1].text, " and " + literal);

    const Document outOfRange = documentFromMarkupText(QStringLiteral("\uE0007\uE001 x [#a](tag:t) \uE000"));
    EXPECT_EQ(outOfRange.nodeAt({0})->delta().plainText(), QStringLiteral("\uE0007\uE001 x \uFFFC \uE000"));

    // They come back in code and in block data too (an image address), as if no token were there.
    const Document code = documentFromMarkupText(QStringLiteral("```\nA \uE0001\uE001\n```\n\n[@A](person:p)"));
    EXPECT_EQ(code.nodeAt({0})->delta().plainText(), QStringLiteral("A \uE0001\uE001"));
    const QString image = QStringLiteral("![a](https://x.y/\uE0001\uE001.png)");
    EXPECT_EQ(dumpJsonUtf8(documentFromMarkupText(image + "\n\n[@A](person:p)").nodeAt({0})->data()),
              dumpJsonUtf8(documentFromMarkupText(image).nodeAt({0})->data()));
    EXPECT_EQ(outline(documentFromMarkupText(QStringLiteral("\uE0001\uE001"))), QStringLiteral("paragraph:\uE0001\uE001"));
}

TEST(MentionMarkup, DisclosureElementsBecomeToggles)
{
    struct Case {
        const char *name;
        QString markdown;
        QString outline;
    };
    const Case cases[] = {
        {"open with a summary", "<details open><summary>More</summary>\n\nbody\n\n</details>",
         "toggle_list:More[paragraph:body]"},
        {"closed", "<details><summary>More</summary>\n\nbody\n\n- item\n\n</details>\n\nafter",
         "toggle_list:More[paragraph:body | bulleted_list:item] | paragraph:after"},
        {"a closing tag with nothing open stays", "</details>", "paragraph:</details>"},
        {"a bare opening keeps the next closing as text",
         "<details>\n\n<details open><summary>S</summary>\n\nin\n\n</details>\n\n</details>",
         "paragraph:<details> | toggle_list:S[paragraph:in | paragraph:</details>]"},
        {"left open at the end", "<details><summary>S</summary>\n\nrest\n\nmore", "toggle_list:S[paragraph:rest | paragraph:more]"},
        {"an emphasised summary", "<details><summary>A *b*</summary>\n\nx\n\n</details>", "toggle_list:A b[paragraph:x]"},
        {"a summary of two blocks", "<details><summary>x &lt;y&gt;\n- &amp;z</summary>\n\nx\n\n</details>",
         "toggle_list:x <y>\n- &z[paragraph:x]"},
    };
    for (const auto &c : cases) {
        const Document document = documentFromMarkupText(c.markdown);
        EXPECT_EQ(outline(document), c.outline) << c.name;
    }
    const Document open = documentFromMarkupText("<details open><summary>S</summary>\n\nx\n\n</details>");
    EXPECT_EQ(open.nodeAt({0})->data()["collapsed"], false);
    EXPECT_FALSE(open.nodeAt({0})->data().contains("quellory.htmlBlock"));
    const Document emphasised = documentFromMarkupText("<details><summary>A *b*</summary>\n\nx\n\n</details>");
    EXPECT_EQ(emphasised.nodeAt({0})->data()["collapsed"], true);
    EXPECT_EQ(deltaOf(emphasised, {0}), R"([{"insert":"A "},{"insert":"b","attributes":{"italic":true}}])");
}

TEST(MentionMarkup, TogglesNestThirtyTwoDeep)
{
    QString markdown;
    for (int i = 0; i < 33; ++i)
        markdown += QStringLiteral("<details><summary>L%1</summary>\n\n").arg(i);
    markdown += QStringLiteral("core\n\n");
    for (int i = 0; i < 33; ++i)
        markdown += QStringLiteral("</details>\n\n");
    const Document document = documentFromMarkupText(markdown);
    const editor::Node *node = &document.root();
    int depth = 0;
    while (node->childCount() > 0 && node->childAt(0)->type() == BlockTypes::toggleList) {
        node = node->childAt(0);
        ++depth;
    }
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(node->delta().plainText(), "L31");
    EXPECT_TRUE(node->childAt(0)->delta().plainText().contains("<summary>L32</summary>"));
    EXPECT_EQ(document.root().childCount(), 1);
}

TEST(MentionMarkup, DeltaToMarkdown)
{
    const QString embed = QString(QChar(editor::kEmbedCharacter));
    struct Case {
        const char *name;
        std::string delta;
        QString markdown;
    };
    const Case cases[] = {
        {"plain", R"([{"insert":"a b"}])", "a b"},
        {"a mention in the at form",
         R"([{"insert":"￼","attributes":{"mention":{"type":"note","id":"n1","name":"Plan","triggerType":"at"}}}])",
         "[@Plan](note:n1)"},
        {"a wiki link keeps its form",
         R"([{"insert":"￼","attributes":{"mention":{"type":"note","id":"n1","name":"Plan","triggerType":"wikiLink"}}}])",
         "[[[Plan]]](note:n1)"},
        {"a mention without name, type or id", R"([{"insert":"￼","attributes":{"mention":{}}}])",
         "[@unknown](person:)"},
        {"two mentions in one insert",
         R"([{"insert":"￼￼","attributes":{"mention":{"type":"person","id":"p","name":"A"}}}])",
         "[@A](person:p)[@A](person:p)"},
        {"tag and priority",
         R"([{"insert":"￼","attributes":{"tag":{"id":"t","name":"w"}}},{"insert":"￼","attributes":{"priority":{}}}])",
         "[#w](tag:t)!none"},
        {"styles nest in a fixed order",
         R"([{"insert":"x","attributes":{"bold":true,"italic":true,"strikethrough":true,"underline":true,"code":true,"href":"u"}}])",
         // Code goes inside the link: a link written inside code would be code text.
         "***~~<u>[`x`](u)</u>~~***"},
        {"bold, italic, formula",
         R"([{"insert":"b","attributes":{"bold":true}},{"insert":"i","attributes":{"italic":true}},{"insert":"$","attributes":{"formula":"e=mc^2"}}])",
         "**b**_i_$e=mc^2$"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mentionAwareDeltaToMarkdown(Delta::fromJson(json(c.delta))), c.markdown) << c.name;
    (void)embed;
}

// Plain text gets a backslash before what a Markdown reader would take as markup, and nowhere else.
TEST(MentionMarkup, DeltaToMarkdownEscapesOnlyWhatReadsAsMarkup)
{
    struct Case {
        QString text;
        QString markdown;
    };
    const Case cases[] = {
        {"**not bold**", "\\*\\*not bold\\*\\*"},
        {"_not italic_ ~~not struck~~", "\\_not italic\\_ \\~\\~not struck\\~\\~"},
        {"2*3*4", "2\\*3\\*4"},
        // A mark standing once has no partner to pair with.
        {"2*3, it`s and a~b", "2*3, it`s and a~b"},
        {"snake_case, 2 * 3 and a ~ b", "snake_case, 2 * 3 and a ~ b"},
        {"`x`", "\\`x\\`"},
        {"C:\\Users\\me", "C:\\Users\\me"},
        {"a\\* b\\", "a\\\\* b\\"},
        {"[x](y) and [x]: y", "[x\\](y) and [x\\]: y"},
        {"[[Page|label]] and [1]", "[[Page|label]] and [1]"},
        {"[@Ann](person:p1) [#w](tag:t) [[[P]]](note:n)",
         "\\[@Ann\\](person:p1) \\[#w\\](tag:t) \\[[[P]]\\](note:n)"},
        {"a < b and <kbd>K</kbd>", "a < b and <kbd>K</kbd>"},
        {"<span title=\"*x*\">", "<span title=\"*x*\">"},
        {"<https://e.x> <me@e.x>", "\\<https://e.x> \\<me@e.x>"},
        {"&amp; &#35; & AT&T", "\\&amp; \\&#35; & AT&T"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mentionAwareDeltaToMarkdown(Delta().insert(c.text)), c.markdown) << c.text.toStdString();

    struct Styled {
        const char *name;
        std::string delta;
        QString markdown;
    };
    const Styled styled[] = {
        {"a style shared by neighbouring runs is one pair of markers",
         R"([{"insert":"foo ","attributes":{"italic":true}},{"insert":"bar","attributes":{"italic":true,"href":"/u"}}])",
         "_foo [bar](/u)_"},
        {"italic inside a word takes stars",
         R"([{"insert":"in"},{"insert":"side","attributes":{"italic":true}},{"insert":"word"}])",
         "in*side*word"},
        {"code holding backticks",
         R"([{"insert":"a`b","attributes":{"code":true}},{"insert":" "},{"insert":"`x","attributes":{"code":true}}])",
         "``a`b`` `` `x ``"},
        {"an address with a space", R"([{"insert":"a","attributes":{"href":"b c"}}])", "[a](<b c>)"},
        {"a mark standing once next to a style that uses it",
         R"([{"insert":"2*3 "},{"insert":"b","attributes":{"bold":true}}])", "2\\*3 **b**"},
        {"white space at the ends of emphasis goes outside it",
         R"([{"insert":"hello ","attributes":{"bold":true}},{"insert":"world"},{"insert":" x ","attributes":{"italic":true}},)"
         R"({"insert":"y"}])",
         "**hello** world _x_ y"},
        {"white space inside a style that goes on stays in it",
         R"([{"insert":"a ","attributes":{"bold":true}},{"insert":"b","attributes":{"bold":true,"italic":true}}])",
         "**a _b_**"},
        {"a mention inside bold text",
         R"([{"insert":"Ask ","attributes":{"bold":true}},{"insert":"￼","attributes":{"mention":{"type":"person","id":"p1","name":"Ann"}}},)"
         R"({"insert":" now","attributes":{"bold":true}},{"insert":" and "},{"insert":"￼","attributes":{"tag":{"id":"t","name":"w"}}},)"
         R"({"insert":" first","attributes":{"italic":true}}])",
         "**Ask [@Ann](person:p1) now** and _[#w](tag:t) first_"},
        {"an exclamation mark before a link",
         R"([{"insert":"Look!"},{"insert":"x","attributes":{"href":"u"}}])", "Look\\![x](u)"},
    };
    for (const Styled &c : styled)
        EXPECT_EQ(mentionAwareDeltaToMarkdown(Delta::fromJson(json(c.delta))), c.markdown) << c.name;
}

} // namespace
} // namespace quellory
