#include "tests/core/sync/faults/every_kind.h"
#include "tests/core/sync/faults/listed_rows.h"
#include "tests/core/sync/faults/note_documents.h"

#include "core/store/collections/refresh_groups.h"
#include "features/filters/filter_mutations.h"
#include "features/goals/goal_mutations.h"
#include "features/goals/goal_providers.h"
#include "features/habits/data/habit_mutations.h"
#include "features/notes/data/note_catch_up.h"
#include "features/notes/data/note_mutations.h"
#include "features/organisation/integration/organisation_refresh.h"
#include "features/organisation/tags/tag_collections.h"
#include "features/organisation/tags/tag_mutations.h"
#include "features/people/people_lists.h"
#include "features/people/people_mutations.h"
#include "features/tasks/auxiliary/pinned_filters_notifier.h"
#include "tools/stand-in-service/entity_store.h"

#include <QDate>

#include <array>
#include <memory>
#include <stdexcept>

namespace quellory::testing {

Json noteDocumentText(const Json &row)
{
    const std::string delta = textAt(row, "content_delta");
    const Json document = Json::parse(delta, nullptr, false);
    const Json *insert = nullptr;
    try {
        insert = &document.at("document").at("children").at(0).at("data").at("delta").at(0).at("insert");
    } catch (const std::exception &) {
        return Json();
    }
    return *insert;
}

namespace {

// The state of a habit's check-in today as the service holds it: the last record of the day decides.
Json todaysCheckIn(const Json &habit, const EntityStore &served, const QString &userId)
{
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    std::string state = "none";
    for (const Json &record : served.all(QStringLiteral("habit_checkins"), userId)) {
        if (textAt(record, "habit_id") == textAt(habit, "id") && textAt(record, "local_date") == today)
            state = record.value("skipped", false) ? "skipped" : "done";
    }
    return Json(state);
}

Json textValue(const char *what, int step)
{
    return Json(std::string(what) + ' ' + std::to_string(step));
}

// The kind's list as its screen watches it, and whether it has loaded.
template <class Provider> void listedBy(Kind &kind, const Provider &provider)
{
    kind.watchList = [&provider](ProviderContainer &container) {
        return std::any(std::make_shared<decltype(container.listen(provider, [](const auto &, const auto &) {}))>(
            container.listen(provider, [](const auto &, const auto &) {})));
    };
    kind.listLoaded = [&provider](ProviderContainer &container) { return container.read(provider).hasValue(); };
}

} // namespace

std::vector<Kind> everyKind()
{
    std::vector<Kind> kinds;
    {
        Kind habits{.name = "habits", .serviceTable = QStringLiteral("habits"), .storeKind = QStringLiteral("habit"),
                    .nameField = "title"};
        habits.create = [](ProviderContainer &container, QString, QString name) -> QCoro::Task<QString> {
            CreateHabitRequest request;
            request.title = name;
            request.habitKind = QStringLiteral("boolean");
            request.scheduleType = QStringLiteral("daily");
            request.period = QStringLiteral("day");
            request.goalDirection = QStringLiteral("at_least");
            const Habit created = co_await container.notifier(habitMutationsProvider).create(request);
            co_return created.id;
        };
        habits.rename = [](ProviderContainer &container, QString id, QString name) -> QCoro::Task<> {
            const std::optional<Habit> habit = listedById(container, habitsProvider, id);
            if (!habit)
                throw std::runtime_error("the habit is not listed");
            UpdateHabitRequest request;
            request.title = name;
            request.habitKind = habit->habitKind;
            request.scheduleType = habit->scheduleType;
            request.period = habit->period;
            request.periodTarget = habit->periodTarget;
            request.goalDirection = habit->goalDirection;
            request.expectedVersion = habit->version;
            if (!co_await container.notifier(habitMutationsProvider).update(id, request))
                throw std::runtime_error("nothing sent");
        };
        habits.archive = [](ProviderContainer &container, QString id, bool archived) {
            return container.notifier(habitMutationsProvider).setArchived(id, archived);
        };
        habits.remove = [](ProviderContainer &container, QString id) {
            return container.notifier(habitMutationsProvider).deleteHabit(id);
        };
        // Today's check-in: done, skipped or cleared, as the habit row's controls do.
        habits.details.push_back(
            {.name = "today",
             .write = [](ProviderContainer &container, QString id, Json value) -> QCoro::Task<> {
                 auto &mutations = container.notifier(habitMutationsProvider);
                 const std::string state = value.get<std::string>();
                 if (state == "done")
                     co_await mutations.checkIn(id);
                 else if (state == "skipped")
                     co_await mutations.skipToday(id);
                 else
                     co_await mutations.clearToday(id);
             },
             .read = todaysCheckIn,
             .next =
                 [](const Json &, int step) {
                     constexpr std::array states = {"done", "skipped", "none"};
                     return Json(states[std::size_t(step) % states.size()]);
                 }});
        listedBy(habits, habitsProvider);
        kinds.push_back(std::move(habits));
    }
    {
        Kind people{.name = "people",
                    .serviceTable = QStringLiteral("people"),
                    .storeKind = QStringLiteral("person"),
                    .nameField = "name"};
        people.create = [](ProviderContainer &container, QString, QString name) -> QCoro::Task<QString> {
            CreatePersonRequest request;
            request.name = name;
            const Person created = co_await container.notifier(personMutationsProvider).create(request);
            co_return created.id;
        };
        people.rename = [](ProviderContainer &container, QString id, QString name) -> QCoro::Task<> {
            UpdatePersonRequest request;
            request.name = name;
            co_await container.notifier(personMutationsProvider).update(id, request);
        };
        people.archive = [](ProviderContainer &container, QString id, bool archived) {
            auto &mutations = container.notifier(personMutationsProvider);
            return archived ? mutations.archive(id) : mutations.unarchive(id);
        };
        people.remove = [](ProviderContainer &container, QString id) {
            return container.notifier(personMutationsProvider).remove(id);
        };
        people.details.push_back(
            {.name = "email",
             .write = [](ProviderContainer &container, QString id, Json value) -> QCoro::Task<> {
                 UpdatePersonRequest request;
                 request.email = QString::fromStdString(value.get<std::string>());
                 co_await container.notifier(personMutationsProvider).update(id, request);
             },
             .read = [](const Json &row, const EntityStore &,
                        const QString &) { return row.value("email", Json()); },
             .next = [](const Json &,
                        int step) { return Json("p" + std::to_string(step) + "@example.com"); }});
        listedBy(people, peopleProvider);
        kinds.push_back(std::move(people));
    }
    {
        Kind organizations{.name = "organizations",
                           .serviceTable = QStringLiteral("organizations"),
                           .storeKind = QStringLiteral("organization"),
                           .nameField = "name"};
        organizations.create = [](ProviderContainer &container, QString,
                                  QString name) -> QCoro::Task<QString> {
            CreateOrganizationRequest request;
            request.name = name;
            const Organization created =
                co_await container.notifier(organizationMutationsProvider).create(request);
            co_return created.id;
        };
        organizations.rename = [](ProviderContainer &container, QString id, QString name) -> QCoro::Task<> {
            UpdateOrganizationRequest request;
            request.name = name;
            co_await container.notifier(organizationMutationsProvider).update(id, request);
        };
        organizations.archive = [](ProviderContainer &container, QString id, bool archived) {
            auto &mutations = container.notifier(organizationMutationsProvider);
            return archived ? mutations.archive(id) : mutations.unarchive(id);
        };
        organizations.remove = [](ProviderContainer &container, QString id) {
            return container.notifier(organizationMutationsProvider).remove(id);
        };
        listedBy(organizations, organizationsProvider);
        kinds.push_back(std::move(organizations));
    }
    {
        Kind goals{.name = "goals",
                   .serviceTable = QStringLiteral("goals"),
                   .storeKind = QStringLiteral("goal"),
                   .nameField = "title"};
        goals.create = [](ProviderContainer &container, QString, QString name) -> QCoro::Task<QString> {
            CreateGoalRequest request;
            request.title = name;
            request.goalType = QStringLiteral("binary");
            request.status = QStringLiteral("not_started");
            const Goal created = co_await container.notifier(goalMutationsProvider).createGoal(request);
            co_return created.id;
        };
        goals.rename = [](ProviderContainer &container, QString id, QString name) -> QCoro::Task<> {
            UpdateGoalRequest request;
            request.title = name;
            if (!co_await container.notifier(goalMutationsProvider).updateGoal(id, request))
                throw std::runtime_error("nothing sent");
        };
        goals.archive = [](ProviderContainer &container, QString id, bool archived) -> QCoro::Task<> {
            if (!co_await container.notifier(goalMutationsProvider).setArchived(id, archived))
                throw std::runtime_error("nothing sent");
        };
        goals.remove = [](ProviderContainer &container, QString id) {
            return container.notifier(goalMutationsProvider).deleteGoal(id);
        };
        goals.details.push_back(
            {.name = "progress",
             .write = [](ProviderContainer &container, QString id, Json value) -> QCoro::Task<> {
                 GoalProgressRequest request;
                 request.value = value.get<double>();
                 if (!co_await container.notifier(goalMutationsProvider).updateProgress(id, request))
                     throw std::runtime_error("nothing sent");
             },
             .read = [](const Json &row, const EntityStore &,
                        const QString &) { return row.value("current_value", Json()); },
             .next = [](const Json &, int step) { return Json(double(step)); }});
        listedBy(goals, goalsProvider);
        kinds.push_back(std::move(goals));
    }
    {
        Kind tags{.name = "tags",
                  .serviceTable = QStringLiteral("tags"),
                  .storeKind = QStringLiteral("tag"),
                  .nameField = "name"};
        tags.create = [](ProviderContainer &container, QString, QString name) -> QCoro::Task<QString> {
            CreateTagRequest request;
            request.name = name;
            const std::optional<Tag> created =
                co_await container.notifier(tagMutationsProvider).createTag(request);
            co_return created ? created->id : QString();
        };
        tags.rename = [](ProviderContainer &container, QString id, QString name) -> QCoro::Task<> {
            UpdateTagRequest request;
            request.name = name;
            co_await container.notifier(tagMutationsProvider).updateTag(id, request);
        };
        tags.remove = [](ProviderContainer &container, QString id) {
            return container.notifier(tagMutationsProvider).deleteTag(id);
        };
        listedBy(tags, tagsProvider);
        kinds.push_back(std::move(tags));
    }
    {
        Kind filters{.name = "filters",
                     .serviceTable = QStringLiteral("filters"),
                     .storeKind = QStringLiteral("filter"),
                     .nameField = "name"};
        filters.create = [](ProviderContainer &container, QString, QString name) -> QCoro::Task<QString> {
            CreatePinnedFilterRequest request;
            request.name = name;
            const PinnedFilter created =
                co_await container.notifier(filterMutationsProvider).createFilter(request);
            co_return created.id;
        };
        // The editor sends the whole filter.
        filters.rename = [](ProviderContainer &container, QString id, QString name) -> QCoro::Task<> {
            const std::optional<PinnedFilter> held = listedById(container, pinnedFiltersProvider, id);
            if (!held)
                throw std::runtime_error("the filter is not listed");
            UpdatePinnedFilterRequest request;
            request.name = name;
            request.color = held->color;
            request.criteria = held->criteria;
            co_await container.notifier(filterMutationsProvider).updateFilter(id, request);
        };
        filters.remove = [](ProviderContainer &container, QString id) {
            return container.notifier(filterMutationsProvider).deleteFilter(id);
        };
        listedBy(filters, pinnedFiltersProvider);
        kinds.push_back(std::move(filters));
    }
    {
        Kind notes{.name = "notes",
                   .serviceTable = QStringLiteral("notes"),
                   .storeKind = QStringLiteral("note"),
                   .nameField = "title"};
        notes.create = [](ProviderContainer &container, QString, QString name) -> QCoro::Task<QString> {
            CreateNoteRequest request;
            request.title = name;
            const Note created = co_await container.notifier(noteMutationsProvider).createNote(request);
            co_return created.id;
        };
        notes.rename = [](ProviderContainer &container, QString id, QString name) -> QCoro::Task<> {
            UpdateNoteRequest request;
            request.title = name;
            co_await container.notifier(noteMutationsProvider).updateNote(id, request, std::nullopt);
        };
        notes.archive = [](ProviderContainer &container, QString id, bool archived) {
            return container.notifier(noteMutationsProvider).setArchived(id, archived);
        };
        // The pin control flips the listed note's pin.
        notes.pin = [](ProviderContainer &container, QString id, bool) {
            return container.notifier(noteMutationsProvider).togglePin(id);
        };
        notes.remove = [](ProviderContainer &container, QString id) {
            return container.notifier(noteMutationsProvider).deleteNote(id);
        };
        // The editor's save while the user types.
        notes.details.push_back(
            {.name = "content",
             .write = [](ProviderContainer &container, QString id, Json value) -> QCoro::Task<> {
                 UpdateNoteRequest request;
                 request.contentDelta = noteDocument(QString::fromStdString(value.get<std::string>()));
                 // Against the note as the page shows it.
                 const std::optional<Note> shown = listedById(container, notesProvider, id);
                 if (!shown)
                     throw std::runtime_error("the note is not listed");
                 co_await container.notifier(noteMutationsProvider).saveNote(id, request, shown);
             },
             .read = [](const Json &row, const EntityStore &,
                        const QString &) { return noteDocumentText(row); },
             .next = [](const Json &, int step) { return textValue("typed", step); }});
        listedBy(notes, notesProvider);
        notes.archivedOf = [](const Json &row) { return row.value("is_archived", false); };
        notes.pinnedOf = [](const Json &row) { return row.value("is_pinned", false); };
        kinds.push_back(std::move(notes));
    }
    return kinds;
}

std::vector<Override> everyKindWiring()
{
    return {noteCollectionSessionProvider.overrideWith(noteCatchUpFetch)};
}

std::vector<std::any> watchEveryKind(ProviderContainer &container, const std::vector<Kind> &kinds)
{
    if (const auto registry = container.read(refreshRegistryProvider)) {
        registerOrganisationLists(*registry);
        registerPeopleLists(*registry);
    }
    std::vector<std::any> watched;
    for (const Kind &kind : kinds)
        watched.push_back(kind.watchList(container));
    return watched;
}

} // namespace quellory::testing
