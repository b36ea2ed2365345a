// The block a note's page opens on when it is reached from an item the note mentions.

#include "features/notes/page/mention_jump.h"

#include "platform/editor/node.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Blocks, in order: a heading, a paragraph mentioning Ada by her chip, one naming "ID-42" in its
// text, one with a "#garden" tag, and a list item inside a toggle that names Ada Lovelace in words.
constexpr auto kNote = R"({"document":{"type":"page","children":[
    {"type":"heading","data":{"level":1,"delta":[{"insert":"Week"}]}},
    {"type":"paragraph","data":{"delta":[{"insert":"Call "},
        {"insert":"@","attributes":{"mention":{"id":"p-ada","name":"Ada","type":"person"}}}]}},
    {"type":"paragraph","data":{"delta":[{"insert":"Ticket ID-42 is open"}]}},
    {"type":"paragraph","data":{"delta":[{"insert":"#","attributes":{"tag":{"id":"t1","name":"Garden"}}}]}},
    {"type":"toggle","data":{"delta":[{"insert":"More"}]},"children":[
        {"type":"bulleted_list","data":{"delta":[{"insert":"lunch with ada lovelace"}]}}]}
]}})";

QString textOf(const editor::Node *block)
{
    return block ? block->delta().plainText() : QStringLiteral("(none)");
}

TEST(MentionJumpTest, TheMentionOfTheItemComesFirstThenItsNameInAnyCase)
{
    const editor::Document note = editor::Document::fromJson(parseJson(std::string_view(kNote)));
    const struct {
        const char *what;
        QString id;
        std::optional<QString> name;
        QString found;
    } cases[] = {
        {"the chip of the item", QStringLiteral("p-ada"), QStringLiteral("Lovelace"), QStringLiteral("Call @")},
        {"the id in the text", QStringLiteral("ID-42"), std::nullopt, QStringLiteral("Ticket ID-42 is open")},
        {"no such item, its name in words, nested", QStringLiteral("p-gone"), QStringLiteral("LOVELACE"),
         QStringLiteral("lunch with ada lovelace")},
        {"a mention's name", QStringLiteral("p-gone"), QStringLiteral("ad"), QStringLiteral("Call @")},
        {"a tag's name", QString(), QStringLiteral("garden"), QStringLiteral("#")},
        {"nothing names it", QStringLiteral("p-gone"), QStringLiteral("Grace"), QStringLiteral("(none)")},
        {"no name to fall back on", QStringLiteral("p-gone"), std::nullopt, QStringLiteral("(none)")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(textOf(mentioningBlock(note, c.id, c.name)), c.found) << c.what;
}

} // namespace
} // namespace quellory::testing
