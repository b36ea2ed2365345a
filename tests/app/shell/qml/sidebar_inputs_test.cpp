/*
 * Checks the adapters that turn provider values into the plain structures the sidebar reads.
 * Shared area and filter lists are wrapped in AsyncValue as loading, data or error, passed through
 * the adapter, and the resulting state and contents are compared. The progress test passes a map
 * of a local count type through in the same way. Each test builds its own data, so none depends on
 * another.
 */
#include "app/sidebar/sidebar_inputs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

// Builds an area with one project that has one subproject, with ids derived from the given one:
// "work" gives "work-p" and "work-sub". It is filled while mutable and returned as a pointer to
// const.
std::shared_ptr<const AreaWithProjects> area(const char *id, bool isSystem = false)
{
    auto made = std::make_shared<AreaWithProjects>();
    made->id = QString::fromLatin1(id);
    made->name = made->id.toUpper();
    made->isSystem = isSystem;
    auto project = std::make_shared<ProjectWithSubprojects>();
    project->id = made->id + QStringLiteral("-p");
    project->name = QStringLiteral("Project");
    auto sub = std::make_shared<Project>();
    sub->id = made->id + QStringLiteral("-sub");
    project->subprojects.append(sub);
    made->projects.append(project);
    return made;
}

TEST(SidebarInputs, AreaTreeStateFollowsTheProvider)
{
    const SharedAreaList areas{area("work"), area("system", true)};
    const auto failure = std::make_exception_ptr(std::runtime_error("offline"));
    struct Case {
        const char *name;
        AsyncValue<SharedAreaList> state;
        SidebarAreaTree::State expected;
        int areaCount;
    };
    // Old data counts while a refresh is loading, so the sidebar does not go blank, but an error
    // wins over it: the last row carries two areas underneath and still yields none.
    const Case cases[] = {
        {"loading", AsyncValue<SharedAreaList>::loading(), SidebarAreaTree::State::loading, 0},
        {"data", AsyncValue<SharedAreaList>::data(areas), SidebarAreaTree::State::ready, 2},
        {"refreshing keeps the areas",
         AsyncValue<SharedAreaList>::loading().withPrevious(AsyncValue<SharedAreaList>::data(areas)),
         SidebarAreaTree::State::ready, 2},
        {"error over stale areas",
         AsyncValue<SharedAreaList>::fromError(failure, QStringLiteral("offline"))
             .withPrevious(AsyncValue<SharedAreaList>::data(areas)),
         SidebarAreaTree::State::error, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto tree = sidebarAreaTree(c.state);
        EXPECT_EQ(tree.state, c.expected);
        EXPECT_EQ(static_cast<int>(tree.areas.size()), c.areaCount);
    }
    const auto tree = sidebarAreaTree(AsyncValue<SharedAreaList>::data(areas));
    EXPECT_TRUE(tree.areas.at(1).isSystem) << "the model leaves system areas out, not the adapter";
    // Asserted and not merely expected, because calling front() on an empty list is undefined.
    ASSERT_EQ(tree.areas.at(0).projects.size(), 1u);
    ASSERT_EQ(tree.areas.at(0).projects.front().subprojects.size(), 1u);
    EXPECT_EQ(tree.areas.at(0).projects.front().subprojects.front().id, QStringLiteral("work-sub"));
}

TEST(SidebarInputs, SavedFiltersAreEmptyUnlessLoaded)
{
    auto filter = std::make_shared<PinnedFilter>();
    filter->id = QStringLiteral("f1");
    filter->name = QStringLiteral("Urgent");
    filter->color = QStringLiteral("#FF0000");
    const SharedPinnedFilterList list{filter};
    // Loading and error both give an empty list, so the caller cannot tell them apart from having
    // no filters.
    EXPECT_TRUE(sidebarSavedFilters(AsyncValue<SharedPinnedFilterList>::loading()).empty());
    EXPECT_TRUE(sidebarSavedFilters(AsyncValue<SharedPinnedFilterList>::fromError(
                                        std::make_exception_ptr(std::runtime_error("x"))))
                    .empty());
    const auto filters = sidebarSavedFilters(AsyncValue<SharedPinnedFilterList>::data(list));
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters.front().name, QStringLiteral("Urgent"));
    EXPECT_EQ(filters.front().color, QStringLiteral("#FF0000"));
}

TEST(SidebarInputs, ProgressPairsKeepCompletedAndTotal)
{
    // A type local to this test: the adapter accepts a map of any struct with these two members.
    struct Counts {
        qint64 completed;
        qint64 total;
    };
    // A project with no tasks, 0 of 0, must keep its entry; at() throws if it was dropped.
    const auto progress = sidebarProgress(std::map<QString, Counts>{{"p1", {2, 5}}, {"p2", {0, 0}}});
    // The outer parentheses are needed, since the macro would otherwise split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(progress.at("p1"), (SidebarProjectProgress{2, 5}));
    EXPECT_EQ(progress.at("p2"), (SidebarProjectProgress{0, 0}));
}

} // namespace
} // namespace quellory
