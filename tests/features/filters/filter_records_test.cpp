// The saved-filter request bodies, the drafts' keeper, and the editor's place chips over an area tree.

#include "core/model/record_json.h"
#include "features/filters/filter_draft.h"
#include "features/filters/filter_editor_form.h"
#include "features/filters/filter_record_repository.h"
#include "features/tasks/auxiliary/auxiliary_seams.h"
#include "platform/async/scheduler.h"
#include "features/organisation/areas/organisation_data.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

TEST(FilterBodiesTest, ColourIsAlwaysSentAndTheSortOrderNever)
{
    CreatePinnedFilterRequest create;
    create.name = QStringLiteral("Work");
    EXPECT_EQ(createFilterBody(create).dump(),
              R"({"name":"Work","color":null,"criteria":)" + toJson(FilterCriteria()).dump() + "}");

    UpdatePinnedFilterRequest update;
    update.name = QStringLiteral("Work");
    update.color = QString();
    update.sortOrder = 4;
    EXPECT_EQ(updateFilterBody(update).dump(),
              R"({"name":"Work","color":"","criteria":)" + toJson(FilterCriteria()).dump() + "}");
    update.expectedVersion = 3;
    EXPECT_TRUE(updateFilterBody(update).dump().ends_with(R"("expected_version":3})"));
}

TEST(FilterDraftKeeperTest, LeavingTheUnsavedPageDiscardsTheNewFilterDraftAfterwards)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    auto &drafts = container.notifier(filterDraftsProvider);
    drafts.set({{std::nullopt, FilterDraft{QStringLiteral("Try"), std::nullopt, FilterCriteria()}},
                {QStringLiteral("f1"), FilterDraft{QStringLiteral("Kept"), std::nullopt, FilterCriteria()}}});
    {
        auto watching = container.listen(unsavedFilterKeeperProvider, [](const auto &, const auto &) {});
        scheduler.runMicrotasks();
        EXPECT_EQ(container.read(filterDraftsProvider).size(), 2u);
    }
    scheduler.runMicrotasks();
    const FilterDraftMap left = container.read(filterDraftsProvider);
    EXPECT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.contains(QStringLiteral("f1")));
}

AsyncValue<AreaWithProjectsList> areaTree()
{
    auto sub = std::make_shared<Project>();
    sub->id = QStringLiteral("p2");
    sub->name = QStringLiteral("Website");
    auto project = std::make_shared<ProjectWithSubprojects>();
    project->id = QStringLiteral("p1");
    project->name = QStringLiteral("Launch");
    project->subprojects = {sub};
    auto area = std::make_shared<AreaWithProjects>();
    area->id = QStringLiteral("a1");
    area->name = QStringLiteral("Work");
    area->projects = {project};
    return AsyncValue<AreaWithProjectsList>::data({area});
}

TEST(FilterPlaceChipsTest, ChipsNameAreasProjectsAndSubProjectsOrTheirKind)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, {areasWithProjectsProvider.overrideWithValue(areaTree())});
    FilterEditorServices services;
    services.container = &container;
    FilterEditorForm form(services, std::nullopt);
    form.setLocation({QStringLiteral("a1"), QStringLiteral("a9")},
                     {QStringLiteral("p2"), QStringLiteral("p1"), QStringLiteral("gone")});
    QStringList chips;
    for (const QVariant &chip : form.locationChips()) {
        const QVariantMap row = chip.toMap();
        chips << row.value(QStringLiteral("kind")).toString() + QLatin1Char(':') +
                     row.value(QStringLiteral("label")).toString();
    }
    EXPECT_EQ(chips, (QStringList{"area:Work", "area:Area", "project:Website", "project:Launch",
                                  "project:Project"}));
    EXPECT_EQ(form.previewDescription(), QStringLiteral("2 areas, 3 projects"));
}

TEST(FilterPlaceChipsTest, TheTreeLoadingOrFailingShowsInsteadOfChips)
{
    struct Case {
        const char *name;
        AsyncValue<AreaWithProjectsList> tree;
        bool loading;
        bool failed;
    };
    const Case cases[] = {
        {"loading", AsyncValue<AreaWithProjectsList>::loading(), true, false},
        {"failed",
         AsyncValue<AreaWithProjectsList>::fromError(std::make_exception_ptr(std::runtime_error("down"))),
         false, true},
        {"loaded", areaTree(), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        ProviderContainer container(scheduler, {areasWithProjectsProvider.overrideWithValue(c.tree)});
        FilterEditorServices services;
        services.container = &container;
        FilterEditorForm form(services, std::nullopt);
        EXPECT_EQ(form.locationsLoading(), c.loading);
        EXPECT_EQ(form.locationsFailed(), c.failed);
    }
}

} // namespace
} // namespace quellory::testing
