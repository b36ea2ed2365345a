/*
 * Tests the pinned filters notifier against a scripted repository, without HTTP or a cached
 * collection. Lists are handed in through adoptFetched: a filled one becomes the state, while an
 * empty one asks the repository for defaults, whose answer arrives once the scheduler runs.
 */
#include "features/tasks/public/pinned_filters_notifier.h"
#include "platform/log/log.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "features/filters/public/filter_repository.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

std::shared_ptr<const PinnedFilter> filter(QString id, QString name = QStringLiteral("Filter"))
{
    PinnedFilter value;
    value.id = std::move(id);
    value.name = std::move(name);
    return std::make_shared<const PinnedFilter>(value);
}

// Defaults from a script; no cached collection.
class ScriptedFilters final : public FilterRepository {
public:
    std::shared_ptr<const CollectionDescriptor<PinnedFilter>> filters() const override { return nullptr; }
    // Hands over to a static coroutine that reads the script through a plain pointer, so the
    // repository must outlive the task.
    QCoro::Task<PinnedFilterList> seedDefaultFilters() override { return answer(this); }

    PinnedFilterList defaults;
    bool fail = false;
    int calls = 0;

private:
    static QCoro::Task<PinnedFilterList> answer(ScriptedFilters *self)
    {
        // Counted before the failure check, so failed attempts count too.
        ++self->calls;
        if (self->fail)
            throw std::runtime_error("service down");
        co_return self->defaults;
    }
};

class PinnedFiltersTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    std::shared_ptr<ScriptedFilters> repository = std::make_shared<ScriptedFilters>();
    ProviderContainer container{scheduler, {filterRepositoryProvider.overrideWithValue(repository)}};
    LogCapture log;

    PinnedFiltersNotifier &notifier() { return container.notifier(pinnedFiltersProvider); }
    std::vector<QString> ids()
    {
        std::vector<QString> result;
        // Kept in a local so that the state lives as long as the loop over its list.
        const auto state = container.read(pinnedFiltersProvider);
        for (const auto &f : state.value())
            result.push_back(f->id);
        return result;
    }
};

TEST_F(PinnedFiltersTest, NonEmptyListReplacesEmptyListSeedsDefaults)
{
    repository->defaults = {filter(QStringLiteral("d1")), filter(QStringLiteral("d2"))};
    int notifications = 0;
    auto sub = container.listen(pinnedFiltersProvider, [&](const auto &, const auto &) { ++notifications; });
    // Taken after listening, so the later check does not depend on whether listen itself notifies.
    const int start = notifications;

    notifier().adoptFetched({filter(QStringLiteral("f1"))});
    EXPECT_EQ(ids(), std::vector<QString>{QStringLiteral("f1")});
    // Equal content (new objects) keeps the state.
    notifier().adoptFetched({filter(QStringLiteral("f1"))});
    // Two calls, one notification: the second f1 is another object with equal content.
    EXPECT_EQ(notifications, start + 1);

    notifier().adoptFetched({});
    // Seeding is asynchronous; d1 and d2 replace f1 only after the scheduler has run it.
    scheduler.runUntilIdle();
    EXPECT_EQ(repository->calls, 1);
    EXPECT_EQ(ids(), (std::vector<QString>{QStringLiteral("d1"), QStringLiteral("d2")}));
}

TEST_F(PinnedFiltersTest, SeedingFailureIsLoggedAndKeepsTheList)
{
    repository->fail = true;
    notifier().adoptFetched({filter(QStringLiteral("f1"))});
    // The empty list itself must not clear the state: f1 has to survive until defaults arrive, and
    // here they never do.
    notifier().adoptFetched({});
    scheduler.runUntilIdle();
    EXPECT_EQ(ids(), std::vector<QString>{QStringLiteral("f1")});
    EXPECT_TRUE(log.contains(QStringLiteral("[PinnedFiltersNotifier] Default seeding failed: service down")));
}

TEST_F(PinnedFiltersTest, KeptAliveWithoutWatchers)
{
    // No one listens in this test, so an auto-disposed provider would be gone after the scheduler
    // runs.
    notifier().adoptFetched({filter(QStringLiteral("f1"))});
    scheduler.runUntilIdle();
    EXPECT_TRUE(container.exists(pinnedFiltersProvider));
    EXPECT_EQ(ids(), std::vector<QString>{QStringLiteral("f1")});
}

} // namespace
} // namespace quellory
