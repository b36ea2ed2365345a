// The drafts an editor keeps on this device: a draft that does not read is discarded and logged,
// and a set-aside draft whose keep step fails stays for the next attempt.

#include "features/notes/editor/editor_draft_store.h"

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

} // namespace
} // namespace quellory
