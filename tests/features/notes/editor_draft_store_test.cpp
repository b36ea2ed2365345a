// The drafts an editor keeps on this device: a draft that does not read is discarded and logged, a
// set-aside draft whose keep step fails stays for the next attempt, and what opening an editor does
// with the draft it finds.

#include "features/notes/public/editor_draft_store.h"

#include "platform/log/log.h"
#include "tests/features/notes/note_test_rows.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using testing::MemoryRows;

QCoro::Task<> failingKeep(EditorDraft)
{
    throw std::runtime_error("offline");
    co_return;
}

QCoro::Task<> keepInto(std::vector<EditorDraft> *kept, EditorDraft draft)
{
    kept->push_back(std::move(draft));
    co_return;
}

TEST(EditorDraftStoreTest, AMalformedDraftIsDiscardedAndLogged)
{
    MemoryRows memory;
    memory.rows[QStringLiteral("task:t1")] = Json{{"content_delta", 7}};
    EditorDraftStore store(memory.ports());
    LogCapture log;
    EXPECT_FALSE(testing::runToEnd(store.read(QStringLiteral("task"), QStringLiteral("t1"))));
    EXPECT_TRUE(memory.rows.empty());
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("EditorDraftStore: discarding malformed draft for task:t1")});
}

TEST(EditorDraftStoreTest, ASetAsideDraftStaysUntilItIsKept)
{
    MemoryRows memory;
    EditorDraftStore store(memory.ports());
    const EditorDraft draft{QStringLiteral("{}"), QStringLiteral("Plan"), 2};
    store.save(QStringLiteral("task"), QStringLiteral("t1"), draft);
    testing::runToEnd(store.setAside(QStringLiteral("task"), QStringLiteral("t1")));
    EXPECT_FALSE(memory.rows.contains(QStringLiteral("task:t1")));
    ASSERT_TRUE(memory.rows.contains(QStringLiteral("task_set_aside:t1")));

    EXPECT_THROW(testing::runToEnd(store.takeSetAside(QStringLiteral("task"), QStringLiteral("t1"), failingKeep)),
                 std::runtime_error);
    EXPECT_TRUE(memory.rows.contains(QStringLiteral("task_set_aside:t1"))) << "kept for the next attempt";

    std::vector<EditorDraft> kept;
    testing::runToEnd(store.takeSetAside(QStringLiteral("task"), QStringLiteral("t1"),
                                         [&kept](EditorDraft found) { return keepInto(&kept, std::move(found)); }));
    EXPECT_EQ(kept, std::vector<EditorDraft>{draft});
    EXPECT_TRUE(memory.rows.empty());
}

// Opening an editor over a draft: put back when typed on the version shown, deleted when it holds what
// the service has, handed back as diverged when typed on another version (or on an unknown one), and
// left alone when the editor is no longer the one it was read for.
TEST(EditorDraftStoreTest, OpeningRestoresDeletesOrHandsBackTheDraftByWhatItWasTypedOn)
{
    const Json typed{{"content_delta", "{\"typed\":1}"}, {"title", "Plan v2"}, {"base_version", 4}};
    struct Case {
        const char *what;
        std::optional<Json> draft;
        qint64 shownVersion;
        bool current;
        bool matchesStored;
        DraftRestoreOutcome outcome;
        bool applied;
        bool kept;
    };
    Json unversioned = typed;
    unversioned.erase("base_version");
    const Case cases[] = {
        {"no draft", std::nullopt, 4, true, false, DraftRestoreOutcome::none, false, false},
        {"typed on the version shown", typed, 4, true, false, DraftRestoreOutcome::restored, true, true},
        {"holds what the service has", typed, 4, true, true, DraftRestoreOutcome::none, false, false},
        {"typed on version 4, the note is at 5", typed, 5, true, false, DraftRestoreOutcome::diverged, false,
         true},
        {"without a version", unversioned, 4, true, false, DraftRestoreOutcome::diverged, false, true},
        {"another note was opened meanwhile", typed, 4, false, false, DraftRestoreOutcome::none, false, true},
        {"a body that is no text", Json{{"content_delta", 7}, {"base_version", 4}}, 4, true, false,
         DraftRestoreOutcome::none, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRows memory;
        if (c.draft)
            memory.rows[QStringLiteral("note:n1")] = *c.draft;
        EditorDraftStore store(memory.ports());
        std::optional<EditorDraft> applied;
        DraftRestoreSteps steps;
        steps.baseVersion = c.shownVersion;
        steps.stillCurrent = [&] { return c.current; };
        steps.matchesStored = [&](const EditorDraft &) { return c.matchesStored; };
        steps.apply = [&](const EditorDraft &draft) { applied = draft; };
        EXPECT_EQ(testing::runToEnd(store.restore(QStringLiteral("note"), QStringLiteral("n1"), steps)),
                  c.outcome);
        EXPECT_EQ(applied.has_value(), c.applied);
        if (applied) {
            EXPECT_EQ(applied->contentDelta, QStringLiteral("{\"typed\":1}"));
            EXPECT_EQ(applied->title, std::optional<QString>(QStringLiteral("Plan v2")));
        }
        EXPECT_EQ(memory.rows.contains(QStringLiteral("note:n1")), c.kept);
    }
}

} // namespace
} // namespace quellory
