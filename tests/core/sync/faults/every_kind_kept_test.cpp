// Two main windows of one user write habits, goals, people, organisations, tags, saved filters and
// notes through each kind's mutations (create, rename, archive and restore, pin, check-ins, progress,
// e-mail, note text, delete) while the service meets every kind of fault and restarts once, and the
// windows go offline now and then. Each window
// writes the items it created, so every item has one writer. After both settle, every write a
// window showed as done or queued is at the service, or was reported on the failure stream (never as
// a conflict: one writer cannot conflict with itself); no create was applied twice; a window started
// again on its store holds what the service holds; and the run proves it met at least 10 kept
// writes of each kind and every kind of fault.
// QUELLORY_FAULT_LOG=1 prints every run's log; QUELLORY_FAULT_SOAK=<n> makes each run n times longer.
#include "tests/core/sync/faults/fault_run.h"
#include "tests/core/sync/faults/note_documents.h"

#include "core/session/key_store.h"
#include "core/store/collections/collection_providers.h"
#include "core/sync/outbox/queued_operation.h"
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

#include <gtest/gtest.h>

#include <any>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

constexpr int kLeastKeptOfEachKind = 10;

// A field of a kind the run writes on its own, with a value of its own each time.
struct Detail {
    const char *name;
    std::function<QCoro::Task<>(ProviderContainer &, QString id, Json value)> write;
    // The field as the service holds it for a served row (some live in rows of their own).
    std::function<Json(const Json &row, const EntityStore &served, const QString &userId)> read;
    // The value the write made at `step` sets, given the one the item holds now (null: never written).
    std::function<Json(const Json &current, int step)> next;
};

// What one kind's writes look like to the run. A kind without archiving leaves `archive` empty; one
// without pins leaves `pin` empty. `create` answers the id the item is known by, or an empty text
// when the window knows it only once its queued create is replayed (a tag).
struct Kind {
    const char *name;
    QString serviceTable;
    QString storeKind;
    const char *nameField;
    std::function<QCoro::Task<QString>(ProviderContainer &, QString id, QString name)> create;
    std::function<QCoro::Task<>(ProviderContainer &, QString id, QString name)> rename;
    std::function<QCoro::Task<>(ProviderContainer &, QString id, bool archived)> archive;
    std::function<QCoro::Task<>(ProviderContainer &, QString id, bool pinned)> pin;
    std::function<QCoro::Task<>(ProviderContainer &, QString id)> remove;
    // The kind's list, watched as its screen would while the window is open.
    std::function<std::any(ProviderContainer &)> watchList;
    // Whether a stored or served row is archived; pinned.
    std::function<bool(const Json &)> archivedOf = [](const Json &row) {
        return !row.value("archived_at", Json()).is_null();
    };
    std::function<bool(const Json &)> pinnedOf = [](const Json &) { return false; };
    std::vector<Detail> details;
};

// The paragraph text of a served note's document; null without one.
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

template <class Provider> std::function<std::any(ProviderContainer &)> watching(const Provider &provider)
{
    return [&provider](ProviderContainer &container) {
        return std::any(std::make_shared<decltype(container.listen(provider, [](const auto &, const auto &) {}))>(
            container.listen(provider, [](const auto &, const auto &) {})));
    };
}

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
        habits.watchList = watching(habitsProvider);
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
        people.watchList = watching(peopleProvider);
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
        organizations.watchList = watching(organizationsProvider);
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
        goals.watchList = watching(goalsProvider);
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
        tags.watchList = watching(tagsProvider);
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
        filters.watchList = watching(pinnedFiltersProvider);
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
        notes.watchList = watching(notesProvider);
        notes.archivedOf = [](const Json &row) { return row.value("is_archived", false); };
        notes.pinnedOf = [](const Json &row) { return row.value("is_pinned", false); };
        kinds.push_back(std::move(notes));
    }
    return kinds;
}

enum class Write { Create, Rename, Archive, Restore, Pin, Unpin, Detail, Delete };

const char *nameOf(Write write)
{
    constexpr std::array names = {"create", "rename", "archive", "restore",
                                  "pin",    "unpin",  "detail",  "delete"};
    return names[std::size_t(write)];
}

// One write a window reported kept (done, or queued in its outbox).
struct Kept {
    int step = 0;
    int window = 0;
    std::size_t kind = 0;
    Write write = Write::Create;
    QString id; // empty: a create whose id the window does not know yet
    QString name;
};

// The state of one item the run wrote, as its last kept writes leave it.
struct Expected {
    QString name;
    bool archived = false;
    bool pinned = false;
    bool deleted = false;
    std::map<std::string, Json> details; // the details written, by name
};

class EveryKindKept : public FaultRunFixture {
protected:
    // An item of kind `k` a window created: the window writes it, and only while it is not deleted.
    struct Item {
        std::size_t kind = 0;
        int window = 0;
        QString id;
        Expected expected;
        // The writes the window reported failed: a failure whose answer was lost (a dropped
        // connection, an unreadable answer) may still have reached the service.
        std::vector<Expected> refusedStates;
    };

    QString nextName(int w, int step, const Kind &kind)
    {
        return QStringLiteral("%1 s%2 w%3 #%4").arg(QLatin1String(kind.name)).arg(GetParam()).arg(w).arg(step);
    }

    void keep(Kept write)
    {
        log << elapsed.elapsed() << "ms w" << write.window << ' ' << kinds[write.kind].name << ' '
            << nameOf(write.write) << ' ' << write.id.toStdString() << " kept\n";
        kept.push_back(std::move(write));
    }

    void refuse(int w, const Kind &kind, Write write, const QString &id, const std::exception_ptr &failure)
    {
        log << elapsed.elapsed() << "ms w" << w << ' ' << kind.name << ' ' << nameOf(write) << ' ' << id.toStdString()
            << ' ' << describe(failure) << '\n';
        ++refused;
    }

    void create(int w, int step, std::size_t k)
    {
        const Kind &kind = kinds[k];
        const QString name = nextName(w, step, kind);
        QString id;
        const auto failure = attempt([](const Kind &kind, ProviderContainer &container, QString name,
                                        QString *id) -> QCoro::Task<> {
            *id = co_await kind.create(container, QString(), name);
        }(kind, windows[w]->container(), name, &id));
        if (failure)
            return refuse(w, kind, Write::Create, name, failure);
        keep({.step = step, .window = w, .kind = k, .write = Write::Create, .id = id, .name = name});
        items.push_back({.kind = k, .window = w, .id = id, .expected = {.name = name}});
    }

    // An item of window `w` of kind `k` it may still write.
    Item *pickItem(int w, std::size_t k)
    {
        std::vector<Item *> candidates;
        for (Item &item : items) {
            if (item.window == w && item.kind == k && !item.expected.deleted)
                candidates.push_back(&item);
        }
        if (candidates.empty())
            return nullptr;
        Item *item = candidates[roll(int(candidates.size()))];
        if (item->id.isEmpty())
            item->id = listedIdOf(w, *item);
        return item->id.isEmpty() ? nullptr : item;
    }

    // The id of a created item that the window knows only by its name, once its list holds it.
    QString listedIdOf(int w, const Item &item)
    {
        const auto rows = runToEnd(windows[w]->cache->readSnapshot(kinds[item.kind].storeKind));
        if (rows) {
            for (const Json &row : *rows) {
                if (QString::fromStdString(textAt(row, kinds[item.kind].nameField)) == item.expected.name)
                    return QString::fromStdString(textAt(row, "id"));
            }
        }
        return {};
    }

    void change(int w, int step, std::size_t k)
    {
        const Kind &kind = kinds[k];
        Item *item = pickItem(w, k);
        if (!item)
            return create(w, step, k);
        ProviderContainer &container = windows[w]->container();
        Expected next = item->expected;
        Write write = Write::Rename;
        std::exception_ptr failure;
        const int choice = roll(7);
        if (choice == 0 && kind.remove) {
            write = Write::Delete;
            next.deleted = true;
            failure = attempt(kind.remove(container, item->id));
        } else if (choice == 1 && kind.archive) {
            next.archived = !item->expected.archived;
            write = next.archived ? Write::Archive : Write::Restore;
            failure = attempt(kind.archive(container, item->id, next.archived));
        } else if (choice == 2 && kind.pin && !item->expected.archived) { // archived notes offer no pin
            next.pinned = !item->expected.pinned;
            write = next.pinned ? Write::Pin : Write::Unpin;
            failure = attempt(kind.pin(container, item->id, next.pinned));
        } else if (choice == 3 && !kind.details.empty() && !item->expected.archived) {
            const Detail &detail = kind.details[std::size_t(roll(int(kind.details.size())))];
            const auto held = item->expected.details.find(detail.name);
            const Json value =
                detail.next(held == item->expected.details.end() ? Json() : held->second, step);
            next.details[detail.name] = value;
            write = Write::Detail;
            failure = attempt(detail.write(container, item->id, value));
        } else {
            next.name = nextName(w, step, kind) + QStringLiteral(" renamed");
            failure = attempt(kind.rename(container, item->id, next.name));
        }
        if (failure) {
            item->refusedStates.push_back(next);
            return refuse(w, kind, write, item->id, failure);
        }
        item->expected = next;
        keep({.step = step, .window = w, .kind = k, .write = write, .id = item->id, .name = next.name});
    }

    // As the window's notes module wires it: the note list follows the service.
    static std::vector<Override> wiring()
    {
        return {noteCollectionSessionProvider.overrideWith(noteCatchUpFetch)};
    }

    // As the window's shell does once it is shown: the lists of the features outside the tasks
    // domain join its refreshes; then the screens watch their lists.
    void watchLists(int w)
    {
        if (const auto registry = windows[w]->container().read(refreshRegistryProvider)) {
            registerOrganisationLists(*registry);
            registerPeopleLists(*registry);
        }
        for (const Kind &kind : kinds)
            watchedLists[w].push_back(kind.watchList(windows[w]->container()));
    }

    void run()
    {
        for (int w : {0, 1})
            openWindow(w, {.storeRoot = storeRoots[w].path(), .keyStore = keyStores[w], .more = wiring()});
        signInBoth(QStringLiteral("kinds%1@example.com").arg(GetParam()));
        if (HasFatalFailure())
            return;
        // The screens open once signed in.
        for (int w : {0, 1})
            watchLists(w);

        const int steps = stepsOf(opsPerWindow);
        for (int step = 0; step < steps; ++step) {
            const int w = roll(2);
            disturb(w, step, steps);
            const std::size_t k = std::size_t(roll(int(kinds.size())));
            if (roll(3) == 0)
                create(w, step, k);
            else
                change(w, step, k);
            if (roll(4) == 0)
                syncOnce(w);
        }
        ASSERT_TRUE(settle()) << "the outboxes drain once the faults stop";
        verify();
        restartAWindowAndCompare();
        checkTheRunMetEnough();
    }

    // Whether window `w` reported a write of `item` on its failure stream, or left it as a conflict.
    bool reportedAsFailed(const Item &item) const
    {
        const auto names = [&](const QString &endpoint, const std::optional<Json> &body) {
            return (!item.id.isEmpty() && endpoint.contains(item.id)) ||
                   (body && body->dump().find(item.expected.name.toStdString()) != std::string::npos);
        };
        for (const auto &failure : failures[item.window]) {
            if (names(failure.operation.endpoint, failure.operation.body))
                return true;
        }
        for (const auto &conflict : conflictsLeft[item.window]) {
            if (names(conflict.endpoint, conflict.local))
                return true;
        }
        return false;
    }

    // Each compared field of the served row is as the last kept write left it, or as a later write
    // reported failed would have.
    bool servedAsKeptOrRefused(const Kind &kind, const Json &row, const Item &item)
    {
        const auto either = [&](auto field, auto served) {
            return field(item.expected) == served ||
                   std::ranges::any_of(item.refusedStates,
                                       [&](const Expected &state) { return field(state) == served; });
        };
        bool same = either([](const Expected &state) { return state.name.toStdString(); },
                           textAt(row, kind.nameField)) &&
                    either([](const Expected &state) { return state.archived; }, kind.archivedOf(row)) &&
                    either([](const Expected &state) { return state.pinned; }, kind.pinnedOf(row));
        for (const Detail &detail : kind.details) {
            const auto written = item.expected.details.find(detail.name);
            if (written == item.expected.details.end())
                continue;
            same = same && either(
                               [&](const Expected &state) {
                                   const auto value = state.details.find(detail.name);
                                   return value == state.details.end() ? written->second : value->second;
                               },
                               detail.read(row, service.entities(), userIdOfRun()));
        }
        return same;
    }

    bool metAConflict(const Item &item) const
    {
        for (const auto &failure : failures[item.window]) {
            if (failure.operation.endpoint.contains(item.id) &&
                failure.reason == QueuedChangeFailureReason::VersionConflict)
                return true;
        }
        return std::ranges::any_of(conflictsLeft[item.window], [&](const ConflictEntry &conflict) {
            return conflict.endpoint.contains(item.id);
        });
    }

    std::string failureText(const Item &item) const
    {
        std::ostringstream out;
        for (const auto &failure : failures[item.window]) {
            if (failure.operation.endpoint.contains(item.id))
                out << "  gave up " << failure.operation.method.toStdString() << ' '
                    << failure.operation.endpoint.toStdString() << ": " << failure.message.toStdString() << '\n';
        }
        for (const auto &conflict : conflictsLeft[item.window]) {
            if (conflict.endpoint.contains(item.id))
                out << "  conflict " << conflict.method.toStdString() << ' ' << conflict.endpoint.toStdString()
                    << " local " << conflict.local.dump() << '\n';
        }
        return out.str();
    }

    // The compared fields of a row: its name, archive and pin, and the details `written` names.
    std::string rowText(const Kind &kind, const Json &row, const std::map<std::string, Json> &written = {})
    {
        std::ostringstream out;
        out << '"' << textAt(row, kind.nameField) << '"' << (kind.archivedOf(row) ? " archived" : "")
            << (kind.pinnedOf(row) ? " pinned" : "");
        for (const auto &entry : written) {
            for (const Detail &detail : kind.details) {
                if (entry.first == detail.name)
                    out << ' ' << detail.name << '='
                        << detail.read(row, service.entities(), userIdOfRun()).dump();
            }
        }
        return out.str();
    }

    std::string expectedText(const Expected &expected) const
    {
        if (expected.deleted)
            return "deleted";
        std::string text = '"' + expected.name.toStdString() + '"' + (expected.archived ? " archived" : "") +
                           (expected.pinned ? " pinned" : "");
        for (const auto &[name, value] : expected.details)
            text += ' ' + name + '=' + value.dump();
        return text;
    }

    void verify()
    {
        const QString userId = *windows[0]->cache->userId();
        for (int w : {0, 1})
            conflictsLeft[w] = runToEnd(windows[w]->queue()->conflicts());
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const Kind &kind = kinds[k];
            std::map<QString, Json> byId;
            std::map<std::string, int> names;
            const std::string ours = std::string(kind.name) + " s" + std::to_string(GetParam()) + ' ';
            for (const Json &row : service.entities().all(kind.serviceTable, userId)) {
                const std::string name = textAt(row, kind.nameField);
                if (name.rfind(ours, 0) != 0)
                    continue; // made by the service for the new account
                byId[QString::fromStdString(textAt(row, "id"))] = row;
                EXPECT_EQ(++names[name], 1) << kind.name << ": created once: " << name << '\n'
                                            << requestsFor(QString::fromStdString(name));
            }
            for (Item &item : items) {
                if (item.kind != k)
                    continue;
                if (item.id.isEmpty())
                    item.id = listedIdOf(item.window, item);
                // One window writes each item, so nothing it wrote may meet a conflict or be given up:
                // a failure here is a write the user loses, reported or not.
                if (reportedAsFailed(item)) {
                    ++accountedAsFailed;
                    if (metAConflict(item))
                        ADD_FAILURE() << kind.name << " of w" << item.window << ' ' << item.id.toStdString()
                                      << ": a write of its only writer met a conflict\n"
                                      << failureText(item) << requestsFor(item.id);
                    continue;
                }
                SCOPED_TRACE(std::string(kind.name) + " of w" + std::to_string(item.window) + ' ' +
                             item.id.toStdString() + "\n" + requestsFor(item.id) +
                             requestsFor(item.expected.name));
                const auto found = byId.find(item.id);
                if (item.expected.deleted) {
                    EXPECT_TRUE(found == byId.end()) << "a kept delete stays done";
                    continue;
                }
                if (found == byId.end() && std::ranges::any_of(item.refusedStates, &Expected::deleted))
                    continue;
                ASSERT_TRUE(found != byId.end()) << "a kept create is at the service: " << expectedText(item.expected);
                EXPECT_TRUE(servedAsKeptOrRefused(kind, found->second, item))
                    << "served: " << rowText(kind, found->second, item.expected.details)
                    << "\nkept:   " << expectedText(item.expected);
            }
            checkStoreHoldsTheService(0, k, byId);
            checkStoreHoldsTheService(1, k, byId);
        }
    }

    // Every row of the kind the store of window `w` holds is the service's as it stands, and a row
    // the service deleted is gone from the store.
    void checkStoreHoldsTheService(int w, std::size_t k, const std::map<QString, Json> &served)
    {
        const Kind &kind = kinds[k];
        const auto rows = runToEnd(windows[w]->cache->readSnapshot(kind.storeKind));
        ASSERT_TRUE(rows) << "window " << w << " keeps its " << kind.name;
        const std::string ours = std::string(kind.name) + " s" + std::to_string(GetParam()) + ' ';
        for (const Json &row : *rows) {
            if (textAt(row, kind.nameField).rfind(ours, 0) != 0)
                continue;
            const QString id = QString::fromStdString(textAt(row, "id"));
            const auto found = served.find(id);
            if (found == served.end()) {
                ADD_FAILURE() << "window " << w << " holds a " << kind.name << " the service does not: "
                              << rowText(kind, row) << ' ' << id.toStdString() << '\n'
                              << requestsFor(id);
                continue;
            }
            EXPECT_EQ(rowText(kind, row), rowText(kind, found->second))
                << "window " << w << "'s stored " << kind.name << ' ' << id.toStdString();
        }
    }

    // A window closed and started again on its store and saved session holds what the service holds:
    // no delete or archive comes back from the store.
    void restartAWindowAndCompare()
    {
        watchedLists[0].clear();
        windows[0].reset();
        log << elapsed.elapsed() << "ms window 0 started again\n";
        openWindow(0, {.storeRoot = storeRoots[0].path(), .keyStore = keyStores[0], .more = wiring()});
        watchLists(0);
        ASSERT_TRUE(spinUntil([&] { return windows[0]->sync()->completedCycles() >= 1; }, 10s));
        windows[0]->mount();
        syncOnce(0);
        const QString userId = *windows[0]->cache->userId();
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            std::map<QString, Json> byId;
            for (const Json &row : service.entities().all(kinds[k].serviceTable, userId))
                byId[QString::fromStdString(textAt(row, "id"))] = row;
            checkStoreHoldsTheService(0, k, byId);
        }
    }

    std::string figures()
    {
        std::ostringstream out;
        out << "seed " << GetParam() << ": kept writes";
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            std::map<Write, int> byWrite;
            for (const Kept &write : kept)
                byWrite[write.write] += write.kind == k ? 1 : 0;
            int total = 0;
            out << "\n  " << kinds[k].name << ':';
            for (const auto &[write, count] : byWrite) {
                out << ' ' << nameOf(write) << '=' << count;
                total += count;
            }
            out << " (" << total << "); faults met:" << faultsMetBy(kinds[k]);
        }
        out << "\n  refused " << refused << ", failures reported " << failures[0].size() + failures[1].size()
            << " (" << accountedAsFailed << " items among them), conflicts left "
            << conflictsLeft[0].size() + conflictsLeft[1].size() << "; faults hit:" << faultCounts() << "; restarts "
            << restarts << ", realtime streams " << realtimeStreams;
        return out.str();
    }

    QString userIdOfRun() const
    {
        return windows[0] ? windows[0]->cache->userId().value_or(QString()) : QString();
    }

    // The faults that met a request of the kind, by fault.
    std::string faultsMetBy(const Kind &kind)
    {
        std::map<FaultKind, int> met;
        for (const auto &hit : service.faults().hits()) {
            if (pathSegments(hit.path).value(0) == kind.serviceTable)
                ++met[hit.kind];
        }
        std::ostringstream out;
        for (FaultKind fault : kEveryFault)
            out << ' ' << FaultInjection::nameOf(fault) << '=' << met[fault];
        return out.str();
    }

    void checkTheRunMetEnough()
    {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            const auto count = std::count_if(kept.begin(), kept.end(), [k](const Kept &write) { return write.kind == k; });
            EXPECT_GE(count, kLeastKeptOfEachKind) << "too few kept writes of " << kinds[k].name << " to prove anything";
        }
        checkTheFaultsWereMet();
    }

    void runAndReport()
    {
        run();
        std::cerr << figures() << '\n';
        reportTheRun();
        for (int w : {1, 0}) {
            watchedLists[w].clear();
            windows[w].reset();
        }
    }

    std::vector<Kind> kinds = everyKind();
    QTemporaryDir storeRoots[2];
    std::shared_ptr<KeyStore> keyStores[2] = {std::make_shared<InMemoryKeyStore>(),
                                              std::make_shared<InMemoryKeyStore>()};
    std::vector<std::any> watchedLists[2];
    std::vector<Item> items;
    std::vector<Kept> kept;
    std::vector<ConflictEntry> conflictsLeft[2];
    int refused = 0;
    int accountedAsFailed = 0;
    int opsPerWindow = 120;
};

TEST_P(EveryKindKept, everyKeptWriteOfEveryKindSurvivesTheFaults)
{
    runAndReport();
}

INSTANTIATE_TEST_SUITE_P(Seeds, EveryKindKept, ::testing::Values(11u, 23u, 37u));

} // namespace
