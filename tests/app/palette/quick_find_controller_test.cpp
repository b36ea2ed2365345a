// Quick find over the real search providers and a scripted transport.

#include "app/palette/quick_find_controller.h"

#include "core/api/api_providers.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Lets runToEnd drive a provider future; holding it by value keeps it alive across the suspension.
template <class T> QCoro::Task<T> settled(ProviderFuture<T> future)
{
    T value = co_await future;
    co_return value;
}

Json entry(const char *id, const char *kind)
{
    return Json{{"id", id}, {"entity_type", kind}, {"name", std::string("Plan ") + id}};
}

// The note sits between the tasks, so grouped rows and service order differ.
Json answer()
{
    return Json{{"results", Json::array({entry("t1", "task"), entry("n1", "note"), entry("t2", "task")})},
                {"query", "pl"}};
}

// Drives the controller without a window: the tests set text or send keys, then read the
// providers, the controller's state and the log of seam calls.
class QuickFindControllerTest : public ::testing::Test {
protected:
    QuickFindControllerTest()
    {
        // The answer most tests rely on; the failure test replaces it for the same path.
        transport->on(HttpMethod::get, QStringLiteral("/search"), FakeTransport::Answer::json(answer()));
        QuickFindSeams seams;
        seams.closePalette = [this] { calls.append(u"close"_qs); };
        seams.currentLocation = [] { return std::optional<QString>(u"/tasks/today"_qs); };
        seams.go = [this](const QString &to) { calls.append(u"go "_qs + to); };
        seams.push = [this](const QString &to) { calls.append(u"push "_qs + to); };
        seams.addRecentSearch = [this](const QString &q) { calls.append(u"recent "_qs + q); };
        seams.openTask = [this](const QString &id) { calls.append(u"task "_qs + id); };
        seams.openNote = [this](const QString &id) { calls.append(u"note "_qs + id); };
        controller = std::make_unique<QuickFindController>(container, std::move(seams), true);
    }

    void settle()
    {
        // Passing the debounce starts the run. The raw results must finish before the filtered
        // ones that depend on them, and the last microtasks bring the outcome to the controller.
        scheduler.advance(kSearchDebounce);
        try {
            testing::runToEnd(settled(container.readFuture(searchResultsProvider)));
            scheduler.runMicrotasks();
            testing::runToEnd(settled(container.readFuture(filteredSearchResultsProvider)));
        } catch (...) {
            // The failure reaches the controller through its subscription.
        }
        scheduler.runMicrotasks();
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client =
        std::make_shared<HttpClient>(transport, BaseOptions{QStringLiteral("http://service.test")});
    VirtualScheduler scheduler;
    // Besides the client, the device's stored items are replaced by an empty set, so a fallback to
    // them finds nothing and cannot hide a failed request.
    ProviderContainer container{scheduler,
                                {apiClientProvider.overrideWithValue(client),
                                 storedSearchItemsProvider.overrideWithValue(LocalSearchItems())}};
    QStringList calls;
    // Declared last and so destroyed first, while the container it works with still exists.
    std::unique_ptr<QuickFindController> controller;
};

TEST_F(QuickFindControllerTest, OpeningForgetsTheLastSearch)
{
    // Each of the four settings is moved off its default first, so a reset that skips one of them
    // is caught.
    container.notifier(searchQueryProvider).set(u"old"_qs);
    container.notifier(searchFilterProvider).set(std::optional<QString>(u"task"_qs));
    container.notifier(includeCompletedTasksProvider).set(true);
    container.notifier(includeArchivedProvider).set(true);
    controller->opened();
    EXPECT_EQ(container.read(searchQueryProvider), QString());
    EXPECT_EQ(container.read(searchFilterProvider), std::nullopt);
    EXPECT_FALSE(container.read(includeCompletedTasksProvider));
    EXPECT_FALSE(container.read(includeArchivedProvider));
    EXPECT_EQ(controller->state().mode(), QuickFindMode::idle);
}

TEST_F(QuickFindControllerTest, TypedQueryIsSearchedGroupedAndOpened)
{
    controller->opened();
    controller->setText(u"pl "_qs);
    // The provider keeps the text as typed, with its trailing space; the trimmed form shows up in
    // the recent search below.
    EXPECT_EQ(container.read(searchQueryProvider), u"pl "_qs);
    // Loading is reported as soon as there is a query, before the debounce has passed.
    EXPECT_EQ(controller->state().resultsPhase(), QuickFindResultsPhase::loading);
    settle();
    ASSERT_EQ(controller->state().resultsPhase(), QuickFindResultsPhase::answered);
    // The numbers index the service's answer: the task group holds rows 0 and 2, and the note is
    // row 1.
    EXPECT_EQ(controller->state().resultGroups().at(0).rows, (QList<int>{0, 2}));
    // Movement follows that index, not the groups, so one step down lands on the note.
    controller->handleKey(QuickFindKey::down, true);
    controller->handleKey(QuickFindKey::enter, true);
    EXPECT_EQ(calls, (QStringList{u"recent pl"_qs, u"close"_qs, u"note n1"_qs}));
}

TEST_F(QuickFindControllerTest, KindChipNarrowsTheRows)
{
    controller->opened();
    controller->setText(u"pl"_qs);
    settle();
    controller->toggleKindChip(u"note"_qs);
    EXPECT_EQ(container.read(searchFilterProvider), u"note"_qs);
    // The chip changes the filtered view, which has to be recomputed before the rows are read.
    settle();
    EXPECT_EQ(controller->state().selectableCount(), 1);
    // The chips still offer both kinds although one row is left, so the user can switch to the
    // other.
    EXPECT_EQ(controller->state().kindChips(), (QStringList{u"task"_qs, u"note"_qs}));
}

TEST_F(QuickFindControllerTest, CommandModeNeverSearchesAndRunsCommands)
{
    controller->opened();
    controller->setText(u"pl"_qs);
    controller->setText(u">cal"_qs);
    // Entering command mode empties the search query instead of passing on ">cal" or leaving "pl"
    // behind.
    EXPECT_EQ(container.read(searchQueryProvider), QString());
    controller->handleKey(QuickFindKey::enter, true);
    EXPECT_EQ(calls, (QStringList{u"close"_qs, u"go /calendar"_qs}));
}

// A service that cannot be reached leaves the answer to the device's store (which holds nothing
// here), marked as one that may miss matches; a refusal is a failed search.
TEST_F(QuickFindControllerTest, FailuresSayWhyAndRetryRunsAgain)
{
    // A connection error ends in the empty phase, with no failure text to compare. A 500 is a
    // failure, and its text is the general one, not the "boom" sent by the service.
    const struct {
        FakeTransport::Answer answer;
        QuickFindResultsPhase phase;
        QString text;
    } cases[] = {
        {FakeTransport::Answer::fail(HttpErrorKind::connectionError), QuickFindResultsPhase::empty, QString()},
        {FakeTransport::Answer::json(Json{{"detail", "boom"}}, 500), QuickFindResultsPhase::failed,
         u"Search failed"_qs},
    };
    for (const auto &c : cases) {
        transport->on(HttpMethod::get, QStringLiteral("/search"), c.answer);
        controller->opened();
        controller->setText(u"pl"_qs);
        settle();
        ASSERT_EQ(controller->state().resultsPhase(), c.phase);
        if (c.phase == QuickFindResultsPhase::failed)
            EXPECT_EQ(controller->state().failureText(), c.text);
        // The working answer has to be in place before the retry, which sends its request during
        // settle().
        transport->on(HttpMethod::get, QStringLiteral("/search"), FakeTransport::Answer::json(answer()));
        // Forgets the failed attempts, so the count below covers the retry alone.
        transport->clearRequests();
        controller->retry();
        settle();
        EXPECT_EQ(controller->state().resultsPhase(), QuickFindResultsPhase::answered);
        EXPECT_EQ(transport->requests().size(), 1u);
        // Empties the text so that the next case enters its query from a clean start.
        controller->setText(QString());
    }
}

TEST_F(QuickFindControllerTest, EscapeClearsTheQueryThenCloses)
{
    controller->opened();
    controller->setText(u"pl"_qs);
    // The result of a key press says what it did. The first Escape clears the text and closes
    // nothing; with the field empty, the second one closes.
    EXPECT_TRUE(controller->handleKey(QuickFindKey::escape, true).textCleared);
    EXPECT_EQ(container.read(searchQueryProvider), QString());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(controller->handleKey(QuickFindKey::escape, true).close);
    EXPECT_EQ(calls, QStringList{u"close"_qs});
}

} // namespace
} // namespace quellory
