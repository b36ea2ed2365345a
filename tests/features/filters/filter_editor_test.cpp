// The saved-filter editor's form: validation, the task-only conditions, drafts, chips, and saving a
// new or an existing filter against the stand-in service.

#include "features/filters/filter_editor_form.h"
#include "features/filters/public/filter_editor_surface.h"
#include "features/filters/filter_location_picker.h"
#include "features/filters/filter_record_repository.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "tests/features/filters/filter_service_fixture.h"
#include "core/items/organisation/organisation_data.h"

namespace quellory::testing {
namespace {

// The tests fill in the filter form as a user would and check its labels, the stored draft, the
// requests sent and the list shown afterwards. Every fixture test starts with one stored filter,
// "f1" named "Work", already loaded into the container and with the request log emptied. Forms
// made in one test share that container, so drafts, toasts and saved rows pass from one form to
// the next. Saving is asynchronous, so results are read only after the form has stopped saving.
// The validation and picker tests call plain functions and need neither service nor container.
class FilterEditorTest : public FilterServiceTest {
protected:
    // The filter is added before the list is loaded, so the load brings it into the container. The
    // log is cleared last, which keeps the setup's own requests out of what a test sees.
    FilterEditorTest()
    {
        addFilter("f1", "Work", false, 0);
        loadList(1);
        m_service.clearRequestLog();
    }

    // Without a filter the form is for a new one; with one it edits that filter. The tag lookup
    // knows only "t1", so a test can use another id to see what an unknown tag looks like. The
    // lambda spells out its return type because its two branches return different types.
    std::unique_ptr<FilterEditorForm> form(std::optional<PinnedFilter> filter = std::nullopt,
                                           FilterEditorScope scope = FilterEditorScope::all)
    {
        FilterEditorServices services;
        services.container = &container();
        services.tagName = [](const QString &id) -> std::optional<QString> {
            if (id == QLatin1String("t1"))
                return QStringLiteral("Urgent");
            return std::nullopt;
        };
        return std::make_unique<FilterEditorForm>(services, std::move(filter), scope);
    }

    // Drafts are keyed by an optional filter id, and the empty key stands for the new filter. The
    // result is a snapshot, so call this again after each change.
    FilterDraftMap drafts() { return container().read(filterDraftsProvider); }

    // Saves and waits until the save has finished.
    void saveAndWait(FilterEditorForm &editor)
    {
        // The wait ends when saving stops, whether the save succeeded or was refused, so the
        // caller still has to check which it was.
        editor.save();
        EXPECT_TRUE(settle([&] { return !editor.saving(); }));
    }

    // Joins the values of the selected chips with commas. The result is empty when no chip is
    // selected, and also when the only selected chip has an empty value.
    QString selectedValues(const QVariantList &chips)
    {
        QStringList values;
        for (const QVariant &chip : chips) {
            const QVariantMap row = chip.toMap();
            if (row.value(QStringLiteral("selected")).toBool())
                values << row.value(QStringLiteral("value")).toString();
        }
        return values.join(u',');
    }

    // Returns the labels in row order whether or not the chips are selected, so comparing the list
    // checks the order too.
    QStringList chipLabels(const QVariantList &chips)
    {
        QStringList labels;
        for (const QVariant &chip : chips)
            labels << chip.toMap().value(QStringLiteral("label")).toString();
        return labels;
    }
};

TEST(FilterValidationTest, MessageNamesWhatIsMissing)
{
    // Asking for both open and completed items is enough to count as one condition, so the rows
    // that use this value have nothing missing but perhaps the name.
    FilterCriteria conditions;
    conditions.completionStatus = CompletionStatus::all;
    struct Case {
        QString name;
        FilterCriteria criteria;
        QString message;
    };
    // A name of three spaces counts as no name. An empty message means that the filter can be
    // saved.
    const Case cases[] = {
        {QStringLiteral("Work"), conditions, QString()},
        {QStringLiteral("Work"), FilterCriteria(), QStringLiteral("Add at least one condition to save.")},
        {QStringLiteral("   "), conditions, QStringLiteral("Add a name to save.")},
        {QString(), FilterCriteria(), QStringLiteral("Add a name and at least one condition to save.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filterValidationMessage(c.name, c.criteria), c.message) << c.name.toStdString();
}

TEST(FilterValidationTest, EveryConditionCountsEvenAnEmptyTitleText)
{
    EXPECT_TRUE(criteriaIsEmpty(FilterCriteria()));
    // Each function sets a single field on fresh criteria, so a field that criteriaIsEmpty
    // overlooked could not hide behind another. In the last one, a title text set to an empty
    // string must still differ from one never set.
    const std::function<void(FilterCriteria &)> conditions[] = {
        [](FilterCriteria &c) { c.entityTypes = {QStringLiteral("person")}; },
        [](FilterCriteria &c) { c.areaIds = {QStringLiteral("a1")}; },
        [](FilterCriteria &c) { c.projectIds = {QStringLiteral("p1")}; },
        [](FilterCriteria &c) { c.tagIds = {QStringLiteral("t1")}; },
        [](FilterCriteria &c) { c.priorities = {QStringLiteral("none")}; },
        [](FilterCriteria &c) { c.dueDatePreset = DueDatePreset::noDate; },
        [](FilterCriteria &c) { c.completionStatus = CompletionStatus::completed; },
        [](FilterCriteria &c) { c.titleContains = QString(); },
    };
    int index = 0;
    for (const auto &set : conditions) {
        FilterCriteria criteria;
        set(criteria);
        EXPECT_FALSE(criteriaIsEmpty(criteria)) << "condition " << index++;
    }
}

TEST_F(FilterEditorTest, ButtonsFollowTheNameAndTheConditions)
{
    auto editor = form();
    EXPECT_EQ(editor->title(), QStringLiteral("New filter"));
    EXPECT_EQ(editor->primaryLabel(), QStringLiteral("Save filter"));
    // A new form has nothing to clear, apply or save, so all three start off.
    EXPECT_FALSE(editor->clearShown());
    EXPECT_FALSE(editor->applyShown());
    EXPECT_FALSE(editor->saveEnabled());

    // A name of spaces: nothing to save, but something to clear.
    editor->setName(QStringLiteral("   "));
    EXPECT_TRUE(editor->clearShown());
    EXPECT_FALSE(editor->saveEnabled());
    EXPECT_EQ(editor->validationMessage(), QStringLiteral("Add a name and at least one condition to save."));

    // Tasks alone is a condition: Apply at once, Save once named.
    editor->toggleItemType(QStringLiteral("task"));
    EXPECT_TRUE(editor->applyShown());
    EXPECT_FALSE(editor->saveEnabled());
    editor->setName(QStringLiteral(" Mine "));
    EXPECT_TRUE(editor->saveEnabled());
    EXPECT_EQ(editor->validationMessage(), QString());
    // The spaces around the name are dropped in the preview, although the name was set with them.
    EXPECT_EQ(editor->previewName(), QStringLiteral("Mine"));

    // An existing filter is never applied without saving.
    auto existing = form(held(QStringLiteral("f1")));
    EXPECT_EQ(existing->title(), QStringLiteral("Edit filter"));
    EXPECT_EQ(existing->primaryLabel(), QStringLiteral("Save changes"));
    EXPECT_FALSE(existing->applyShown());
    // Save is available before anything has been edited, so the button does not wait for a change.
    EXPECT_TRUE(existing->saveEnabled());
}

TEST_F(FilterEditorTest, NotesOnlyClearsAndHidesTheTaskConditions)
{
    auto editor = form();
    // The three task conditions are set while no item type is chosen, a state in which their
    // controls are shown.
    editor->togglePriority(QStringLiteral("high"));
    editor->setDuePreset(QStringLiteral("this_week"));
    editor->setStatus(QStringLiteral("completed"));
    EXPECT_TRUE(editor->taskConditionsShown());

    editor->toggleItemType(QStringLiteral("note"));
    // The criteria are read after notes became the only type. The priorities and the due date are
    // emptied, while the status goes back to active, its resting value, and not to an unset one.
    const FilterCriteria criteria = editor->criteria();
    EXPECT_TRUE(criteria.priorities.isEmpty());
    EXPECT_FALSE(criteria.dueDatePreset);
    EXPECT_EQ(criteria.completionStatus, CompletionStatus::active);
    EXPECT_FALSE(editor->taskConditionsShown());
    EXPECT_EQ(selectedValues(editor->dateChips()), QString()); // "Any"

    // Tasks and notes bring the conditions back.
    editor->toggleItemType(QStringLiteral("task"));
    // With notes and tasks both chosen the controls are shown again, so it is the lack of tasks in
    // a non-empty choice that hides them.
    EXPECT_TRUE(editor->taskConditionsShown());
}

TEST_F(FilterEditorTest, ChipRowsShowTheChoices)
{
    auto editor = form();
    // The order is part of the check, since this is the order in which the chips are shown.
    EXPECT_EQ(chipLabels(editor->dateChips()),
              (QStringList{"Any", "Today", "Tomorrow", "This week", "Next week", "Overdue", "No date"}));
    EXPECT_EQ(selectedValues(editor->dateChips()), QString());
    // The setter takes the chip's own value, and the criteria hold the matching enum member.
    editor->setDuePreset(QStringLiteral("next_week"));
    EXPECT_EQ(selectedValues(editor->dateChips()), QStringLiteral("next_week"));
    EXPECT_EQ(editor->criteria().dueDatePreset, DueDatePreset::nextWeek);

    // "none" is a priority value of its own, to be stored like any other, and not a way of
    // clearing the choice.
    editor->togglePriority(QStringLiteral("none"));
    EXPECT_EQ(editor->criteria().priorities, QStringList{"none"});
    const QVariantList priorities = editor->priorityChips();
    // The first chip has no dot, while the fourth, for high priority, has one. The dot's label
    // puts the priority into words, so the meaning does not rest on its colour.
    EXPECT_FALSE(priorities[0].toMap().value(QStringLiteral("dot")).toBool());
    EXPECT_TRUE(priorities[3].toMap().value(QStringLiteral("dot")).toBool());
    EXPECT_EQ(priorities[3].toMap().value(QStringLiteral("dotLabel")).toString(),
              QStringLiteral("Priority: High"));
    // A second toggle of the same value takes it out again.
    editor->togglePriority(QStringLiteral("none"));
    EXPECT_TRUE(editor->criteria().priorities.isEmpty());

    EXPECT_EQ(chipLabels(editor->statusChips()), (QStringList{"Open", "Completed", "Open and completed"}));
    // The status "all" is the chip labelled "Open and completed", and it reads back as selected.
    editor->setStatus(QStringLiteral("all"));
    EXPECT_EQ(selectedValues(editor->statusChips()), QStringLiteral("all"));
}

TEST_F(FilterEditorTest, PlaceAndTagChipsNameWhatTheCacheHolds)
{
    auto editor = form();
    // No tree loaded in this container: every place falls back to its kind.
    editor->setLocation({QStringLiteral("a1")}, {QStringLiteral("p9")});
    // The form's lookup knows "t1" as "Urgent" but not "gone", so the second chip falls back to
    // the plain word "Tag".
    editor->setTags({QStringLiteral("t1"), QStringLiteral("gone")});
    EXPECT_EQ(chipLabels(editor->locationChips()), (QStringList{"Area", "Project"}));
    EXPECT_EQ(chipLabels(editor->tagChips()), (QStringList{"Urgent", "Tag"}));

    // A chip is removed by its kind and its id together. The tag and the area left in place show
    // that the neighbouring entries are untouched.
    editor->removeChip(QStringLiteral("tag"), QStringLiteral("gone"));
    editor->removeChip(QStringLiteral("project"), QStringLiteral("p9"));
    EXPECT_EQ(editor->criteria().tagIds, QStringList{"t1"});
    EXPECT_EQ(editor->criteria().areaIds, QStringList{"a1"});
    EXPECT_TRUE(editor->criteria().projectIds.isEmpty());
}

TEST_F(FilterEditorTest, TheTagsControlWaitsForTheTagListAndOffersARetryWhenItFails)
{
    // The failure has to be set up before the form is made, because the form asks for the tags as
    // soon as it exists.
    failNext("GET", "/tags");
    auto editor = form();
    // Checked before the event loop has had a chance to run, so the request is still pending and
    // has not failed yet.
    EXPECT_TRUE(editor->tagsLoading());
    EXPECT_FALSE(editor->tagsFailed());
    // The assertion ends the test here if the failure never shows, since a retry would mean
    // nothing without it.
    ASSERT_TRUE(settle([&] { return editor->tagsFailed(); }));
    EXPECT_FALSE(editor->tagsLoading());

    editor->retryTags();
    // Both flags must be down: a form that is still loading has not failed either, so one flag
    // alone would not prove that the retry worked.
    ASSERT_TRUE(settle([&] { return !editor->tagsLoading() && !editor->tagsFailed(); }));
}

TEST_F(FilterEditorTest, UnofferedItemTypesAreKeptAndCount)
{
    // This is a local copy, so replacing its criteria leaves the filter in the list as it was. A
    // person is an item type for which the form shows no selected chip.
    PinnedFilter people = held(QStringLiteral("f1"));
    people.criteria = FilterCriteria();
    people.criteria.entityTypes = {QStringLiteral("person")};
    auto editor = form(people);
    EXPECT_EQ(selectedValues(editor->itemTypeChips()), QString());
    editor->toggleItemType(QStringLiteral("task"));
    // Toggling tasks adds to the types already there and keeps the one without a chip. Rebuilding
    // the list from the chips alone would lose it.
    EXPECT_EQ(editor->criteria().entityTypes, (QStringList{"person", "task"}));
    editor->toggleItemType(QStringLiteral("task"));
    // With tasks taken out again only the hidden type remains, and it still counts as the
    // condition that saving needs.
    EXPECT_TRUE(editor->saveEnabled());
}

TEST_F(FilterEditorTest, DraftsOutliveTheFormAndGoWhenTheFormReturnsToItsStart)
{
    {
        // The form lives only inside this block, so what the next one shows must have come from
        // the container.
        auto editor = form();
        editor->setName(QStringLiteral("Later"));
        editor->toggleItemType(QStringLiteral("task"));
        editor->setContainsText(QStringLiteral("  report "));
        // Cancelling leaves no outcome and does not drop the draft.
        editor->cancel();
        EXPECT_FALSE(editor->outcome());
    }
    // The empty key is the new filter's draft. It has to be there before the next form is opened,
    // because that form takes its starting values from it.
    ASSERT_TRUE(drafts().contains(std::nullopt));
    auto reopened = form();
    EXPECT_EQ(reopened->name(), QStringLiteral("Later"));
    // The text was entered as "  report " and comes back trimmed, both in the field and in the
    // criteria.
    EXPECT_EQ(reopened->containsText(), QStringLiteral("report"));
    EXPECT_EQ(reopened->criteria().titleContains, QStringLiteral("report"));
    EXPECT_EQ(reopened->criteria().entityTypes, QStringList{"task"});
    // The draft is also offered as a filter with the fixed id "unsaved", which other code can read
    // without a form.
    ASSERT_TRUE(container().read(unsavedFilterProvider));
    EXPECT_EQ(container().read(unsavedFilterProvider)->name, QStringLiteral("Later"));
    EXPECT_EQ(container().read(unsavedFilterProvider)->id, QStringLiteral("unsaved"));

    // Clearing returns the form to its start, which removes the draft and with it the unsaved
    // filter.
    reopened->clear();
    EXPECT_TRUE(drafts().empty());
    EXPECT_EQ(reopened->name(), QString());
    EXPECT_FALSE(reopened->clearShown());
    EXPECT_FALSE(container().read(unsavedFilterProvider));

    // An existing filter's draft is keyed by its id and goes when the edit is undone by hand.
    auto existing = form(held(QStringLiteral("f1")));
    existing->setName(QStringLiteral("Work!"));
    EXPECT_TRUE(drafts().contains(QStringLiteral("f1")));
    // Typing the old name back makes the form equal to the stored filter, so the draft goes
    // without a call to clear or cancel.
    existing->setName(QStringLiteral("Work"));
    EXPECT_TRUE(drafts().empty());
}

TEST_F(FilterEditorTest, NotesScopeStartsWithNotesChosen)
{
    auto editor = form(std::nullopt, FilterEditorScope::notes);
    // The notes type comes from the scope and is part of the form's start, not an edit. That is
    // why there is nothing to clear and no draft, although a condition is already set.
    EXPECT_EQ(editor->criteria().entityTypes, QStringList{"note"});
    EXPECT_FALSE(editor->clearShown());
    EXPECT_FALSE(editor->taskConditionsShown());
    EXPECT_TRUE(drafts().empty());
}

TEST_F(FilterEditorTest, SavingANewFilterCreatesItAtTheEndOfTheList)
{
    auto editor = form();
    editor->setName(QStringLiteral(" Reading "));
    editor->toggleItemType(QStringLiteral("note"));
    editor->setColor(QStringLiteral("#3366FF"));
    saveAndWait(*editor);

    ASSERT_TRUE(editor->closed());
    ASSERT_TRUE(editor->outcome());
    // This points into the outcome itself and not to a copy, so the form has to stay alive while
    // the result is used.
    const auto *saved = std::get_if<FilterSaved>(&*editor->outcome());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->filter.name, QStringLiteral("Reading"));
    // The id is compared with the one in the outcome, since the test does not choose it. The new
    // row comes after "f1".
    EXPECT_EQ(listIds(), (QStringList{"f1", saved->filter.id}));
    // Exactly one write shows that the save was not sent twice.
    const QStringList writes = writesSent();
    ASSERT_EQ(writes.size(), 1);
    // Only the start of the body is compared: the trimmed name, the colour as it was set, and then
    // the criteria, whose contents are left open.
    EXPECT_TRUE(
        writes[0].startsWith(QStringLiteral("POST /filters {\"name\":\"Reading\",\"color\":\"#3366FF\","
                                            "\"criteria\":{")))
        << writes[0].toStdString();
}

TEST_F(FilterEditorTest, SavingAnExistingFilterSendsTheStoredVersionAndDropsTheDraft)
{
    // The list's fetch stored the row, so the update names the version it was made against.
    auto editor = form(held(QStringLiteral("f1")));
    editor->setName(QStringLiteral("Work stuff"));
    editor->setStatus(QStringLiteral("all"));
    // The draft must exist before the save, or finding none afterwards would prove nothing.
    ASSERT_TRUE(drafts().contains(QStringLiteral("f1")));
    saveAndWait(*editor);

    ASSERT_TRUE(editor->closed());
    EXPECT_TRUE(drafts().empty());
    const QStringList writes = writesSent();
    ASSERT_EQ(writes.size(), 1);
    // The colour is sent as an empty string although the test never touched it, so an update
    // carries fields that were not edited as well.
    EXPECT_TRUE(
        writes[0].startsWith(QStringLiteral("PUT /filters/f1 {\"name\":\"Work stuff\",\"color\":\"\"")))
        << writes[0].toStdString();
    // The version comes last in the body. It is 1, the version held when the form was opened.
    EXPECT_TRUE(writes[0].endsWith(QStringLiteral("\"expected_version\":1}"))) << writes[0].toStdString();
    const PinnedFilter shown = held(QStringLiteral("f1"));
    EXPECT_EQ(shown.name, QStringLiteral("Work stuff"));
    // The row has moved from version 1 to 2, so a later save of this filter would be made against
    // the new version.
    EXPECT_EQ(shown.version, 2);
    EXPECT_EQ(shown.criteria.completionStatus, CompletionStatus::all);
}

TEST_F(FilterEditorTest, AFailedSaveKeepsTheFormOpenAndShowsTheFailure)
{
    struct Case {
        const char *name;
        bool existing;
        const char *method;
        const char *path;
    };
    // Creating and updating use different methods and paths, so each row names the request that
    // has to fail.
    const Case cases[] = {{"create", false, "POST", "/filters"}, {"update", true, "PUT", "/filters/f1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same container. Without this, the toast left by the failed create
        // would satisfy the check in the update case.
        container().notifier(toastControllerProvider).clear();
        auto editor = c.existing ? form(held(QStringLiteral("f1"))) : form();
        editor->setName(QStringLiteral("Broken"));
        editor->setStatus(QStringLiteral("completed"));
        // Set just before saving, so the form's edits are in place by the time the request is
        // refused.
        failNext(c.method, c.path);
        saveAndWait(*editor);
        EXPECT_FALSE(editor->closed());
        // Saving is enabled again after the failure, so the same form can be used for another try.
        EXPECT_TRUE(editor->saveEnabled());
        ASSERT_TRUE(toast());
        EXPECT_EQ(toast()->tone, ToastTone::error);
        // The old filter shows again after a refused update.
        EXPECT_EQ(held(QStringLiteral("f1")).name, QStringLiteral("Work"));
        // A refused create must leave no provisional row behind, so the list is just "f1" in both
        // cases.
        EXPECT_EQ(listIds(), QStringList{"f1"});
    }
}

TEST_F(FilterEditorTest, AConflictingUpdateShowsTheServiceCopy)
{
    // The form is opened while "f1" is at version 1. The change made behind its back raises the
    // stored version to 2, so a save that still expects 1 is refused.
    auto editor = form(held(QStringLiteral("f1")));
    // Someone else renamed it since the list was fetched.
    m_service.entities().update(QStringLiteral("filters"), m_userId, QStringLiteral("f1"),
                                {{"name", "Work (theirs)"}});
    editor->setName(QStringLiteral("Work (mine)"));
    saveAndWait(*editor);
    EXPECT_FALSE(editor->closed());
    ASSERT_TRUE(toast());
    // The list now shows the other person's name and version 2, in place of both the old row and
    // the name typed here.
    const PinnedFilter shown = held(QStringLiteral("f1"));
    EXPECT_EQ(shown.name, QStringLiteral("Work (theirs)"));
    EXPECT_EQ(shown.version, 2);
    // The service is asked directly as well, because the list alone would not show whether the
    // refused name had been written.
    EXPECT_EQ(
        m_service.entities().current(QStringLiteral("filters"), m_userId, QStringLiteral("f1"))->at("name"),
        "Work (theirs)");
}

TEST_F(FilterEditorTest, AQueuedUpdateKeepsTheLocalCopy)
{
    auto editor = form(held(QStringLiteral("f1")));
    editor->setName(QStringLiteral("Offline name"));
    // The queue has to be armed before the save, so that it takes the update that could not be
    // sent.
    m_queue->armed = true;
    saveAndWait(*editor);
    // A queued update closes the form just as a finished one does.
    ASSERT_TRUE(editor->closed());
    EXPECT_EQ(m_queue->queued, QStringList{"PUT /filters/f1"});
    EXPECT_EQ(held(QStringLiteral("f1")).name, QStringLiteral("Offline name"));
    // The new name is shown at once, but the version stays at 1 because no answer has come back to
    // raise it.
    EXPECT_EQ(held(QStringLiteral("f1")).version, 1);
}

TEST_F(FilterEditorTest, ApplyClosesWithTheCriteria)
{
    auto editor = form();
    editor->apply(); // nothing to apply yet
    EXPECT_FALSE(editor->closed());
    // One condition is enough to apply. No name is given, since a name matters only for saving.
    editor->setDuePreset(QStringLiteral("overdue"));
    editor->apply();
    ASSERT_TRUE(editor->outcome());
    const auto *applied = std::get_if<FilterApplied>(&*editor->outcome());
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->criteria.dueDatePreset, DueDatePreset::overdue);
}

// Takes the result by value so that the coroutine frame holds its own copy, which remains valid
// after the lambda that called it has returned.
QCoro::Task<std::optional<FilterEditorResult>> answerEditor(std::optional<FilterEditorResult> result)
{
    co_return result;
}

TEST_F(FilterEditorTest, TheUnsavedFlowNavigatesByWhereItWasOpened)
{
    // A copy of "f1" under a new id stands for the filter just created. It is never stored, since
    // the flow needs only its id for the route.
    PinnedFilter created = held(QStringLiteral("f1"));
    created.id = QStringLiteral("new1");
    struct Case {
        const char *name;
        QString location;
        std::optional<FilterEditorResult> result;
        QStringList expected; // navigation and onDone calls
        bool draftKept;
    };
    // A saved result drops the draft everywhere, but only on the unsaved page does it call onDone
    // and go to the new filter. An applied result keeps the draft and calls onDone; from elsewhere
    // it also pushes the unsaved page, which on that page itself would be a repeat. A cancelled
    // editor does nothing.
    const Case cases[] = {
        {"saved on the unsaved page",
         kUnsavedFilterRoute,
         FilterSaved{created},
         {"done", "go /filters/new1"},
         false},
        {"saved elsewhere", QStringLiteral("/tasks/today"), FilterSaved{created}, {}, false},
        {"applied elsewhere",
         QStringLiteral("/tasks/today"),
         FilterApplied{},
         {"done", "push /filters/unsaved"},
         true},
        {"applied on the unsaved page", kUnsavedFilterRoute, FilterApplied{}, {"done"}, true},
        {"cancelled", kUnsavedFilterRoute, std::nullopt, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // This form is here for its draft: setting the name stores one under the empty key, so the
        // last check can tell whether the flow dropped it.
        auto editor = form();
        editor->setName(QString::fromLatin1(c.name));
        QStringList calls;
        std::vector<bool> editingUnsaved;
        UnsavedFilterFlowSeams seams;
        seams.container = &container();
        seams.currentLocation = [&] { return c.location; };
        seams.go = [&](QString route) { calls << QStringLiteral("go ") + route; };
        seams.push = [&](QString route) { calls << QStringLiteral("push ") + route; };
        // Only the second argument is recorded, the one that says whether the unsaved filter
        // itself is being edited. The answer is fixed by the case, so no real editor opens.
        seams.openEditor = [&](bool, bool unsaved) {
            editingUnsaved.push_back(unsaved);
            return answerEditor(c.result);
        };
        runToEnd(openUnsavedFilterEditor(seams, [&] { calls << QStringLiteral("done"); }));
        // Calls are kept in one list, so this also checks their order: onDone runs before the
        // navigation.
        EXPECT_EQ(calls, c.expected);
        // Comparing with a list of one element shows both that the editor was opened once and that
        // the flag was true only on the unsaved page.
        EXPECT_EQ(editingUnsaved, std::vector<bool>{c.location == kUnsavedFilterRoute});
        EXPECT_EQ(drafts().contains(std::nullopt), c.draftKept);
    }
}

} // namespace
} // namespace quellory::testing

namespace quellory::testing {
namespace {

// Builds the area while it can still be changed and returns it as shared and const, the form in
// which the tree holds its nodes.
std::shared_ptr<const AreaWithProjects> areaNode(const char *id, const char *name, bool system,
                                                 RecordList<ProjectWithSubprojects> projects = {})
{
    auto area = std::make_shared<AreaWithProjects>();
    area->id = QString::fromLatin1(id);
    area->name = QString::fromLatin1(name);
    area->isSystem = system;
    area->projects = std::move(projects);
    return area;
}

// The project counterpart of areaNode. Sub-projects are plain projects, so the tree goes no deeper
// than area, project and sub-project.
std::shared_ptr<const ProjectWithSubprojects> projectNode(const char *id, const char *name,
                                                          RecordList<Project> subprojects = {})
{
    auto project = std::make_shared<ProjectWithSubprojects>();
    project->id = QString::fromLatin1(id);
    project->name = QString::fromLatin1(name);
    project->subprojects = std::move(subprojects);
    return project;
}

TEST(FilterLocationPickerTest, OffersTheUsersPlacesNotChosenYetInTreeOrder)
{
    auto sub = std::make_shared<Project>();
    sub->id = QStringLiteral("p2");
    sub->name = QStringLiteral("Docs");
    // The first area is marked as a system one and must not be offered. The second holds a project
    // with a sub-project, which gives all three levels.
    const AreaWithProjectsList tree{
        areaNode("a0", "Journal", true),
        areaNode("a1", "Work", false, {projectNode("p1", "Launch", {sub})}),
        areaNode("a2", "Home", false)};
    const struct {
        const char *name;
        QStringList areas;
        QStringList projects;
        QStringList values;
    } cases[] = {
        {"nothing chosen", {}, {}, {"area:a1", "project:p1", "project:p2", "area:a2"}},
        {"chosen places left out", {"a1"}, {"p2"}, {"project:p1", "area:a2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList values;
        for (const ChoiceMenuItem &item : locationPickerItems(tree, c.areas, c.projects))
            values << item.value;
        EXPECT_EQ(values, c.values);
    }
    const QList<ChoiceMenuItem> items = locationPickerItems(tree, {}, {});
    // Index 2 follows "area:a1" and "project:p1". The nesting is shown by eight leading spaces in
    // the label itself, so they are part of the comparison.
    EXPECT_EQ(items[2].label, QStringLiteral("        Docs")) << "a sub-project stands under its project";
}

TEST(FilterTagPickerTest, OffersTheTagsNotChosenYetByName)
{
    std::vector<Tag> tags;
    // The ids are deliberately not in name order: sorted by name they come out as t2, t3, t1, so a
    // list left in its original order would fail.
    for (const auto &[id, name] : {std::pair{"t1", "work"}, std::pair{"t2", "Errands"}, std::pair{"t3", "home"}}) {
        Tag tag;
        tag.id = QString::fromLatin1(id);
        tag.name = QString::fromLatin1(name);
        tag.color = QStringLiteral("#3F7CAC");
        tags.push_back(tag);
    }
    const struct {
        const char *name;
        QStringList chosen;
        QStringList values;
    } cases[] = {
        {"nothing chosen", {}, {"t2", "t3", "t1"}},
        {"chosen tags left out", {"t3", "gone"}, {"t2", "t1"}},
        {"every tag chosen", {"t1", "t2", "t3"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList values;
        for (const ChoiceMenuItem &item : tagPickerItems(tags, c.chosen))
            values << item.value;
        EXPECT_EQ(values, c.values);
    }
    // The item is copied because the list it comes from is a temporary that ends with this
    // statement.
    const ChoiceMenuItem first = tagPickerItems(tags, {}).front();
    EXPECT_EQ(first.label, QStringLiteral("Errands"));
    EXPECT_EQ(first.iconColor, QStringLiteral("#3F7CAC"));
}

} // namespace
} // namespace quellory::testing
