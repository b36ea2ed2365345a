#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/refresh/pending_entity_ids.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

QueuedOperation operation(const char *method, const char *endpoint, std::optional<Json> body = std::nullopt)
{
    QueuedOperation op;
    op.method = QString::fromLatin1(method);
    op.endpoint = QString::fromLatin1(endpoint);
    op.body = std::move(body);
    return op;
}

TEST(PendingEntityIds, EachRootCollectsTheEntitiesItsQueuedOperationsChange)
{
    const std::vector<QueuedOperation> queue{
        operation("PUT", "/tasks/t1"),
        operation("POST", "/tasks", Json{{"id", "t2"}, {"title", "New"}}),
        operation("POST", "/tasks/t3/complete"),
        operation("DELETE", "/notes/n1"),
        operation("PATCH", "/tasks/t1?expected_version=3"),
        operation("POST", "/tasks", Json{{"title", "no id"}}),
        operation("POST", "/tasks"),
        operation("PUT", "/unknown/x1"),
        operation("GET", "/"),
    };
    const struct {
        const char *root;
        std::set<QString> ids;
    } cases[] = {
        {"tasks", {"t1", "t2", "t3"}},
        {"notes", {"n1"}},
        {"projects", {}},
        {"unknown", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pendingEntityIds(queue, QString::fromLatin1(c.root)), c.ids) << c.root;
}

TEST(PendingEntityIds, FollowsTheOutboxQueueWhileTheHandleIsHeld)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    HeldStream<std::vector<QueuedOperation>> queue(false);
    const auto tasksPending = pendingEntityIdsProvider(QStringLiteral("tasks"));

    std::set<QString> seen;
    seen.insert(QStringLiteral("not yet read"));
    auto listening = container.listen(
        tasksPending, [&](const auto &, const std::set<QString> &ids) { seen = ids; },
        ListenOptions{.fireImmediately = true});
    EXPECT_TRUE(seen.empty()) << "no outbox value yet counts as no entries";

    auto handle = followOutboxQueue(container, queue);
    queue.emit_({operation("PUT", "/tasks/t1"), operation("PUT", "/notes/n1")});
    EXPECT_EQ(seen, (std::set<QString>{"t1"}));
    queue.emit_({operation("PUT", "/tasks/t2")});
    EXPECT_EQ(seen, (std::set<QString>{"t2"}));
    queue.emit_({});
    EXPECT_TRUE(seen.empty()) << "replayed operations leave the set";

    handle.reset();
    queue.emit_({operation("PUT", "/tasks/t9")});
    EXPECT_TRUE(seen.empty()) << "no longer followed";
    container.dispose();
}

} // namespace
} // namespace quellory
