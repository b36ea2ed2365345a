// Where a picture whose upload ended after its editor went lands in a task's description.

#include "features/tasks/editing/task_image_placement.h"

#include "features/editor/public/document_loading.h"
#include "features/editor/public/stored_document.h"
#include "features/notes/public/editor_image_upload.h"
#include "platform/editor/node.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The top-level blocks of a stored description: the text of each, "[image <url>]" for a picture.
QStringList blocksOf(const std::optional<QString> &stored)
{
    // Only the stored form is passed and the second argument is nullopt, so no other text can
    // stand in for a document that came out wrong.
    const editor::Document document =
        loadEditorDocument(UnifiedEditorController::loadContent(stored, std::nullopt));
    QStringList blocks;
    // Only direct children of the root are walked, so a nested block would not show up as an
    // entry. A picture without a url gives "[image ]" and does not fail.
    for (const auto &block : document.root().children())
        blocks << (block->type() == u"image"
                       ? QStringLiteral("[image ") + QString::fromStdString(block->data().value("url", "")) +
                             u']'
                       : block->delta().plainText());
    return blocks;
}

// Turns Markdown into the JSON text a task stores. A blank line parts two blocks, so "one\n\ntwo"
// is stored as two of them.
QString storedText(const QString &markdown)
{
    return editorDocumentJsonText(documentFromMarkdownOrPlainText(markdown));
}

TEST(TaskImagePlacementTest, APictureGoesIntoTheStoredDescriptionWhereItWasPut)
{
    const Json picture = imageBlockAttributes(QStringLiteral("https://files.test/p.png"), 320);
    struct Case {
        const char *name;
        std::optional<QString> delta;
        std::optional<QString> description;
        // Index path of the block the picture goes before. With {1}, "one, two, three" becomes
        // "one, picture, two, three"; {9} in a two-block document and an empty path both put it
        // last.
        std::vector<int> path;
        // Expected result in the form blocksOf gives. The first entry has to be text, because it
        // is also looked up in the Markdown description, where "[image ...]" would not be found.
        QStringList blocks;
    };
    const std::vector<Case> cases{
        {"before the block that held the caret",
         storedText(QStringLiteral("one\n\ntwo\n\nthree")),
         {},
         {1},
         {QStringLiteral("one"), QStringLiteral("[image https://files.test/p.png]"), QStringLiteral("two"),
          QStringLiteral("three")}},
        {"a position past the end goes after the last block",
         storedText(QStringLiteral("one\n\ntwo")),
         {},
         {9},
         {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("[image https://files.test/p.png]")}},
        {"no position: after the last block",
         storedText(QStringLiteral("one")),
         {},
         {},
         {QStringLiteral("one"), QStringLiteral("[image https://files.test/p.png]")}},
        {"an unreadable document keeps the plain description",
         QStringLiteral("{not json"),
         QStringLiteral("kept text"),
         {},
         {QStringLiteral("kept text"), QStringLiteral("[image https://files.test/p.png]")}},
        {"only a plain description",
         std::nullopt,
         QStringLiteral("first\n\nsecond"),
         {1},
         {QStringLiteral("first"), QStringLiteral("[image https://files.test/p.png]"),
          QStringLiteral("second")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Task task;
        task.id = QStringLiteral("t1");
        task.version = 7;
        task.extras.edit().descriptionDelta = c.delta;
        task.description = c.description;
        const UpdateTaskRequest request = taskDescriptionWithBlock(task, picture, c.path);
        EXPECT_EQ(blocksOf(request.descriptionDelta), c.blocks);
        // The Markdown form goes with it, and the save is against the version read.
        ASSERT_TRUE(request.description);
        EXPECT_TRUE(request.description->contains(QStringLiteral("https://files.test/p.png")))
            << request.description->toStdString();
        // The text that was there before has to survive in the Markdown form too, not just in the
        // stored document.
        EXPECT_TRUE(request.description->contains(c.blocks.front())) << request.description->toStdString();
        EXPECT_EQ(request.expectedVersion, 7);
    }
}

TEST(TaskImagePlacementTest, AnOpenEditorTakesThePictureOnlyWhenItsTextWasChanged)
{
    OpenTaskDescriptions open;
    std::vector<std::string> calls;
    const auto editor = [&calls](std::string name, bool edited) {
        return [&calls, name, edited](const Json &, const std::vector<int> &) {
            calls.push_back(name);
            return edited;
        };
    };
    const Json block = imageBlockAttributes(QStringLiteral("u"), std::nullopt);
    // No editor open on the task: the stored description takes it.
    std::shared_ptr<void> other = open.add(QStringLiteral("t2"), editor("other task", true));
    // The editor on "t2" would have said yes, but it is not asked about "t1": its name is missing
    // from the calls checked at the end.
    EXPECT_FALSE(open.insertBlock(QStringLiteral("t1"), block, {}));
    std::shared_ptr<void> unchanged = open.add(QStringLiteral("t1"), editor("unchanged", false));
    // Being asked is not enough. An editor that answers false leaves the picture to the stored
    // description.
    EXPECT_FALSE(open.insertBlock(QStringLiteral("t1"), block, {}));
    std::shared_ptr<void> changed = open.add(QStringLiteral("t1"), editor("changed", true));
    EXPECT_TRUE(open.insertBlock(QStringLiteral("t1"), block, {}));
    // Closed editors are no longer asked.
    changed.reset();
    // The handle from add keeps an editor registered, so dropping it leaves "unchanged" as the one
    // to ask. That is also why each handle is held in a named variable.
    EXPECT_FALSE(open.insertBlock(QStringLiteral("t1"), block, {}));
    // The second entry shows the order: with two editors open on "t1" the one added last was asked
    // first, and its yes ended the round before "unchanged" was reached.
    EXPECT_EQ(calls, (std::vector<std::string>{"unchanged", "changed", "unchanged"}));
}

} // namespace
} // namespace quellory
