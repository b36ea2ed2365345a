// The version lists of tasks and notes: each kind asks its own repository, and a failed request is
// the provider's failure.
#include "features/notes/public/note_repository.h"
#include "features/tasks/public/version_history.h"
#include "tests/features/tasks/repository/task_repository_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace quellory::testing {
namespace {

// Runs the version history provider over the real task and note repositories, both on the base
// fixture's client, so answer() and sent() cover either kind.
class VersionHistoryTest : public TaskRepositoryTest {
protected:
    // Only the client is filled in for the task repository; the other parts keep their defaults.
    VersionHistoryTest()
    {
        TaskRepositoryParts parts;
        parts.client = m_client;
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler,
            std::vector<Override>{taskRepositoryProvider.overrideWithValue(std::make_shared<TaskRepository>(parts)),
                                  noteRepositoryProvider.overrideWithValue(std::make_shared<NoteRepository>(m_client))});
    }

    // Waits for the request to finish and returns its final state. After two seconds it gives up
    // and returns the loading state, so a request that never ends fails an expectation instead of
    // hanging the test.
    AsyncValue<std::vector<EntityVersion>> settled(const VersionHistoryKey &key)
    {
        // Held until the function returns, so the provider stays watched through the wait and the
        // last read.
        auto watch = m_container->watch(versionHistoryProvider(key));
        QElapsedTimer timer;
        timer.start();
        // Both queues must be turned by hand: Qt's events and the scheduler's microtasks.
        while (m_container->read(versionHistoryProvider(key)).isLoading() && timer.elapsed() < 2000) {
            QCoreApplication::processEvents();
            m_scheduler.runMicrotasks();
        }
        return m_container->read(versionHistoryProvider(key));
    }

    static Json version(int number)
    {
        return Json{{"id", "x1"}, {"version", number}, {"title", "Draft"}, {"change_source", "user"},
                    {"created_at", "2026-01-02T03:04:05.000Z"}};
    }

    // Belongs to the derived class, so it is destroyed before the base fixture's members that it
    // was built with.
    std::unique_ptr<ProviderContainer> m_container;
};

TEST_F(VersionHistoryTest, TasksAndNotesAskTheirOwnVersionLists)
{
    // The numbers differ per entity, and the answer's order is kept: version 2 comes first.
    answer(HttpMethod::get, "/tasks/t1/versions", Json::array({version(2), version(1)}));
    const auto task = settled({VersionEntityType::task, QStringLiteral("t1")});
    ASSERT_TRUE(task.hasValue());
    ASSERT_EQ(task.value().size(), 2u);
    EXPECT_EQ(task.value().front().version, 2);
    EXPECT_EQ(sent().path, QStringLiteral("/tasks/t1/versions"));

    answer(HttpMethod::get, "/notes/n1/versions", Json::array({version(5)}));
    const auto note = settled({VersionEntityType::note, QStringLiteral("n1")});
    ASSERT_TRUE(note.hasValue());
    ASSERT_EQ(note.value().size(), 1u);
    EXPECT_EQ(note.value().front().version, 5);
    EXPECT_EQ(sent().path, QStringLiteral("/notes/n1/versions"));
}

TEST_F(VersionHistoryTest, AFailedRequestIsTheProvidersFailure)
{
    // The error body must not be decoded into an empty or partial list.
    answer(HttpMethod::get, "/notes/n1/versions", Json{{"detail", "Not found"}}, 404);
    const auto failed = settled({VersionEntityType::note, QStringLiteral("n1")});
    EXPECT_TRUE(failed.hasError());
    EXPECT_FALSE(failed.hasValue());
}

} // namespace
} // namespace quellory::testing
