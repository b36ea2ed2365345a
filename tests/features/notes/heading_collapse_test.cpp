// Heading collapse: which blocks a collapsed heading hides (levels, nested sections, no headings,
// headings inside other blocks), the caret revealing the block it lands in, headings dropped when
// deleted or turned into something else, the keys that survive reopening, and the store over the
// device's preferences.

#include "features/notes/editor/heading_collapse_store.h"

#include "features/editor/public/editor_finder.h"

#include "core/session/preference_store.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/editor/editor_state.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/editor/view/heading_collapse.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using editor::Document;
using editor::EditorState;
using editor::Node;

// The delta is added to whatever data the caller passes, so a heading keeps its level beside its
// text. The children key is left out when there are none.
Json textBlock(const char *type, const char *text, Json data = Json::object(), Json children = Json::array())
{
    data["delta"] = Json::array({Json{{"insert", text}}});
    Json node{{"type", type}, {"data", std::move(data)}};
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

Json heading(int level, const char *text)
{
    return textBlock("heading", text, Json{{"level", level}});
}

Json para(const char *text)
{
    return textBlock("paragraph", text);
}

// Wraps the blocks in a page root, so the index of a block in the array is also its top-level
// path: the third block is at {2}.
Document documentOf(Json blocks)
{
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(blocks)}}}});
}

// Works out the expected key apart from headingCollapseKeys, as lower-case hex of the SHA-256 of
// the UTF-8 text. A change in the key format therefore fails these tests instead of silently
// orphaning the keys already saved.
QString digest(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Keeps what is written, and counts the writes.
class MemoryStorage final : public HeadingCollapseStorage {
public:
    QHash<QString, QStringList> kept;
    int writes = 0;
    QStringList read(const QString &documentId) const override { return kept.value(documentId); }
    void write(const QString &documentId, const QStringList &keys) override
    {
        // Counted before the branch, so removing a document's entry is a write too. An empty list
        // drops the entry, which lets tests use contains() to ask whether anything is still saved.
        ++writes;
        if (keys.isEmpty())
            kept.remove(documentId);
        else
            kept.insert(documentId, keys);
    }
};

// One open document with its storage, clock and controller. The controller is declared after the
// state, storage and scheduler it is built on, so it is destroyed before them; it can save pending
// keys on the way out and still needs the storage then. Call open() before toggle() or shown(), as
// both use the controller.
struct Collapsing {
    EditorState state;
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
    VirtualScheduler scheduler;
    std::unique_ptr<HeadingCollapseController> controller;
    int notified = 0;

    // Leaves the controller unmade so that a test can put keys into the storage first, as if they
    // had been saved when the note was last open.
    explicit Collapsing(Json blocks) : state(documentOf(std::move(blocks))) {}

    HeadingCollapseController &open()
    {
        // Connected after construction, so notified counts changes from here on and not anything
        // sent while the controller was being made. The lambda holds this, so the object must stay
        // where it is while the controller lives.
        controller = std::make_unique<HeadingCollapseController>(state, storage, QStringLiteral("note:n1"), scheduler);
        QObject::connect(controller.get(), &HeadingCollapseController::changed, [this] { ++notified; });
        return *controller;
    }
    // Looks the block up in the current document at every call, so after an edit an index means
    // the new position. The index must exist, since the result is dereferenced.
    const Node &block(int index) { return *state.document().root().childAt(index); }
    void toggle(int index) { controller->toggle(block(index)); }
    // The top-level blocks shown, by their text.
    QString shown()
    {
        // Walks the direct children of the root and leaves nested blocks out. Blocks keep document
        // order, so one string pins both what is hidden and what is not.
        QStringList texts;
        for (const auto &child : state.document().root().children())
            if (!controller->isHidden(*child))
                texts << child->delta().plainText();
        return texts.join(u',');
    }
};

TEST(HeadingCollapseTest, ACollapsedHeadingHidesUpToTheNextHeadingOfItsRankOrHigher)
{
    struct Case {
        const char *what;
        Json blocks;
        std::vector<int> collapse; // in this order
        const char *shown;
        std::vector<std::pair<int, int>> counts; // heading index, hidden count
    };
    // In the first case A has level 2 and hides p, B (level 3) and l, so its count is 3; C has
    // level 2 again and ends the section. In the inner-heading case A counts B and p, while B
    // counts 0 because its paragraph is already hidden by A. In the last case A is read as level 6
    // and B, whose level is text, as level 1, so B ends A's section after one block; C, also level
    // 1, ends B's after q.
    const std::vector<Case> cases{
        {"an H2 over a paragraph, an H3 and a list, then an H2",
         Json::array({heading(2, "A"), para("p"), heading(3, "B"), textBlock("bulleted_list", "l"), heading(2, "C")}),
         {0},
         "A,C",
         {{0, 3}}},
        {"the last section runs to the end", Json::array({para("p"), heading(1, "A"), para("q"), para("r")}), {1}, "p,A",
         {{1, 2}}},
        {"a higher rank ends it", Json::array({heading(3, "A"), para("p"), heading(1, "B"), para("q")}), {0}, "A,B,q",
         {{0, 1}}},
        {"a deeper collapsed heading inside is hidden and not counted as opening",
         Json::array({heading(1, "A"), heading(2, "B"), para("p"), heading(1, "C")}),
         {1, 0},
         "A,C",
         {{0, 2}, {1, 0}}},
        {"a collapsed heading with nothing after it hides nothing", Json::array({para("p"), heading(2, "A"), heading(2, "B")}),
         {1}, "p,A,B", {{1, 0}}},
        {"children of a hidden block go with it and are not counted",
         Json::array({heading(2, "A"), textBlock("bulleted_list", "l", Json::object(), Json::array({para("inner")})),
                      heading(2, "B")}),
         {0},
         "A,B",
         {{0, 1}}},
        {"level 0, missing and text levels count as 1, level 9 as 6",
         Json::array({textBlock("heading", "A", Json{{"level", 9}}), para("p"), textBlock("heading", "B", Json{{"level", "2"}}),
                      para("q"), textBlock("heading", "C", Json{{"level", 0}}), para("r"), textBlock("heading", "D")}),
         {0, 2},
         "A,B,C,r,D",
         {{0, 1}, {2, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new document and storage for each case, so nothing collapsed in one case carries over
        // to the next.
        Collapsing doc(c.blocks);
        doc.open();
        for (int index : c.collapse)
            doc.toggle(index);
        EXPECT_EQ(doc.shown(), QString::fromLatin1(c.shown));
        for (const auto &[index, count] : c.counts)
            EXPECT_EQ(doc.controller->hiddenCount(doc.block(index)), count) << index;
    }
}

TEST(HeadingCollapseTest, OnlyTopLevelHeadingsCollapseAndADocumentWithoutHeadingsHidesNothing)
{
    Collapsing doc(Json::array({para("p"), textBlock("toggle_list", "t", Json{{"collapsed", false}},
                                                     Json::array({heading(1, "Inside"), para("q")})),
                                para("r")}));
    HeadingCollapseController &controller = doc.open();
    const Node &nested = *doc.block(1).childAt(0);
    EXPECT_FALSE(isCollapsible(nested));
    EXPECT_FALSE(isCollapsible(doc.block(0))) << "not a heading";
    // Toggling a block that cannot collapse is accepted and does nothing. The zero writes below
    // show that it does not even reach the storage.
    controller.toggle(nested);
    controller.toggle(doc.block(0));
    EXPECT_FALSE(controller.isCollapsed(nested));
    EXPECT_FALSE(controller.hidesAnything());
    EXPECT_TRUE(documentHeadings(doc.state.document()).empty()) << "nested headings are not listed";
    EXPECT_EQ(doc.storage->writes, 0);
}

TEST(HeadingCollapseTest, ExpandingAnOuterHeadingLeavesAnInnerOneCollapsed)
{
    Collapsing doc(Json::array({heading(1, "A"), heading(2, "B"), para("p"), heading(2, "C"), para("q"), heading(1, "D")}));
    doc.open();
    // The inner heading goes first, while it is still visible: B hides p, then A hides B, p, C and
    // q. Expanding A gives back all of these but p, because B's own state was kept while it was
    // out of sight.
    doc.toggle(1);
    doc.toggle(0);
    EXPECT_EQ(doc.shown(), QStringLiteral("A,D"));
    doc.toggle(0);
    EXPECT_EQ(doc.shown(), QStringLiteral("A,B,C,q,D"));
    EXPECT_TRUE(doc.controller->isCollapsed(doc.block(1)));
}

TEST(HeadingCollapseTest, TheCaretLandingInAHiddenBlockExpandsTheHeadingsAboveItDownToLevelOne)
{
    // H1 > H2 > H3 > paragraph, all collapsed; an H2 before them stays collapsed (not above the
    // nearest H1), and so does an unrelated H2 after.
    Collapsing doc(Json::array({heading(2, "Before"), para("b"), heading(1, "A"), heading(2, "B"), heading(3, "C"),
                                para("target"), heading(2, "After"), para("a")}));
    doc.open();
    // Collapsed from the inside out: C, then B, then A, with the two unrelated level 2 headings
    // first and last. The target at index 5 is then hidden under three headings at once, so
    // expanding just one of them would not show it.
    for (int index : {0, 4, 3, 2, 6})
        doc.toggle(index);
    ASSERT_TRUE(doc.controller->isHidden(doc.block(5)));
    // The toggles above have saved already, so the check below compares against this count instead
    // of zero.
    const int writes = doc.storage->writes;

    // A selection across two top-level blocks reveals nothing.
    doc.state.updateSelection(editor::Selection{{{5}, 0}, {{7}, 1}});
    EXPECT_TRUE(doc.controller->isHidden(doc.block(5)));

    // Going back from index 5 the headings are C (3), B (2) and A (1), and the search ends at
    // level 1. Before, at index 0, lies beyond A and is left alone; After, at index 6, comes later
    // than the caret.
    doc.state.updateSelection(editor::Selection::collapsed(editor::NodePath{5}, 2));
    EXPECT_FALSE(doc.controller->isHidden(doc.block(5)));
    for (int index : {2, 3, 4})
        EXPECT_FALSE(doc.controller->isCollapsed(doc.block(index))) << index;
    EXPECT_TRUE(doc.controller->isCollapsed(doc.block(0)));
    EXPECT_TRUE(doc.controller->isCollapsed(doc.block(6)));
    // Three headings expand but one write covers them, and no time has passed on the scheduler.
    // The two keys left are those of Before and After.
    EXPECT_EQ(doc.storage->writes, writes + 1) << "saved at once";
    EXPECT_EQ(doc.storage->kept.value(QStringLiteral("note:n1")).size(), 2);
}

TEST(HeadingCollapseTest, AFindMatchInACollapsedSectionOpensItAsItIsShown)
{
    Collapsing doc(Json::array({heading(1, "Trip"), heading(2, "Plan"), para("Passport"), heading(1, "Home")}));
    doc.open();
    doc.toggle(1);
    doc.toggle(0);
    BlockEditorView view(doc.state);
    // The view has to know the controller before the search runs, since showing the match is what
    // opens the section. The view and finder are declared after doc, so they go away before the
    // state and controller they use.
    view.setHeadingCollapse(doc.controller.get());
    EditorFinder finder(&view);
    finder.openBar();
    // Setting the query is enough to show the first match, with no step to the next one, and the
    // lower-case query finds "Passport". The match lies under Plan inside Trip, so both must open.
    finder.setQuery(QStringLiteral("passport"));
    EXPECT_EQ(doc.shown(), QStringLiteral("Trip,Plan,Passport,Home"));
    // With both headings open the key list is empty, so the entry is gone, and this happens
    // without advancing the scheduler.
    EXPECT_FALSE(doc.storage->kept.contains(QStringLiteral("note:n1"))) << "saved at once";
}

TEST(HeadingCollapseTest, ADeletedOrRetypedHeadingIsDroppedAndItsKeyLeavesTheStoreAfterTheDelay)
{
    Collapsing doc(Json::array({heading(2, "A"), para("p"), heading(2, "B"), para("q")}));
    doc.open();
    doc.toggle(0);
    doc.toggle(2);
    ASSERT_EQ(doc.storage->kept.value(QStringLiteral("note:n1")).size(), 2);

    // Turned into a paragraph: the block that replaces it is not a heading, so A's section now runs
    // over it to the end.
    editor::Transaction retype = doc.state.transaction();
    // The new paragraph goes in after the heading, so {2} still names the heading when it is
    // deleted. The result is A, p, B as a paragraph, q; with no level 2 heading left to end it,
    // A's section covers three blocks.
    retype.insertNodeJson({3}, {para("B")});
    retype.deleteNodes({2});
    doc.state.apply(retype);
    EXPECT_EQ(doc.shown(), QStringLiteral("A"));
    EXPECT_EQ(doc.controller->hiddenCount(doc.block(0)), 3);
    // 399 ms and then 1 ms pin the delay at exactly 400 ms. What is hidden changes at once; just
    // the saved keys lag behind, still listing both headings until then.
    doc.scheduler.advance(399ms);
    EXPECT_EQ(doc.storage->kept.value(QStringLiteral("note:n1")).size(), 2) << "not before 400 ms";
    doc.scheduler.advance(1ms);
    EXPECT_EQ(doc.storage->kept.value(QStringLiteral("note:n1")).size(), 1);

    // Deleting the last collapsed heading un-hides its block and removes the preference.
    editor::Transaction remove = doc.state.transaction();
    remove.deleteNodes({0});
    doc.state.apply(remove);
    EXPECT_EQ(doc.shown(), QStringLiteral("p,B,q"));
    // A was the last collapsed heading, so the delayed save has an empty list and removes the
    // entry instead of storing it.
    doc.scheduler.advance(400ms);
    EXPECT_FALSE(doc.storage->kept.contains(QStringLiteral("note:n1")));
}

TEST(HeadingCollapseTest, KeysNameHeadingsByLevelTextAndRepeatSoTheRightOneCollapsesAfterReopening)
{
    const Json blocks = Json::array({heading(2, "Plan"), para("p"), heading(2, "Plan"), para("q")});
    const QStringList keys = headingCollapseKeys(documentHeadings(documentOf(blocks)));
    // A key is the digest of level, text and repeat number joined by bars. The two headings here
    // share level and text, so the repeat number, counted from 0 in document order, is all that
    // tells them apart.
    EXPECT_EQ(keys, (QStringList{digest(QStringLiteral("2|Plan|0")), digest(QStringLiteral("2|Plan|1"))}));
    EXPECT_EQ(keys.front().size(), 64);

    Collapsing first(blocks);
    first.open();
    first.toggle(2);
    EXPECT_EQ(first.storage->kept.value(QStringLiteral("note:n1")), QStringList{keys[1]});

    // Opened again (new blocks, same text), with a stale key that names no heading.
    Collapsing again(blocks);
    // Put straight into the map instead of through write(), so the write count stays at zero. The
    // stale key comes first to show that an unmatched key does not stop the next one from being
    // applied.
    again.storage->kept.insert(QStringLiteral("note:n1"), {digest(QStringLiteral("1|Gone|0")), keys[1]});
    again.open();
    EXPECT_FALSE(again.controller->isCollapsed(again.block(0)));
    EXPECT_TRUE(again.controller->isCollapsed(again.block(2)));
    EXPECT_EQ(again.shown(), QStringLiteral("Plan,p,Plan"));
    // The stale key is not cleaned out by opening, so merely looking at a note causes no save.
    EXPECT_EQ(again.storage->writes, 0) << "nothing written on opening";
}

TEST(HeadingCollapseTest, TypingDebouncesTheSaveAndClosingSavesWhatIsPending)
{
    Collapsing doc(Json::array({heading(2, "Plan"), para("p")}));
    doc.open();
    doc.toggle(0);
    // Baselines taken after the toggle, which itself saved and may have notified.
    const int writes = doc.storage->writes;
    const int notified = doc.notified;

    // Typing in the paragraph changes nothing hidden and writes nothing: the key list is the same.
    editor::Transaction typing = doc.state.transaction();
    typing.insertText({1}, 1, QStringLiteral("x"));
    doc.state.apply(typing);
    // Lets the full save delay pass, so a save wrongly scheduled by the typing would have shown up
    // in the count.
    doc.scheduler.advance(400ms);
    EXPECT_EQ(doc.notified, notified);
    EXPECT_EQ(doc.storage->writes, writes);

    // Editing the heading's text gives it a new key: still collapsed, saved once the note closes.
    editor::Transaction rename = doc.state.transaction();
    // Offset 4 is the end of "Plan", which becomes "Plans". The collapsed state follows the
    // heading through the edit, although the key derived from its text is now a different one.
    rename.insertText({0}, 4, QStringLiteral("s"));
    doc.state.apply(rename);
    EXPECT_TRUE(doc.controller->isCollapsed(doc.block(0)));
    // Destroys the controller without advancing the scheduler, so the pending save must be made by
    // closing. Without it the storage would still hold the key for "Plan", and the heading would
    // open expanded next time.
    doc.controller.reset();
    EXPECT_EQ(doc.storage->kept.value(QStringLiteral("note:n1")), QStringList{digest(QStringLiteral("2|Plans|0"))});
}

// Only an edit that can touch a top-level heading asks for the outline again: text typed into any
// other block cannot.
TEST(HeadingCollapseTest, OnlyEditsThatCanTouchAHeadingMayChangeTheHeadings)
{
    const Document document = documentOf(
        Json::array({heading(1, "Plan"), textBlock("bulleted_list", "item", Json::object(), Json::array({para("inner")})),
                     para("body")}));
    using editor::Operation;
    const editor::Delta typed = editor::Delta().insert(QStringLiteral("x"));
    // The answer is "may", so it can be cautious. Changing a paragraph's data or moving a
    // paragraph counts as touching the outline though no heading is involved; text edits are the
    // kind narrowed down by their target. In the paths, {0} is the heading and {1, 0} the
    // paragraph inside the list item.
    const struct {
        const char *name;
        Operation operation;
        bool mayChange;
    } cases[] = {
        {"text typed into a paragraph", Operation::updateText({2}, typed), false},
        {"text typed into a block inside another", Operation::updateText({1, 0}, typed), false},
        {"text typed into a heading", Operation::updateText({0}, typed), true},
        {"a block's data changed", Operation::updateData({2}, Json{{"level", 2}}), true},
        {"a block put in", Operation::insertNodes({3}, {heading(2, "More")}), true},
        {"a block taken out", Operation::deleteNodes({0}, 1), true},
        {"a block moved", Operation::moveNode({2}, {0}), true},
    };
    for (const auto &edit : cases)
        EXPECT_EQ(mayChangeHeadings(document, {edit.operation}), edit.mayChange) << edit.name;
    // One operation that touches a heading is enough, even when it follows one that does not, so
    // the whole list has to be looked at.
    EXPECT_TRUE(mayChangeHeadings(document, {Operation::updateText({2}, typed), Operation::updateText({0}, typed)}));
}

TEST(HeadingCollapseTest, HiddenSectionTextGroupsDigitsAndNamesOneItem)
{
    EXPECT_EQ(hiddenSectionText(1), QStringLiteral("1 item hidden"));
    EXPECT_EQ(hiddenSectionText(3), QStringLiteral("3 items hidden"));
    // Large enough to need the grouping comma, which the two counts above do not show.
    EXPECT_EQ(hiddenSectionText(1204), QStringLiteral("1,204 items hidden"));
}

TEST(HeadingCollapseStoreTest, ReadsWritesAndRemovesTheDocumentsPreference)
{
    auto preferences = std::make_shared<PreferenceStore>();
    HeadingCollapseStore store(preferences);
    EXPECT_TRUE(store.read(QStringLiteral("note:n1")).isEmpty());
    store.write(QStringLiteral("note:n1"), {QStringLiteral("k1"), QStringLiteral("k2")});
    // Reads the preference by its full name, the fixed prefix followed by the document id.
    // Changing either part would lose what users have collapsed so far.
    EXPECT_EQ(preferences->getStringList(QStringLiteral("editor.collapsed_headings.note:n1")),
              (QStringList{"k1", "k2"}));
    EXPECT_EQ(store.read(QStringLiteral("note:n1")), (QStringList{"k1", "k2"}));
    EXPECT_TRUE(store.read(QStringLiteral("note:n2")).isEmpty()) << "per document";
    // Writing an empty list removes the preference, so a document with nothing collapsed leaves no
    // entry behind.
    store.write(QStringLiteral("note:n1"), {});
    EXPECT_FALSE(preferences->contains(QStringLiteral("editor.collapsed_headings.note:n1"))) << "never an empty list";
}

TEST(HeadingCollapseStoreTest, WithoutAPreferenceStoreItLogsOnceAndKeepsNothing)
{
    // Must exist before the provider is first read, because that read is what logs.
    LogCapture log;
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    // No preferences are supplied to the container. The provider still gives a usable store
    // instead of failing, so callers need no null check for this case.
    const auto store = container.read(headingCollapseStoreProvider);
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.contains(QStringLiteral("[HeadingCollapse] No preferences store: logic_error")))
        << log.lines().join(u'\n').toStdString();
    store->write(QStringLiteral("note:n1"), {QStringLiteral("k1")});
    EXPECT_TRUE(store->read(QStringLiteral("note:n1")).isEmpty());

    // Collapse still works while the note is open.
    EditorState state(documentOf(Json::array({heading(1, "A"), para("p")})));
    // The collapsed state lives in the controller, so hiding works even though this store drops
    // what it is given.
    HeadingCollapseController controller(state, store, QStringLiteral("note:n1"), scheduler);
    controller.toggle(*state.document().root().childAt(0));
    EXPECT_TRUE(controller.isHidden(*state.document().root().childAt(1)));
    // A second read must not log again; the count below stays at one.
    container.read(headingCollapseStoreProvider);
    EXPECT_EQ(log.lines().filter(QStringLiteral("[HeadingCollapse]")).size(), 1);
}

TEST(HeadingCollapseStoreTest, TheWindowsPreferencesBackTheProvidersStore)
{
    auto preferences = std::make_shared<PreferenceStore>(PreferenceStore::Values{
        {QStringLiteral("editor.collapsed_headings.note:n1"), QStringList{"k"}}});
    VirtualScheduler scheduler;
    // Overrides the shared preferences alone, so the store is the one the provider builds. Finding
    // the key through it proves that the provider passes those preferences on.
    ProviderContainer container(scheduler, {sharedPreferencesProvider.overrideWithValue(preferences)});
    EXPECT_EQ(container.read(headingCollapseStoreProvider)->read(QStringLiteral("note:n1")), QStringList{"k"});
}

} // namespace
} // namespace quellory
