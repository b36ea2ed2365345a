// Links on selected text: which addresses the dialog accepts and how, the form's answers, and the
// link set on, changed on or taken off a range across blocks.

#include "features/notes/editor/link_edit.h"

#include "platform/json/json.h"
#include "tests/support/run_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;
using editor::NodePath;
using editor::Selection;

TEST(AcceptedLinkAddressTest, WebAddressesNeedAHostAndOtherSchemesAreRefused)
{
    const std::pair<QString, std::optional<QString>> cases[] = {
        {QStringLiteral("example.com"), QStringLiteral("https://example.com")},
        {QStringLiteral("  //example.com/a "), QStringLiteral("https://example.com/a")},
        {QStringLiteral("http://example.com"), QStringLiteral("http://example.com")},
        {QStringLiteral("mailto:ada@example.com"), QStringLiteral("mailto:ada@example.com")},
        {QStringLiteral("tel:+4912345"), QStringLiteral("tel:+4912345")},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("https://"), std::nullopt},
        {QStringLiteral("file:///etc/passwd"), std::nullopt},
        {QStringLiteral("data:text/html,hi"), std::nullopt},
        {QStringLiteral("javascript:alert(1)"), std::nullopt},
        {QStringLiteral("localhost:3000"), std::nullopt},
    };
    for (const auto &[typed, expected] : cases)
        EXPECT_EQ(acceptedLinkAddress(typed), expected) << typed.toStdString();
}

TEST(LinkEditFormTest, ARefusedAddressKeepsTheDialogUntilAnAcceptedOne)
{
    LinkEditForm adding(std::nullopt);
    EXPECT_EQ(adding.title(), QStringLiteral("Add Link"));
    EXPECT_FALSE(adding.canRemove());
    QSignalSpy finished(&adding, &LinkEditForm::finished);
    // A refusal sets the error and does not emit finished, so the dialog stays open. Editing the
    // text then clears the message before the next try.
    adding.apply(QStringLiteral("ftp://x"));
    EXPECT_EQ(adding.errorText(), QStringLiteral("That link type can't be saved."));
    EXPECT_EQ(finished.count(), 0);
    adding.edited();
    EXPECT_TRUE(adding.errorText().isEmpty());
    adding.apply(QStringLiteral("example.org"));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(adding.result(), QStringLiteral("https://example.org"));

    LinkEditForm editing(QStringLiteral("https://a.example"));
    EXPECT_EQ(editing.title(), QStringLiteral("Edit Link"));
    EXPECT_EQ(editing.initialText(), QStringLiteral("https://a.example"));
    EXPECT_TRUE(editing.canRemove());
    // Removing yields an empty string and cancelling yields no value. Code that uses the result
    // must keep the two apart, since the first takes the link off and the second leaves the text
    // as it was.
    editing.remove();
    EXPECT_EQ(editing.result(), QString());
    LinkEditForm cancelled(QStringLiteral("https://a.example"));
    cancelled.cancel();
    EXPECT_EQ(cancelled.result(), std::nullopt);
}

// Wraps a list of text inserts as a paragraph block, with the inserts under data.delta, where
// deltaOf() reads them back.
Json paragraph(Json ops)
{
    return Json{{"type", "paragraph"}, {"data", Json{{"delta", std::move(ops)}}}};
}

// Holds two paragraphs, "Read this" with "this" linked, and "and that" without a link. "Read " is
// five characters long, so the link begins at offset 5 of block 0.
struct LinkFixture : ::testing::Test {
    EditorState state{Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", Json::array({
        paragraph(Json::array({Json{{"insert", "Read "}}, Json{{"insert", "this"}, {"attributes", Json{{"href", "https://old.example"}}}}})),
        paragraph(Json::array({Json{{"insert", "and that"}}}))})}}}})};
    // The address each dialog was opened with, in order. It stays empty when the edit ended
    // without asking.
    std::vector<std::optional<QString>> asked;

    // Runs the link edit with the dialog answering `answer`.
    void edit(std::optional<Selection> selection, std::optional<QString> answer, std::optional<QString> address = std::nullopt)
    {
        // A coroutine lambda reads its captures through the lambda object, which must therefore
        // live until the task ends. Running the task to its end inside this call ensures that.
        AskLinkAddress ask = [this, answer](std::optional<QString> current) -> QCoro::Task<std::optional<QString>> {
            asked.push_back(current);
            EXPECT_TRUE(state.keepsFocus()) << "the editor keeps its focus while the dialog shows";
            co_return answer;
        };
        testing::runToEnd(editSelectionLink(&state, ask, selection, address));
        // The hold on the focus must be gone after every edit, including those that were dismissed
        // or never opened the dialog.
        EXPECT_FALSE(state.keepsFocus());
    }
    Json deltaOf(int block) const { return state.document().root().childAt(block)->data().at("delta"); }
};

TEST_F(LinkFixture, TheAnswerLinksUnlinksOrLeavesTheRangeAcrossBlocks)
{
    // Covers "this" in the first block and "and" in the second. The link found in the range is
    // offered as the current address even though only part of the range has it.
    const Selection across{{NodePath{0}, 5}, {NodePath{1}, 3}};
    edit(across, QStringLiteral("https://new.example"));
    EXPECT_EQ(asked, (std::vector<std::optional<QString>>{QStringLiteral("https://old.example")}));
    EXPECT_EQ(deltaOf(0), Json::array({Json{{"insert", "Read "}}, Json{{"insert", "this"}, {"attributes", Json{{"href", "https://new.example"}}}}}));
    EXPECT_EQ(deltaOf(1), Json::array({Json{{"insert", "and"}, {"attributes", Json{{"href", "https://new.example"}}}}, Json{{"insert", " that"}}}));
    // A single undo has to take back the change in both blocks; one step per block would leave the
    // other still linked.
    state.undo();
    EXPECT_EQ(deltaOf(1), Json::array({Json{{"insert", "and that"}}})) << "one undo step";

    const Json before = state.document().toJson();
    edit(across, std::nullopt);
    EXPECT_EQ(state.document().toJson(), before) << "dismissed";
    // The undo brought the old link back, so there is one to remove. Once it is gone the two
    // inserts have equal attributes and join into "Read this".
    edit(across, QString());
    EXPECT_EQ(deltaOf(0), Json::array({Json{{"insert", "Read this"}}})) << "removed";
}

TEST_F(LinkFixture, ACollapsedOrMissingSelectionAsksNothingAndAGivenAddressComesFirst)
{
    // Without a selection of its own the call falls back on the editor's, and none has been set
    // yet.
    edit(std::nullopt, QStringLiteral("https://x.example"));
    edit(Selection::collapsed(NodePath{1}, 2), QStringLiteral("https://x.example"));
    EXPECT_TRUE(asked.empty());
    state.updateSelection(Selection{{NodePath{1}, 0}, {NodePath{1}, 3}});
    // The given address is what the dialog opens with, though the selected "and" has no link. The
    // dialog is then dismissed, so the document stays unchanged for the next call.
    edit(std::nullopt, std::nullopt, QStringLiteral("https://given.example"));
    EXPECT_EQ(asked, (std::vector<std::optional<QString>>{QStringLiteral("https://given.example")}));
    edit(std::nullopt, std::nullopt);
    EXPECT_EQ(asked.back(), std::nullopt) << "no link in the editor's selection";
}

} // namespace
} // namespace quellory
