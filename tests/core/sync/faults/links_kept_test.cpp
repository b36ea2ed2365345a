// Two main windows of one user link tasks to one another by hand and remove links they made, while
// the service meets every kind of fault and restarts once, and the windows go offline now and then.
// Each window links only from its own tasks, so every link has one writer. After both settle, every
// link a window showed as made or queued is at the service once, every link it removed is gone, and
// a write the window reported failed is accepted either way.
#include "tests/core/sync/faults/fault_run.h"

#include "features/connections/public/link_mutations.h"
#include "features/connections/public/link_repository.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>

namespace quellory::testing {
namespace {

constexpr int kTasksPerWindow = 6;

class LinksKept : public FaultRunFixture {
protected:
    // A link a window asked for.
    struct Link {
        int window = 0;
        QString source;
        QString target;
        QString id;                  // empty while the create waits in the outbox
        bool made = true;            // false: the create was reported failed
        bool removed = false;        // the window removed it and was told so (or it was queued)
        bool removalRefused = false; // the removal was reported failed
    };

    QString taskId(int n) const { return QStringLiteral("c1b2d3e4-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

    void seedTasks()
    {
        const QString userId = *windows[0]->cache->userId();
        for (int n = 0; n < 2 * kTasksPerWindow; ++n)
            service.entities().create(QStringLiteral("tasks"), userId,
                                      {{"id", taskId(n).toStdString()},
                                       {"title", QStringLiteral("Linked %1").arg(n).toStdString()}});
    }

    // A pair of tasks the window has not linked yet, from one of its own tasks; none when it linked them all.
    std::optional<std::pair<QString, QString>> freshPair(int w)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QString source = taskId(w * kTasksPerWindow + roll(kTasksPerWindow));
            const QString target = taskId(roll(2 * kTasksPerWindow));
            if (source != target && used.insert({source, target}).second)
                return std::pair{source, target};
        }
        return std::nullopt;
    }

    void link(int w)
    {
        const auto pair = freshPair(w);
        if (!pair)
            return;
        CreateLinkRequest request;
        request.sourceType = request.targetType = QStringLiteral("task");
        request.sourceId = pair->first;
        request.targetId = pair->second;
        request.linkType = QStringLiteral("related");
        std::optional<EntityLink> created;
        const auto failure = attempt([](ProviderContainer &container, CreateLinkRequest request,
                                        std::optional<EntityLink> *created) -> QCoro::Task<> {
            *created = co_await LinkMutations(container).create(request, QStringLiteral("Linked"));
        }(windows[w]->container(), request, &created));
        Link made{.window = w, .source = pair->first, .target = pair->second};
        if (created)
            made.id = created->id;
        made.made = !failure;
        log << elapsed.elapsed() << "ms w" << w << " link " << made.source.toStdString() << " -> "
            << made.target.toStdString() << (failure ? " refused: " + describe(failure) : " kept") << '\n';
        kept += made.made ? 1 : 0;
        links.push_back(made);
    }

    void unlink(int w)
    {
        std::vector<Link *> removable;
        for (Link &candidate : links) {
            if (candidate.window == w && candidate.made && !candidate.id.isEmpty() && !candidate.removed)
                removable.push_back(&candidate);
        }
        if (removable.empty())
            return link(w);
        Link &chosen = *removable[std::size_t(roll(int(removable.size())))];
        const auto failure = attempt(LinkMutations(windows[w]->container())
                                         .unlink(chosen.id, {QStringLiteral("task"), chosen.source},
                                                 {QStringLiteral("task"), chosen.target}));
        chosen.removed = true;
        chosen.removalRefused = failure && !ApiError::isOfflineQueued(failure);
        log << elapsed.elapsed() << "ms w" << w << " unlink " << chosen.id.toStdString()
            << (chosen.removalRefused ? " refused: " + describe(failure) : " kept") << '\n';
        kept += chosen.removalRefused ? 0 : 1;
    }

    // Whether window `w` reported a queued write of the link on its failure stream.
    bool reportedAsFailed(const Link &link) const
    {
        for (const auto &failure : failures[link.window]) {
            const std::string body = failure.operation.body ? failure.operation.body->dump() : std::string();
            if ((!link.id.isEmpty() && failure.operation.endpoint.contains(link.id)) ||
                (body.find(link.source.toStdString()) != std::string::npos &&
                 body.find(link.target.toStdString()) != std::string::npos))
                return true;
        }
        return false;
    }

    void verify()
    {
        const QString userId = *windows[0]->cache->userId();
        std::map<std::pair<QString, QString>, int> served;
        for (const Json &row : service.entities().all(QStringLiteral("links"), userId))
            ++served[{QString::fromStdString(textAt(row, "source_id")), QString::fromStdString(textAt(row, "target_id"))}];
        for (const Link &link : links) {
            SCOPED_TRACE("w" + std::to_string(link.window) + ' ' + link.source.toStdString() + " -> " +
                         link.target.toStdString() + ' ' + link.id.toStdString() + '\n' + requestsFor(link.target));
            const int count = served[{link.source, link.target}];
            EXPECT_LE(count, 1) << "linked once";
            if (!link.made || link.removalRefused || reportedAsFailed(link))
                continue; // a write reported failed may or may not have reached the service
            EXPECT_EQ(count, link.removed ? 0 : 1) << (link.removed ? "a kept removal stays done" : "a kept link is there");
        }
    }

    void run()
    {
        const std::vector<Override> links{linkRepositoryProvider.overrideWith(buildServiceLinkRepository)};
        for (int w : {0, 1})
            openWindow(w, {.more = links});
        signInBoth(QStringLiteral("links%1@example.com").arg(GetParam()));
        if (HasFatalFailure())
            return;
        seedTasks();
        for (int w : {0, 1})
            syncOnce(w);
        const int steps = stepsOf(40);
        for (int step = 0; step < steps; ++step) {
            const int w = roll(2);
            disturb(w, step, steps);
            if (roll(3) == 0)
                unlink(w);
            else
                link(w);
            if (roll(4) == 0)
                syncOnce(w);
        }
        ASSERT_TRUE(settle()) << "the outboxes drain once the faults stop";
        verify();
        EXPECT_GE(kept, kLeastKeptWrites) << "too few kept writes to prove anything";
        checkTheFaultsWereMet();
    }

    std::set<std::pair<QString, QString>> used;
    std::vector<Link> links;
    int kept = 0;
};

TEST_P(LinksKept, everyKeptLinkAndRemovalSurvivesTheFaults)
{
    run();
    int removed = 0;
    for (const Link &link : links)
        removed += link.removed ? 1 : 0;
    std::cerr << "seed " << GetParam() << ": links asked " << links.size() << ", kept writes " << kept << ", removals "
              << removed << "; failures reported " << failures[0].size() + failures[1].size() << "; faults hit:"
              << faultCounts() << "; restarts " << restarts << '\n';
    reportTheRun();
    for (int w : {1, 0})
        windows[w].reset();
}

INSTANTIATE_TEST_SUITE_P(Seeds, LinksKept, ::testing::Values(11u, 23u, 37u));

} // namespace
} // namespace quellory::testing
