// Favourites resolved against the locally known items: one case per kind, the items that are not
// found, and the provider following its sources.

#include "core/store/collections/collection_providers.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/sidebar/public/resolved_favorites.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "platform/async/scheduler.h"
#include "core/items/organisation/organisation_data.h"
#include "features/filters/public/filter_repository.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Resolves favourites, which hold just a type and an id, into entries with name, colour, icon and
// route. Most checks call the resolving function on one sample set of items; the last test goes
// through the provider, with its sources replaced by fixed values, and then pushes new task lists
// to see the result follow. The sources hold pointers to constant items, which this helper makes
// from a value it is given, so later changes to the original do not reach the shared copy.
template <typename T> std::shared_ptr<const T> shared(T value)
{
    return std::make_shared<const T>(std::move(value));
}

// Used for the input and also for the expected value, as favourites are compared by value.
Favorite favorite(FavoriteType type, const char *id)
{
    Favorite made;
    made.entityId = QString::fromLatin1(id);
    made.type = type;
    return made;
}

// Builds the items from the inside out. Wrapping an item copies it as it is at that moment, so the
// subproject must be complete before it goes into its project, and the project before it goes into
// the area.
FavoriteItemSources sampleSources()
{
    FavoriteItemSources sources;
    // This project is listed nowhere but inside its parent, which in turn sits inside the area, so
    // finding it means searching both levels.
    Project sub;
    sub.id = QStringLiteral("p-sub");
    sub.name = QStringLiteral("Sub");
    // Written in lower case to show that a resolved colour comes out in capitals, as #00AA11.
    sub.color = QStringLiteral("#00aa11");
    ProjectWithSubprojects top;
    top.id = QStringLiteral("p1");
    top.name = QStringLiteral("Move");
    // Has no leading "#"; the resolved colour gains one and becomes #112233.
    top.color = QStringLiteral("112233");
    top.subprojects = {shared(sub)};
    AreaWithProjects area;
    area.id = QStringLiteral("a1");
    area.name = QStringLiteral("Home");
    area.color = QStringLiteral("#ABCDEF");
    area.icon = QStringLiteral("0xF091");
    area.projects = {shared(top)};
    sources.areas = {shared(area)};

    // Lies outside any area, so it is found through the separate project list.
    Project loose;
    loose.id = QStringLiteral("p-loose");
    loose.name = QStringLiteral("Loose");
    // Not a hex colour, so the project resolves without a colour instead of being dropped.
    loose.color = QStringLiteral("red");
    sources.projects = {shared(loose)};

    Person person;
    person.id = QStringLiteral("u1");
    person.name = QStringLiteral("Ann");
    sources.people = {shared(person)};
    Organization organization;
    organization.id = QStringLiteral("o1");
    organization.name = QStringLiteral("Acme");
    organization.color = QStringLiteral("#123456");
    organization.icon = QStringLiteral("business");
    sources.organizations = {shared(organization)};
    PinnedFilter filter;
    filter.id = QStringLiteral("f1");
    filter.name = QStringLiteral("Urgent");
    filter.color = QStringLiteral("#FF0000");
    sources.filters = {shared(filter)};

    Task open;
    open.id = QStringLiteral("t1");
    // Holds a person link and bold marks. The resolved name is plain text, "Call @Ann now".
    open.title = QStringLiteral("Call [@Ann](person:u1) **now**");
    Task done = open;
    done.id = QStringLiteral("t2");
    done.title = QStringLiteral("Done");
    // Having a completion time at all marks the task as completed; a default one is enough.
    done.completedAt = DateTime();
    sources.tasks = {shared(open), shared(done)};
    Note note;
    note.id = QStringLiteral("n1");
    // The linked title has its own square brackets, and these go as well: the name becomes "See
    // @Plan".
    note.title = QStringLiteral("See [[[Plan]]](note:n2)");
    sources.notes = {shared(note)};
    return sources;
}

TEST(ResolvedFavoritesTest, EachKindTakesNameColourIconAndRouteFromItsItem)
{
    const struct {
        FavoriteType type;
        const char *id;
        QString name;
        // Empty for kinds that have no colour here, such as people, tasks and notes, and also for
        // a colour that cannot be read.
        std::optional<QString> color;
        std::optional<QString> icon;
        QString route;
        // True for the completed task alone; the other kinds report false.
        bool completed;
    } cases[] = {
        {FavoriteType::area, "a1", QStringLiteral("Home"), QStringLiteral("#ABCDEF"),
         QStringLiteral("0xF091"), QStringLiteral("/areas/a1"), false},
        {FavoriteType::project, "p1", QStringLiteral("Move"), QStringLiteral("#112233"), std::nullopt,
         QStringLiteral("/projects/p1"), false},
        {FavoriteType::project, "p-sub", QStringLiteral("Sub"), QStringLiteral("#00AA11"), std::nullopt,
         QStringLiteral("/projects/p-sub"), false},
        {FavoriteType::project, "p-loose", QStringLiteral("Loose"), std::nullopt, std::nullopt,
         QStringLiteral("/projects/p-loose"), false},
        {FavoriteType::person, "u1", QStringLiteral("Ann"), std::nullopt, std::nullopt,
         QStringLiteral("/people/u1"), false},
        {FavoriteType::organization, "o1", QStringLiteral("Acme"), QStringLiteral("#123456"),
         QStringLiteral("business"), QStringLiteral("/organizations/o1"), false},
        {FavoriteType::filter, "f1", QStringLiteral("Urgent"), QStringLiteral("#FF0000"), std::nullopt,
         QStringLiteral("/filters/f1"), false},
        {FavoriteType::task, "t1", QStringLiteral("Call @Ann now"), std::nullopt, std::nullopt,
         QStringLiteral("/tasks/t1"), false},
        {FavoriteType::task, "t2", QStringLiteral("Done"), std::nullopt, std::nullopt,
         QStringLiteral("/tasks/t2"), true},
        {FavoriteType::note, "n1", QStringLiteral("See @Plan"), std::nullopt, std::nullopt,
         QStringLiteral("/notes/n1"), false},
    };
    const FavoriteItemSources sources = sampleSources();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // Resolves one favourite at a time, so a failure points to its own case. The size is
        // asserted before the first entry is used.
        const auto resolved = resolveFavorites({favorite(c.type, c.id)}, sources);
        ASSERT_EQ(resolved.size(), 1u);
        EXPECT_EQ(resolved[0].favorite, favorite(c.type, c.id));
        EXPECT_EQ(resolved[0].name, c.name);
        EXPECT_EQ(resolved[0].color, c.color);
        EXPECT_EQ(resolved[0].icon, c.icon);
        EXPECT_EQ(resolved[0].route, c.route);
        EXPECT_EQ(resolved[0].completed, c.completed);
    }
}

TEST(ResolvedFavoritesTest, KeepsFavouriteOrderAndSkipsItemsNotFound)
{
    // An identifier of another kind does not match: "a1" is an area, not a project.
    const std::vector<Favorite> favorites = {
        favorite(FavoriteType::note, "n1"), favorite(FavoriteType::project, "a1"),
        favorite(FavoriteType::person, "gone"), favorite(FavoriteType::area, "a1"),
        favorite(FavoriteType::task, "t2")};
    const auto resolved = resolveFavorites(favorites, sampleSources());
    std::vector<QString> routes;
    for (const auto &entry : resolved)
        routes.push_back(entry.route);
    // Of the five favourites, the project "a1" and the person "gone" are skipped without leaving a
    // gap, and the other three keep their order.
    EXPECT_EQ(routes, (std::vector<QString>{QStringLiteral("/notes/n1"), QStringLiteral("/areas/a1"),
                                            QStringLiteral("/tasks/t2")}));
    // Without any sources nothing is found, and the result is an empty list, not an error.
    EXPECT_TRUE(resolveFavorites(favorites, FavoriteItemSources{}).empty());
}

TEST(ResolvedFavoritesTest, TheProviderFollowsTheFavouritesAndTheirSources)
{
    const FavoriteItemSources sources = sampleSources();
    VirtualScheduler scheduler;
    // The task comes last, so the checks below can look at the end of the list to see what became
    // of it.
    const std::vector<Favorite> favorites = {favorite(FavoriteType::filter, "f1"),
                                             favorite(FavoriteType::area, "a1"),
                                             favorite(FavoriteType::task, "t1")};
    // The task list starts as loading while the other overridden sources already have their data.
    // This separates a source that is not ready from one that lacks the item.
    ProviderContainer container(
        scheduler,
        {favoritesProvider.overrideWithValue(AsyncValue<FavoriteList>::data(favorites)),
         areasWithProjectsProvider.overrideWithValue(AsyncValue<AreaWithProjectsList>::data(sources.areas)),
         projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({})),
         pinnedFiltersProvider.overrideWithValue(AsyncValue<PinnedFilterList>::data(sources.filters)),
         tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::loading()),
         notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({}))});
    const auto resolved = container.read(resolvedFavoritesProvider);
    // Filter and area appear without waiting for the tasks, so one slow source does not hold back
    // the whole list.
    ASSERT_EQ(resolved.size(), 2u) << "a task list still loading resolves no task";
    EXPECT_EQ(resolved[0].name, QStringLiteral("Urgent"));
    EXPECT_EQ(resolved[1].name, QStringLiteral("Home"));

    // Keeps the provider watched while its sources change, so that the reads below test how it
    // follows them.
    auto watching = container.watch(resolvedFavoritesProvider);
    const auto task = [](const char *id, const char *title) {
        Task t;
        t.id = QString::fromLatin1(id);
        t.title = QString::fromLatin1(title);
        return std::make_shared<const Task>(std::move(t));
    };
    // Taking the last entry is sound because the filter and the area always resolve here, so the
    // list is not empty.
    const auto lastName = [&] { return container.read(resolvedFavoritesProvider).back().name; };
    // Another task stands first, so the favourite has to be found by its id and not by its place.
    container.notifier(tasksProvider).setTasks({task("t0", "Other"), task("t1", "Call the bank")});
    EXPECT_EQ(lastName(), QStringLiteral("Call the bank")) << "the task list loaded";
    container.notifier(tasksProvider).setTasks({task("t0", "Other renamed"), task("t1", "Call the bank")});
    EXPECT_EQ(lastName(), QStringLiteral("Call the bank")) << "another task changed";
    container.notifier(tasksProvider).setTasks({task("t1", "Call the bank today")});
    EXPECT_EQ(lastName(), QStringLiteral("Call the bank today")) << "the favourite task renamed";
    // The entry disappears together with its task and leaves the filter and the area.
    container.notifier(tasksProvider).setTasks({task("t0", "Other")});
    EXPECT_EQ(container.read(resolvedFavoritesProvider).size(), 2u) << "the favourite task gone";
    watching.close();

    // Here the favourites themselves are still loading. The areas are loaded, yet the result is
    // empty, since there is nothing to look up.
    ProviderContainer loading(
        scheduler,
        {favoritesProvider.overrideWithValue(AsyncValue<FavoriteList>::loading()),
         areasWithProjectsProvider.overrideWithValue(AsyncValue<AreaWithProjectsList>::data(sources.areas)),
         projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({})),
         pinnedFiltersProvider.overrideWithValue(AsyncValue<PinnedFilterList>::data({})),
         tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data({})),
         notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({}))});
    EXPECT_TRUE(loading.read(resolvedFavoritesProvider).empty());
}

} // namespace
} // namespace quellory::testing
