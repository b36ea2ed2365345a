#include "features/editor/public/links.h"

#include "platform/editor/editor_state.h"
#include "platform/editor/node.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

struct LinkCase {
    const char *text;
    // The found links as written in the text, and their addresses.
    std::vector<std::pair<const char *, const char *>> links;
};

TEST(FindAutoLinks, FindsBareAddressesAndTrimsTheirEnds)
{
    const LinkCase cases[] = {
        {"See https://example.com/a.", {{"https://example.com/a", "https://example.com/a"}}},
        {"(https://example.com/x)", {{"https://example.com/x", "https://example.com/x"}}},
        {"https://en.wiki.org/wiki/C_(lang) ok", {{"https://en.wiki.org/wiki/C_(lang)", "https://en.wiki.org/wiki/C_(lang)"}}},
        {"go to www.Example.com/path!", {{"www.Example.com/path", "https://www.Example.com/path"}}},
        {"a http://x.y, b https://z.w?q=1;", {{"http://x.y", "http://x.y"}, {"https://z.w?q=1", "https://z.w?q=1"}}},
        {"\"https://q.test/'\"", {{"https://q.test/", "https://q.test/"}}},
        {"HTTPS://UPPER.TEST", {{"HTTPS://UPPER.TEST", "HTTPS://UPPER.TEST"}}},
        {"<https://angle.test>", {{"https://angle.test", "https://angle.test"}}},
        // Part of an e-mail address, a path, a word or a dotted name: not bare.
        {"me@www.example.com", {}},
        {"/https://x.y", {}},
        {"a.https://x.y", {}},
        {"-https://x.y", {}},
        {"xhttps://x.y", {}},
        {"www.localhost is not", {}},
        {"http:// nothing", {}},
        {"https://", {}},
        {"https://**", {}},
        {"", {}},
    };
    for (const LinkCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::vector<FoundLink> found = findAutoLinks(text);
        ASSERT_EQ(found.size(), c.links.size()) << c.text;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(text.mid(found[i].start, found[i].end - found[i].start), QString::fromUtf8(c.links[i].first)) << c.text;
            EXPECT_EQ(found[i].url, QString::fromUtf8(c.links[i].second)) << c.text;
        }
    }
}

TEST(FindAutoLinks, LinkifyKeepsTheTextAsWrittenAroundLinkRuns)
{
    const editor::Delta delta = linkifyText(QStringLiteral("x www.a.io y"));
    ASSERT_EQ(delta.ops().size(), 3u);
    EXPECT_EQ(delta.ops()[0].text, u"x ");
    EXPECT_TRUE(delta.ops()[0].attributes.is_null());
    EXPECT_EQ(delta.ops()[1].text, u"www.a.io");
    EXPECT_EQ(delta.ops()[1].attributes, Json({{"href", "https://www.a.io"}}));
    EXPECT_EQ(delta.ops()[2].text, u" y");
    EXPECT_EQ(linkifyText(QStringLiteral("plain")).ops().size(), 1u);
    EXPECT_TRUE(linkifyText(QString()).isEmpty());
}

TEST(LinkTargets, SafeTargetsOpenableAddressesAndAllowedImages)
{
    const struct {
        const char *target;
        bool safe;
        bool opens;
        bool image;
    } cases[] = {
        {"https://a.b/c", true, true, true},
        {"http://a.b", true, true, true},
        {"HTTP://A.B", true, true, false},
        {"mailto:me@a.b", true, true, false},
        {"tel:+123", true, true, false},
        {"/notes/1", true, false, false},
        {"#anchor", true, false, false},
        {"//cdn.test/x", true, false, false},
        {"javascript:alert(1)", false, false, false},
        {"data:image/png;base64,AA", false, false, false},
        {"file:///etc/passwd", false, false, false},
        {"https://a.b/\x01", false, false, false},
        {"  https://a.b  ", true, true, false},
        {"", false, false, false},
        {"/attachments/ab-12/download", true, false, true},
        {"/attachments/ab-12/download?size=large", true, false, true},
        {"/attachments/ab-12/download#x", true, false, false},
        {"/attachments/a_b/download", true, false, false},
        {"https://", true, true, false},
    };
    for (const auto &c : cases) {
        const QString target = QString::fromUtf8(c.target);
        EXPECT_EQ(isSafeLinkTarget(target), c.safe) << c.target;
        EXPECT_EQ(parseLinkUrl(target).has_value(), c.opens) << c.target;
        EXPECT_EQ(isAllowedImageUrl(target), c.image) << c.target;
    }
}

TEST(LinkTargets, SmallPredicates)
{
    EXPECT_TRUE(looksLikeLink(QStringLiteral("see WWW.x")));
    EXPECT_TRUE(looksLikeLink(QStringLiteral("ftp://x")));
    EXPECT_FALSE(looksLikeLink(QStringLiteral("www")));

    EXPECT_TRUE(opCarriesEmbed(editor::DeltaOp::insert(QStringLiteral("\uFFFC"), Json({{"tag", {{"id", "t"}}}}))));
    EXPECT_TRUE(opCarriesEmbed(editor::DeltaOp::retain(1, Json({{"priority", {{"priority", "high"}}}}))));
    EXPECT_FALSE(opCarriesEmbed(editor::DeltaOp::insert(QStringLiteral("a"), Json({{"bold", true}}))));
    EXPECT_FALSE(opCarriesEmbed(editor::DeltaOp::insert(QStringLiteral("a"))));
    EXPECT_FALSE(opCarriesEmbed(editor::DeltaOp::remove(1)));

    EXPECT_TRUE(isNonTextOrCodeBlock(*editor::makeTextNode(QStringLiteral("code"))));
    EXPECT_TRUE(isNonTextOrCodeBlock(editor::Node(QStringLiteral("divider"))));
    EXPECT_FALSE(isNonTextOrCodeBlock(*editor::makeTextNode(QStringLiteral("paragraph"))));
}

TEST(AutoLinkTextDelta, LinksBareAddressesOutsideCodeLinksAndEmbeds)
{
    const Json blocks = parseJson(QStringLiteral(R"([
        {"type":"paragraph","data":{"align":"left","bgColor":null,"delta":[
            {"insert":"bold www.a.io now","attributes":{"bold":true}},
            {"insert":"\uFFFC","attributes":{"mention":{"id":"p1","name":"A"}}},
            {"insert":"\uFFFC","attributes":{"mention":{"id":"p1","name":"A"}}},
            {"insert":"https://b.io","attributes":{"href":"https://other"}},
            {"insert":"`https://c.io`","attributes":{"code":true}}]},
         "children":[{"type":"bulleted_list","data":{"delta":[{"insert":"see https://d.io."}]}}]},
        {"type":"code","data":{"delta":[{"insert":"https://e.io"}]}},
        {"type":"divider"}])"));
    std::vector<std::unique_ptr<editor::Node>> nodes;
    for (const Json &block : blocks)
        nodes.push_back(editor::nodeFromJson(block));
    autoLinkTextDelta(nodes);
    Json out = Json::array();
    for (const auto &node : nodes)
        out.push_back(editor::nodeToJson(*node));
    EXPECT_EQ(dumpJsonUtf8(out),
              R"([{"type":"paragraph","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"see "},)"
              R"({"insert":"https://d.io","attributes":{"href":"https://d.io"}},{"insert":"."}]}}],"data":{"align":"left","delta":[)"
              R"({"insert":"bold ","attributes":{"bold":true}},{"insert":"www.a.io","attributes":{"bold":true,"href":"https://www.a.io"}},)"
              R"({"insert":" now","attributes":{"bold":true}},)"
              "{\"insert\":\"\uFFFC\",\"attributes\":{\"mention\":{\"id\":\"p1\",\"name\":\"A\"}}},"
              "{\"insert\":\"\uFFFC\",\"attributes\":{\"mention\":{\"id\":\"p1\",\"name\":\"A\"}}},"
              R"({"insert":"https://b.io","attributes":{"href":"https://other"}},{"insert":"`https://c.io`","attributes":{"code":true}}]}},)"
              R"({"type":"code","data":{"delta":[{"insert":"https://e.io"}]}},{"type":"divider"}])");
}

TEST(LinkAddressBeforeCursor, LinksTheAddressJustTypedAndNothingElse)
{
    struct Case {
        const char *what;
        const char *blockJson;
        qsizetype caret;
        bool collapsed;
        const char *deltaAfter; // null: unchanged
    };
    const Case cases[] = {
        {"address at the end", R"({"type":"paragraph","data":{"delta":[{"insert":"see www.a.io"}]}})", 12, true,
         R"([{"insert":"see "},{"insert":"www.a.io","attributes":{"href":"https://www.a.io"}}])"},
        {"before a space in the text", R"({"type":"paragraph","data":{"delta":[{"insert":"https://a.b/c. next"}]}})", 14, true,
         R"([{"insert":"https://a.b/c","attributes":{"href":"https://a.b/c"}},{"insert":". next"}])"},
        {"middle of a word", R"({"type":"paragraph","data":{"delta":[{"insert":"https://a.bcd"}]}})", 10, true, nullptr},
        {"already linked", R"({"type":"paragraph","data":{"delta":[{"insert":"https://a.b","attributes":{"href":"https://z"}}]}})", 11, true, nullptr},
        {"code-marked", R"({"type":"paragraph","data":{"delta":[{"insert":"https://a.b","attributes":{"code":true}}]}})", 11, true, nullptr},
        {"code block", R"({"type":"code","data":{"delta":[{"insert":"https://a.b"}]}})", 11, true, nullptr},
        {"not an address", R"({"type":"paragraph","data":{"delta":[{"insert":"hello"}]}})", 5, true, nullptr},
        {"a range selected", R"({"type":"paragraph","data":{"delta":[{"insert":"https://a.b"}]}})", 11, false, nullptr},
    };
    for (const Case &c : cases) {
        auto page = std::make_unique<editor::Node>(QStringLiteral("page"));
        page->appendChild(editor::nodeFromJson(parseJson(QString::fromUtf8(c.blockJson))));
        const Json before = editor::nodeToJson(*page->childAt(0))["data"]["delta"];
        editor::EditorState state{editor::Document(std::move(page))};
        const editor::Selection selection{{{0}, c.collapsed ? c.caret : 0}, {{0}, c.caret}};
        state.updateSelection(selection);
        EXPECT_FALSE(linkAddressBeforeCursor(state)) << c.what;
        const Json after = editor::nodeToJson(*state.document().nodeAt({0}))["data"]["delta"];
        EXPECT_EQ(dumpJsonUtf8(after), c.deltaAfter ? std::string(c.deltaAfter) : dumpJsonUtf8(before)) << c.what;
        EXPECT_EQ(state.selection(), selection) << c.what;
        EXPECT_EQ(state.canUndo(), c.deltaAfter != nullptr) << c.what;
    }
}

} // namespace
} // namespace quellory
