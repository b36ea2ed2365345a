// The saved-filter request bodies, the drafts' keeper, and the editor's place chips over an area tree.

#include "core/model/record_json.h"
#include "features/filters/public/filter_draft.h"
#include "features/filters/filter_editor_form.h"
#include "features/filters/filter_record_repository.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/async/scheduler.h"
#include "core/items/organisation/organisation_data.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Whole bodies are compared as text, so a missing, extra or reordered key fails the test. The
// colour has two empty forms here: an unset one goes out as null in the create body, and one set
// to an empty string goes out as "" in the update body.
TEST(FilterBodiesTest, ColourIsAlwaysSentAndTheSortOrderNever)
{
    CreatePinnedFilterRequest create;
    create.name = QStringLiteral("Work");
    EXPECT_EQ(createFilterBody(create).dump(),
              R"({"name":"Work","color":null,"criteria":)" + toJson(FilterCriteria()).dump() + "}");

    UpdatePinnedFilterRequest update;
    update.name = QStringLiteral("Work");
    update.color = QString();
    // Set only so that a leak would show: the exact text expected below has no member for it.
    update.sortOrder = 4;
    EXPECT_EQ(updateFilterBody(update).dump(),
              R"({"name":"Work","color":"","criteria":)" + toJson(FilterCriteria()).dump() + "}");
    // The version is optional in the body. Without it the dump above ends at the criteria; once
    // set, it is written as the last member.
    update.expectedVersion = 3;
    EXPECT_TRUE(updateFilterBody(update).dump().ends_with(R"("expected_version":3})"));
}

// Builds a row that leaves out the colour, default flag, sort order and version, so a test that
// passes no changes sees them as missing. A top-level member in `changes` replaces the base one
// whole; passing `criteria` therefore swaps the empty object for the given one.
Json storedFilter(Json changes)
{
    Json row = Json::parse(R"({"id":"f1","name":"Work","criteria":{},
        "created_at":"2024-03-01T10:00:00Z","updated_at":"2024-03-02T10:00:00Z"})");
    row.update(changes);
    return row;
}

// Missing and null must read alike: false, 0 and, for the version, 1 rather than 0. Fractions are
// cut, not rounded: 2.9 reads as 2 and 4.7 as 4, where rounding would give 3 and 5.
TEST(FilterRecordJsonTest, MissingAndNullMembersReadAsTheirDefaults)
{
    struct Case {
        const char *name;
        Json changes;
        bool isDefault;
        qint64 sortOrder;
        qint64 version;
    };
    const std::vector<Case> cases{
        {"all missing", Json::object(), false, 0, 1},
        {"all null", Json{{"is_default", nullptr}, {"sort_order", nullptr}, {"version", nullptr}}, false, 0, 1},
        {"fractions truncate", Json{{"is_default", true}, {"sort_order", 2.9}, {"version", 4.7}}, true, 2, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PinnedFilter filter = fromJson<PinnedFilter>(storedFilter(c.changes));
        EXPECT_EQ(filter.isDefault, c.isDefault);
        EXPECT_EQ(filter.sortOrder, c.sortOrder);
        EXPECT_EQ(filter.version, c.version);
        // Neither the base row nor a case carries a colour, so it has to stay without a value in
        // all three.
        EXPECT_FALSE(filter.color.has_value());
    }
}

// Reading is lenient and writing is complete: an empty criteria object yields the default
// conditions, completion status active included, and writing those back spells out all eight keys,
// with empty lists and nulls for what is not set.
TEST(FilterRecordJsonTest, EmptyCriteriaReadAsNoConditionsAndWriteEveryKey)
{
    const PinnedFilter filter = fromJson<PinnedFilter>(storedFilter(Json::object()));
    EXPECT_TRUE(filter.criteria == FilterCriteria());
    EXPECT_EQ(filter.criteria.completionStatus, CompletionStatus::active);
    EXPECT_EQ(toJson(filter.criteria).dump(),
              R"({"entity_types":[],"area_ids":[],"project_ids":[],"tag_ids":[],"priorities":[],)"
              R"("due_date_preset":null,"completion_status":"active","title_contains":null})");
    const Json written = toJson(filter);
    // The keys are gathered in the order they are written and compared as a vector, so a change of
    // order fails as well as a lost key.
    std::vector<std::string> keys;
    for (const auto &item : written.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "color", "is_default", "criteria", "sort_order",
                                              "created_at", "updated_at", "version"}));
    // The row had no colour at all, yet the written filter keeps the key and gives it null.
    EXPECT_TRUE(written.at("color").is_null());
}

// Criteria are stricter than the plain members: a null sort order falls back to its default, but
// null criteria throw. One bad value inside the criteria, such as the number 2 beside the text
// "t1", fails the whole filter instead of being skipped.
TEST(FilterRecordJsonTest, AnUnknownWordOrANonTextElementMakesTheFilterUnreadable)
{
    const Json cases[] = {
        Json{{"criteria", {{"completion_status", "done"}}}},
        Json{{"criteria", {{"due_date_preset", "someday"}}}},
        Json{{"criteria", {{"tag_ids", {"t1", 2}}}}},
        Json{{"criteria", nullptr}},
    };
    for (const Json &changes : cases) {
        SCOPED_TRACE(changes.dump());
        EXPECT_ANY_THROW(fromJson<PinnedFilter>(storedFilter(changes)));
    }
    // The loop above already checks that this input throws; here only the message is examined. It
    // has to quote the rejected word and also name "completed", one of the accepted ones.
    try {
        fromJson<PinnedFilter>(storedFilter(Json{{"criteria", {{"completion_status", "done"}}}}));
    } catch (const std::exception &error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("done"), std::string::npos) << message;
        EXPECT_NE(message.find("completed"), std::string::npos) << message;
    }
}

// The keeper works through being watched: while a subscription to it lives, the drafts are left
// alone, and once the subscription ends the draft of the new filter is dropped. Drafts of stored
// filters are not touched.
TEST(FilterDraftKeeperTest, LeavingTheUnsavedPageDiscardsTheNewFilterDraftAfterwards)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    auto &drafts = container.notifier(filterDraftsProvider);
    // The map is keyed by filter id. The entry without an id belongs to a filter that has not been
    // saved yet, and it is the one expected to go.
    drafts.set(
        {{std::nullopt, SavedFilterDraft{QStringLiteral("Try"), std::nullopt, FilterCriteria()}},
         {QStringLiteral("f1"), SavedFilterDraft{QStringLiteral("Kept"), std::nullopt, FilterCriteria()}}});
    {
        // The subscription lives to the end of this block; its destruction stands for leaving the
        // page. Running the microtasks inside the block shows that starting to watch discards
        // nothing.
        auto watching = container.listen(unsavedFilterKeeperProvider, [](const auto &, const auto &) {});
        scheduler.runMicrotasks();
        EXPECT_EQ(container.read(filterDraftsProvider).size(), 2u);
    }
    // The discard may be deferred, so queued work has to run before the map is read again.
    scheduler.runMicrotasks();
    const FilterDraftMap left = container.read(filterDraftsProvider);
    EXPECT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.contains(QStringLiteral("f1")));
}

// A loaded tree of one area, "Work", holding project p1 "Launch", which holds sub-project p2
// "Website". It is built from the inside out, as each parent's list takes the finished child.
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

// Chips keep the order of the ids they were given, areas before projects, so p2 comes before p1
// although it sits deeper in the tree. An id the tree does not hold still gets a chip, labelled
// with its kind: a9 shows "Area" and "gone" shows "Project".
TEST(FilterPlaceChipsTest, ChipsNameAreasProjectsAndSubProjectsOrTheirKind)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler, {areasWithProjectsProvider.overrideWithValue(areaTree())});
    FilterEditorServices services;
    // The form is handed a plain pointer, so the container is declared before it and outlives it.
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
    // The description counts the chosen ids, not the ones found in the tree: two areas and three
    // projects, with a9 and "gone" included.
    EXPECT_EQ(form.previewDescription(), QStringLiteral("2 areas, 3 projects"));
}

// Loading and failed are separate flags, and a loaded tree has to clear both, so the third case
// guards against a flag that is stuck on.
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
        // The override is fixed when the container is built, so each case needs a container and
        // form of its own.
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
