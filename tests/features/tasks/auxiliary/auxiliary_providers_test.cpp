/*
 * Tests small derived providers: drag flags, destination areas, section ids, suggestion counts and
 * active notes. Each test overrides or sets the source provider in a container of its own, then
 * reads the derived one and, where it matters, counts notifications. Besides the values, the tests
 * pin what happens while the source is loading or has failed, and when a request is started or
 * cancelled.
 */
#include "core/api/cursor_pager.h"
#include "core/model/people_links.h"
#include "core/store/collections/collection_providers.h"
#include "core/items/lookups/item_lookups.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "core/items/organisation/organisation_data.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using namespace testing;

// One container goes through all four sessions, so every flag must also fall back to false when
// the payload changes. For the task session, any and task are true while note and block are false.
TEST(DragFlags, FollowThePayloadOfTheDragSession)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    const struct {
        const char *name;
        std::optional<DragSession> session;
        bool any, task, note, block;
    } cases[] = {
        {"no drag", std::nullopt, false, false, false, false},
        {"task", DragSession{DragPayloadKind::task, QStringLiteral("t1")}, true, true, false, false},
        {"note", DragSession{DragPayloadKind::note, QStringLiteral("n1")}, true, false, true, false},
        {"block", DragSession{DragPayloadKind::block, QStringLiteral("b1")}, true, false, false, true},
    };
    for (const auto &c : cases) {
        container.notifier(dragSessionProvider).set(c.session);
        EXPECT_EQ(container.read(isDraggingProvider), c.any) << c.name;
        EXPECT_EQ(container.read(isDraggingTaskProvider), c.task) << c.name;
        EXPECT_EQ(container.read(isDraggingNoteProvider), c.note) << c.name;
        EXPECT_EQ(container.read(isDraggingBlockProvider), c.block) << c.name;
    }
}

// Builds an area with just the fields the filter test needs: the id to recognise it by and the
// system flag.
std::shared_ptr<const AreaWithProjects> area(QString id, bool isSystem)
{
    AreaWithProjects value;
    value.id = std::move(id);
    value.isSystem = isSystem;
    return std::make_shared<const AreaWithProjects>(value);
}

// Keeps the order of the list, so comparing the result also checks that filtering does not reorder
// areas.
std::vector<QString> idsOf(const AreaWithProjectsList &areas)
{
    std::vector<QString> ids;
    for (const auto &a : areas)
        ids.push_back(a->id);
    return ids;
}

// The mapping must change the value and leave the loading and error state alone. Of inbox, work
// and home, only inbox is a system area, so wherever there is data the result is work, home.
TEST(DestinationAreas, DropSystemAreasAndPassLoadingAndErrorsThrough)
{
    using State = AsyncValue<AreaWithProjectsList>;
    const AreaWithProjectsList areas = {area(QStringLiteral("inbox"), true),
                                        area(QStringLiteral("work"), false),
                                        area(QStringLiteral("home"), false)};
    const auto failure = std::make_exception_ptr(std::runtime_error("offline"));
    const struct {
        const char *name;
        State source;
        bool loading, error;
        // No value at all differs from an empty list: nullopt demands that the mapped state has no
        // value.
        std::optional<std::vector<QString>> ids;
    } cases[] = {
        {"loading", State::loading(), true, false, std::nullopt},
        {"data", State::data(areas), false, false,
         std::vector<QString>{QStringLiteral("work"), QStringLiteral("home")}},
        {"error", State::fromError(failure), false, true, std::nullopt},
        {"error over data", State::fromError(failure).withPrevious(State::data(areas)), false, true,
         std::vector<QString>{QStringLiteral("work"), QStringLiteral("home")}},
        {"reloading", State::loading().withPrevious(State::data(areas)), true, false,
         std::vector<QString>{QStringLiteral("work"), QStringLiteral("home")}},
    };
    for (const auto &c : cases) {
        // The source is fixed by an override when the container is built, so each case needs a new
        // one.
        VirtualScheduler scheduler;
        ProviderContainer container(scheduler, {areasWithProjectsProvider.overrideWithValue(c.source)});
        const State mapped = container.read(destinationAreasProvider);
        EXPECT_EQ(mapped.isLoading(), c.loading) << c.name;
        EXPECT_EQ(mapped.hasError(), c.error) << c.name;
        // Has to be an ASSERT: the ids are read from the value next, which is only there if both
        // sides agree.
        ASSERT_EQ(mapped.hasValue(), c.ids.has_value()) << c.name;
        if (c.ids) {
            EXPECT_EQ(idsOf(mapped.value()), *c.ids) << c.name;
        }
    }
}

// Stands behind projectSectionsProvider in the test below, so that a section list can be pushed in
// at will. It starts out loading with no earlier list.
const StateProvider<AsyncValue<SectionList>> sectionsSource(QStringLiteral("sectionsSource"), [](Ref &) {
    return AsyncValue<SectionList>::loading();
});

std::shared_ptr<const Section> section(QString id)
{
    Section value;
    value.id = std::move(id);
    return std::make_shared<const Section>(value);
}

// The set of ids is compared by content, so listeners are spared a notification when the list
// changes but its ids do not.
TEST(ProjectSections, LatestListOrEmptyAndItsIdSet)
{
    VirtualScheduler scheduler;
    // watchProjectSectionIds needs a Ref, so a family made for this test calls it and lets the
    // container cache and compare the result.
    const ProviderFamily<ProjectSectionIds, QString> ids(
        QStringLiteral("ids"),
        [](Ref &ref, QString projectId) { return watchProjectSectionIds(ref, projectId); });
    // The override ignores the project id; every project would see the same source, and the test
    // uses one.
    ProviderContainer container(scheduler, {projectSectionsProvider.overrideWith(
                                               [](Ref &ref, QString) { return ref.watch(sectionsSource); })});
    const QString project = QStringLiteral("p1");
    int notifications = 0;
    // The listener is not called for the value present at the start, so the first data below
    // counts as notification 1.
    auto sub = container.listen(ids(project), [&](const auto &, const auto &) { ++notifications; });
    // Loading with no earlier list reads as empty, so callers have no loading state to handle.
    EXPECT_TRUE(container.read(projectSectionsOrEmptyProvider(project)).empty());

    const SectionList first = {section(QStringLiteral("s1")), section(QStringLiteral("s2"))};
    container.notifier(sectionsSource).set(AsyncValue<SectionList>::data(first));
    EXPECT_EQ(container.read(ids(project)).ids, (QSet<QString>{QStringLiteral("s1"), QStringLiteral("s2")}));
    EXPECT_EQ(notifications, 1);

    // Reloading keeps the latest list; the same sections in another order are the same set.
    container.notifier(sectionsSource)
        .set(AsyncValue<SectionList>::loading().withPrevious(AsyncValue<SectionList>::data(first)));
    EXPECT_EQ(container.read(projectSectionsOrEmptyProvider(project)).size(), 2u);
    container.notifier(sectionsSource)
        .set(AsyncValue<SectionList>::data({section(QStringLiteral("s2")), section(QStringLiteral("s1"))}));
    // The count is still 1: the reload kept s1 and s2, and the order s2, s1 gives an equal set.
    EXPECT_EQ(notifications, 1);
}

// A suggestion count that never answers on its own; it records the token it was given.
class HangingLinks final : public LinkRepository {
public:
    explicit HangingLinks(Scheduler &scheduler) : m_scheduler(scheduler) {}
    // Not a coroutine itself: the token is recorded as soon as the method is called, and the
    // waiting is left to wait().
    QCoro::Task<int> suggestionCount(QString, QString, CancelToken cancel) override
    {
        tokens.push_back(cancel);
        return wait(m_scheduler, cancel);
    }
    // Only the count is asked for here.
    QCoro::Task<LinksPage> entityLinks(QString, QString, CancelToken) override { throw std::logic_error("unused"); }
    QCoro::Task<CursorPage<Backlink>> backlinks(QString, QString, CancelToken, int) override
    {
        throw std::logic_error("unused");
    }
    QCoro::Task<std::vector<LinkedEntity>> suggestions(QString, QString, CancelToken) override
    {
        throw std::logic_error("unused");
    }
    QCoro::Task<> deleteLink(QString) override { throw std::logic_error("unused"); }
    QCoro::Task<EntityLink> createLink(CreateLinkRequest) override { throw std::logic_error("unused"); }
    QCoro::Task<CursorPage<LinkedEntity>> possibleMatches(QString, QString, CancelToken,
                                                          std::optional<QString>) override
    {
        throw std::logic_error("unused");
    }
    QCoro::Task<> sendFeedback(QString, QString, std::optional<QString>) override
    {
        throw std::logic_error("unused");
    }
    // Holds one token per request, so its size is also the number of requests made.
    std::vector<CancelToken> tokens;

private:
    // Static, with the token taken by value, so the suspended coroutine does not depend on this
    // object. The scheduler is a reference and must outlive the wait.
    static QCoro::Task<int> wait(Scheduler &scheduler, CancelToken cancel)
    {
        // An hour of virtual time passes only when a test advances the scheduler; until then the
        // request stays open and can be cancelled.
        co_await scheduler.sleep(std::chrono::hours(1), cancel);
        co_return 3;
    }
    Scheduler &m_scheduler;
};

// Both subscriptions live in the inner block. Leaving it removes the last listener, and the
// disposal that follows must reach the repository through the token.
TEST(SuggestionsCount, RequestIsCancelledWhenTheProviderIsDisposed)
{
    VirtualScheduler scheduler;
    auto links = std::make_shared<HangingLinks>(scheduler);
    ProviderContainer container(scheduler, {linkRepositoryProvider.overrideWithValue(links)});
    const EntityReference item{QStringLiteral("task"), QStringLiteral("t1")};
    {
        auto sub = container.listen(suggestionsCountProvider(item), [](const auto &, const auto &) {});
        // An equal key is the same provider: no second request.
        const EntityReference same{QStringLiteral("task"), QStringLiteral("t1")};
        auto again = container.listen(suggestionsCountProvider(same), [](const auto &, const auto &) {});
        scheduler.runMicrotasks();
        // An ASSERT, since the token is indexed right after it and again after the block.
        ASSERT_EQ(links->tokens.size(), 1u);
        EXPECT_FALSE(links->tokens[0].isCancelled());
    }
    // Disposal is not expected at the moment the subscriptions end but once the microtasks have
    // run.
    scheduler.runMicrotasks();
    EXPECT_FALSE(container.exists(suggestionsCountProvider(item)));
    EXPECT_TRUE(links->tokens[0].isCancelled());
    // Runs what the cancelled sleep may still have scheduled while the container and the
    // repository exist.
    scheduler.runUntilIdle();
}

TEST(SuggestionsCount, AnswersTheRepositoryCount)
{
    VirtualScheduler scheduler;
    auto links = std::make_shared<HangingLinks>(scheduler);
    ProviderContainer container(scheduler, {linkRepositoryProvider.overrideWithValue(links)});
    const EntityReference item{QStringLiteral("note"), QStringLiteral("n1")};
    // Without a listener the provider could be disposed and its request cancelled before the hour
    // is over, as the test above shows.
    auto sub = container.listen(suggestionsCountProvider(item), [](const auto &, const auto &) {});
    // Exactly the length of the sleep in wait(), after which the request answers 3.
    scheduler.advance(std::chrono::hours(1));
    EXPECT_EQ(container.read(suggestionsCountProvider(item)).value(), 3);
}

// An archived note is one whose archivedAt is set; which date it holds does not matter here.
std::shared_ptr<const Note> note(QString id, bool archived)
{
    Note value;
    value.id = std::move(id);
    if (archived)
        value.archivedAt = DateTime::utc(2024, 5, 1);
    return std::make_shared<const Note>(value);
}

// Of a, b and c only b is archived, so a and c remain in their order. The provider gives a plain
// list, which is empty while the notes are loading.
TEST(ActiveNotes, LeaveOutArchivedNotes)
{
    VirtualScheduler scheduler;
    const NoteList notes = {note(QStringLiteral("a"), false), note(QStringLiteral("b"), true),
                            note(QStringLiteral("c"), false)};
    ProviderContainer container(scheduler,
                                {notesProvider.overrideWithValue(AsyncValue<NoteList>::data(notes))});
    const NoteList active = container.read(activeNotesProvider);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->id, QStringLiteral("a"));
    EXPECT_EQ(active[1]->id, QStringLiteral("c"));

    ProviderContainer loading(scheduler, {notesProvider.overrideWithValue(AsyncValue<NoteList>::loading())});
    EXPECT_TRUE(loading.read(activeNotesProvider).empty());
}

} // namespace
} // namespace quellory
