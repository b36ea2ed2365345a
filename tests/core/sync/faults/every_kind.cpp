#include "tests/core/sync/faults/every_kind.h"
#include "tests/core/sync/faults/fault_window.h"
#include "tests/core/sync/faults/listed_rows.h"
#include "tests/core/sync/faults/note_documents.h"

#include "core/store/collections/refresh_groups.h"
#include "features/filters/filter_mutations.h"
#include "features/goals/public/goal_mutations.h"
#include "features/goals/public/goal_providers.h"
#include "features/habits/data/habit_editor_rules.h"
#include "features/habits/public/habit_mutations.h"
#include "features/habits/public/habit_providers.h"
#include "features/notes/data/note_catch_up.h"
#include "features/notes/public/note_mutations.h"
#include "features/organisation/integration/organisation_refresh.h"
#include "features/organisation/public/tag_collections.h"
#include "features/organisation/public/tag_mutations.h"
#include "features/people/public/alias_repository.h"
#include "features/people/public/people_lists.h"
#include "features/people/public/people_mutations.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "platform/providers/held_subscription.h"
#include "tools/stand-in-service/entity_store.h"

#include <QDate>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace quellory::testing {

// Follows one fixed path, to the first text run of the document's first block. Text split over
// several runs reads as its first run only, and a document of another shape, or none, reads as
// null.
Json noteDocumentText(const Json &row)
{
    const std::string delta = textAt(row, "content_delta");
    // With exceptions turned off, text that is not JSON gives a discarded value and does not throw
    // here; the first at() below then throws on it, so bad text and a missing step end in the same
    // catch.
    const Json document = Json::parse(delta, nullptr, false);
    const Json *insert = nullptr;
    try {
        // at() throws on a missing key, a short array or a wrong type, which operator[] on a const
        // value does not promise. The pointer leads into `document`, so the text is copied out by
        // the return before `document` goes.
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
    // Written as year-month-day, such as 2031-04-09, to be compared as text with local_date. It is
    // taken once, so a run over midnight does not compare half the records with another day.
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    std::string state = "none";
    for (const Json &record : served.all(QStringLiteral("habit_checkins"), userId)) {
        // Each later match overwrites the state: a done record followed by a skip reads "skipped",
        // the reverse reads "done". A record without a skipped flag counts as done, and a day
        // without records stays "none".
        if (textAt(record, "habit_id") == textAt(habit, "id") && textAt(record, "local_date") == today)
            state = record.value("skipped", false) ? "skipped" : "done";
    }
    return Json(state);
}

// The amounts logged today on a measured habit, in the order the service holds them, and the day's
// total: a lost log, or one applied twice, shows in both.
Json todaysAmounts(const Json &habit, const EntityStore &served, const QString &userId)
{
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // Made an array from the start, so that a day without amounts reads as an empty list with
    // total 0 and not as null; amountsOf does the same, and the two results are compared whole.
    Json logged = Json::array();
    double total = 0;
    for (const Json &record : served.all(QStringLiteral("habit_checkins"), userId)) {
        // Skips carry no amount and are left out of both the list and the total, so a day with
        // only a skip reads the same as an empty day.
        if (textAt(record, "habit_id") != textAt(habit, "id") || textAt(record, "local_date") != today ||
            record.value("skipped", false))
            continue;
        // A record without a value counts as 1. Records of 0.5 and 1.5 give logged [0.5, 1.5] and
        // total 2; if the second were applied twice, the result would be [0.5, 1.5, 1.5] and 3.5.
        logged.push_back(record.value("value", 1.0));
        total += record.value("value", 1.0);
    }
    return Json{{"logged", logged}, {"total", total}};
}

// The other name the user gave a served person last, as the service holds them; one held twice (an
// add applied twice) reads as such. An add the window reported failed may still have arrived, so
// the run compares the last one only.
Json lastAlias(const Json &person, const EntityStore &served, const QString &userId)
{
    // Stays null when the person has no name of this sort, which is also how a person reads before
    // the first add.
    Json last;
    std::set<std::string> seen;
    for (const Json &row : served.all(QStringLiteral("aliases"), userId)) {
        if (textAt(row, "entity_type") != "person" || textAt(row, "entity_id") != textAt(person, "id") ||
            textAt(row, "source") == "derived")
            continue;
        const std::string alias = textAt(row, "alias");
        // insert() reports false for a name already seen. The answer is then a text such as
        // "twice: aka 3", which the alias detail never writes, so it cannot match an expected
        // value. The return is immediate: a name added after the doubled one does not hide it.
        if (!seen.insert(alias).second)
            return Json("twice: " + alias);
        last = Json(alias);
    }
    return last;
}

// The name of the area a served note is filed under; "Inbox" when none.
Json noteArea(const Json &note, const EntityStore &served, const QString &userId)
{
    // The area is looked up by name because the area detail writes the words "Journal" and
    // "Inbox", not ids.
    const std::string area = textAt(note, "area_id");
    if (area.empty())
        return Json("Inbox");
    for (const Json &row : served.all(QStringLiteral("areas"), userId)) {
        if (textAt(row, "id") == area)
            return row.value("name", Json());
    }
    // A note filed under an area the service does not hold gets a text of its own, so it matches
    // neither "Inbox" nor "Journal" and the dangling id shows in the comparison.
    return Json("unknown area " + area);
}

// A habit's page, open on its check-in log as the user sees it: today's records, oldest first, once
// the page has read them. The page reads the log when it opens.
class HabitPage {
public:
    // The subscription is taken before the wait, so the provider has a listener while its log
    // loads and for as long as somebody keeps the handle. The listener itself does nothing; the
    // log is read directly.
    HabitPage(ProviderContainer &container, const QString &id)
        : m_open(holdSubscription(
              container.listen(habitCheckinsProvider(id), [](const auto &, const auto &) {})))
    {
        using namespace std::chrono_literals;
        // The outcome of the wait is not looked at: a log that is still without a value after five
        // seconds, and one that failed to load without a value, both reach the hasValue() check
        // below and become NotOffered.
        spinUntil([&] { return !container.read(habitCheckinsProvider(id)).isLoading(); }, 5s);
        const auto log = container.read(habitCheckinsProvider(id));
        if (!log.hasValue())
            throw NotOffered("the habit's page shows no check-ins");
        const QDate today = QDate::currentDate();
        for (const auto &record : log.value()) { // newest first
            // Only the date parts are compared, with the same local date the service readers use.
            // Each match goes in at the front, which turns the log's order round: records c, b, a
            // end up as a, b, c, and back() is the newest.
            if (QDate(record->localDate.year(), record->localDate.month(), record->localDate.day()) == today)
                m_today.insert(m_today.begin(), *record);
        }
    }

    // The reference points into the page, so a caller that needs the records after the page is
    // gone, or wants to change them, has to copy them.
    const std::vector<HabitCheckin> &today() const { return m_today; }
    // The newest of today's records, which the user undoes; NotOffered when it is none or a skip.
    const HabitCheckin &newest() const
    {
        if (m_today.empty() || m_today.back().skipped)
            throw NotOffered("the habit's page lists no check-in of today to undo");
        return m_today.back();
    }
    // Shares the subscription, so the log stays watched after the HabitPage itself has been
    // destroyed. Callers rely on this when they build a page, take its handle and let the page go.
    std::shared_ptr<void> held() const { return m_open; }

private:
    // Type-erased, so that callers can keep the page open without naming the subscription's type.
    std::shared_ptr<void> m_open;
    std::vector<HabitCheckin> m_today;
};

// The state of today a list of records leaves, as todaysCheckIn reads it at the service.
Json todaysStateOf(const std::vector<HabitCheckin> &records)
{
    // The empty case has to come first, because back() on an empty vector is undefined.
    return Json(records.empty() ? "none" : records.back().skipped ? "skipped" : "done");
}

// The amounts a list of records logs, as todaysAmounts reads them at the service.
Json amountsOf(const std::vector<HabitCheckin> &records)
{
    // Must build exactly the shape todaysAmounts builds, with the same keys and an array even when
    // empty; a difference in form would make every comparison between page and service fail.
    Json logged = Json::array();
    double total = 0;
    for (const HabitCheckin &record : records) {
        if (record.skipped)
            continue;
        logged.push_back(record.value);
        total += record.value;
    }
    return Json{{"logged", logged}, {"total", total}};
}

// What undoing the newest of today's check-ins leaves, `readOf` reading it from the page's records:
// offered only when the page shows today as the run holds it (nothing of the habit's day waits to
// be sent), so the run knows what the undo leaves once everything is sent.
Json stateAfterUndo(const HabitPage &page, const Json &current,
                    Json (*readOf)(const std::vector<HabitCheckin> &))
{
    // Called only for its exception. Once it has returned, the day holds at least one record,
    // which pop_back() below depends on.
    page.newest();
    if (readOf(page.today()) != current)
        throw NotOffered("the habit's page shows another day than the run holds");
    // Works on a copy, as the page's records are const. With amounts 0.5 and 1.5 shown, dropping
    // the last leaves logged [0.5] and total 0.5, and that becomes the value to expect once the
    // undo is sent.
    std::vector<HabitCheckin> left = page.today();
    left.pop_back();
    return readOf(left);
}

// Whether today holds a check-in, as `readOf` reads `current`: neither nothing nor a skip alone.
bool somethingToUndo(const Json &current, Json (*readOf)(const std::vector<HabitCheckin> &))
{
    // The two readings to rule out come from readOf itself, so one test serves both forms. For
    // states they are "none" and "skipped", which leaves "done"; for amounts both are the empty
    // list with total 0. The null check covers a value that has not been read yet.
    HabitCheckin skip;
    skip.skipped = true;
    return !current.is_null() && current != readOf({}) && current != readOf({skip});
}

// A coroutine taking its arguments by value: the ids and the page's handle live in its frame until
// the undo has finished, whatever became of the caller's locals. The container is a reference and
// has to outlive the task.
QCoro::Task<> undoWhileShown(ProviderContainer &container, QString id, QString checkinId,
                             std::shared_ptr<void> page)
{
    co_await container.notifier(habitMutationsProvider).undoCheckin(id, checkinId);
    // Closes the page only after the undo has completed. If the undo throws, the handle is
    // released with the coroutine's frame instead.
    page.reset();
}

// The undo button of the newest check-in of today in the habit page's log, as the page offers it.
Detail undoOfTodaysNewest(const char *field, Json (*readOf)(const std::vector<HabitCheckin> &),
                          std::function<Json(const Json &, const EntityStore &, const QString &)> read)
{
    // Choosing and writing happen at different moments: pick works out what the undo will leave,
    // and write opens the page again and goes ahead only if that is still what it would leave. As
    // write is a plain function returning a task, its NotOffered is thrown by the call itself,
    // before there is a task to await.
    return {.name = "undo",
            .write =
                [readOf](ProviderContainer &container, QString id, Json value) {
                    const HabitPage page(container, id);
                    std::vector<HabitCheckin> left = page.today();
                    // newest() has to run before the pop below: it throws on an empty day, where
                    // pop_back() would be undefined.
                    const QString undone = page.newest().id;
                    left.pop_back();
                    // If [0.5] was chosen from a day of 0.5 and 1.5 and the page now also lists 2,
                    // undoing the newest would leave [0.5, 1.5]. The mismatch stops the undo from
                    // being sent for a value the run does not expect.
                    if (readOf(left) != value)
                        throw NotOffered("the habit's page changed since the undo was chosen");
                    // The local page ends with this return; passing its handle on keeps the log
                    // watched while the undo runs.
                    return undoWhileShown(container, std::move(id), undone, page.held());
                },
            .read = std::move(read),
            .pick =
                [readOf](ProviderContainer &container, const QString &id, const Json &current, int) {
                    // Asked before a page is opened, so a day with nothing to undo costs no wait
                    // for the log.
                    if (!somethingToUndo(current, readOf))
                        throw NotOffered("nothing checked in today");
                    return stateAfterUndo(HabitPage(container, id), current, readOf);
                },
            .offered = [readOf](const Json &current) { return somethingToUndo(current, readOf); },
            .field = field};
}

// textValue("typed", 3) gives "typed 3"; the step number makes the texts of different steps
// distinct.
Json textValue(const char *what, int step)
{
    return Json(std::string(what) + ' ' + std::to_string(step));
}

// The kind's list as its screen watches it, and whether it has loaded.
template <class Provider> void listedBy(Kind &kind, const Provider &provider)
{
    // The provider is captured by reference, so it must outlive the kind. std::any accepts only
    // copyable contents; a shared_ptr is copyable whatever the subscription is, and all copies
    // then share the one subscription.
    kind.watchList = [&provider](ProviderContainer &container) {
        return std::any(std::make_shared<decltype(container.listen(provider, [](const auto &, const auto &) {}))>(
            container.listen(provider, [](const auto &, const auto &) {})));
    };
    kind.listLoaded = [&provider](ProviderContainer &container) { return container.read(provider).hasValue(); };
}

// The names are taken by value so that they live in the coroutine's frame. A plain lambda can
// therefore hand over its captured habitKind without the task depending on the lambda afterwards.
QCoro::Task<QString> createHabit(ProviderContainer &container, QString name, QString habitKind)
{
    CreateHabitRequest request;
    request.title = name;
    request.habitKind = habitKind;
    // Only a measured habit gets a unit; for other kinds the field is left untouched.
    if (habitKind == u"measurable")
        request.unit = QStringLiteral("km");
    request.scheduleType = QStringLiteral("daily");
    request.period = QStringLiteral("day");
    request.goalDirection = QStringLiteral("at_least");
    const Habit created = co_await container.notifier(habitMutationsProvider).create(request);
    co_return created.id;
}

// One coroutine serves all the text fields of a person: the member pointer says which optional of
// the request is filled, and the others are not touched.
QCoro::Task<> updatePerson(ProviderContainer &container, QString id,
                           std::optional<QString> UpdatePersonRequest::*field, Json value)
{
    // Arises when the organisation picker had an empty list and handed back a current value of
    // null. The task then ends without sending, and get<std::string>() is not called on null,
    // where it would throw.
    if (value.is_null())
        co_return; // nothing to choose from
    UpdatePersonRequest request;
    request.*field = QString::fromStdString(value.get<std::string>());
    co_await container.notifier(personMutationsProvider).update(id, request);
}

// A text field of the person's page, saved on its own; the service holds it in `column`. The caller
// gives its values.
Detail personField(const char *name, std::optional<QString> UpdatePersonRequest::*field, const char *column)
{
    // Leaves next and pick unset; the caller must give one of them before nextValue is used on the
    // result. `column` is kept as a pointer, so it has to be a string that lasts, such as a
    // literal.
    return {.name = name,
            .write =
                [field](ProviderContainer &container, QString id, Json value) {
                    return updatePerson(container, std::move(id), field, std::move(value));
                },
            .read = [column](const Json &row, const EntityStore &,
                             const QString &) { return row.value(column, Json()); }};
}

// An active organisation the parent picker offers for `id` (not `id` nor one below it), chosen by
// `step`; `current` when it offers none.
Json parentToPick(ProviderContainer &container, const QString &id, const Json &current, int step)
{
    // Only active organisations are listed, so a parent may be an id that has no entry of its own
    // in parentOf; the walk up simply ends there.
    const auto listed = container.read(activeOrganizationsProvider);
    std::map<QString, QString> parentOf;
    for (const auto &organization : listed) {
        if (organization->parentOrganizationId)
            parentOf[organization->id] = *organization->parentOrganizationId;
    }
    const auto isBelow = [&](QString candidate) {
        // Walks from the candidate towards the root. At depth 0 it compares the candidate itself,
        // which rules out `id` as its own parent. With n listed, a chain without a loop passes at
        // most n of them and one unlisted parent, so n + 1 rounds always empty it: A under B under
        // an unlisted C takes rounds 0, 1 and 2. Anything left after that is going round in a
        // loop, and is not offered.
        for (int depth = 0; depth <= int(listed.size()) && !candidate.isEmpty(); ++depth) {
            if (candidate == id)
                return true;
            const auto up = parentOf.find(candidate);
            candidate = up == parentOf.end() ? QString() : up->second;
        }
        return !candidate.isEmpty(); // a loop
    };
    std::vector<QString> offered;
    for (const auto &organization : listed) {
        if (!isBelow(organization->id))
            offered.push_back(organization->id);
    }
    // The remainder keeps the index in range: with three offered, step 7 picks index 1. The empty
    // case is answered first, as a remainder by zero is undefined; `current` may itself be null,
    // which the write then skips.
    return offered.empty() ? current : Json(offered[std::size_t(step) % offered.size()].toStdString());
}

// A habit of `habitKind` (boolean or measurable), daily, made and changed as the habit editor does.
Kind habitsOf(const char *name, QString habitKind)
{
    Kind habits{.name = name,
                .serviceTable = QStringLiteral("habits"),
                .storeKind = QStringLiteral("habit"),
                .nameField = "title"};
    habits.create = [habitKind](ProviderContainer &container, QString, QString name) {
        return createHabit(container, std::move(name), habitKind);
    };
    // The editor opened on the listed habit, its title changed and saved.
    habits.rename = [](ProviderContainer &container, QString id, QString name) -> QCoro::Task<> {
        // A copy of the listed habit, used both to fill the form and as the base the request is
        // built against, so the two agree even if the list is refreshed meanwhile.
        const Habit habit = listedOrThrow(container, habitsProvider, id, "the habit");
        HabitEditorDraft form = habitEditorFormOf(habit);
        form.title = name;
        // update() answering false is raised as an error, so that a rename that sent nothing is
        // not counted as written.
        if (!co_await container.notifier(habitMutationsProvider).update(id, habitUpdateRequest(form, habit)))
            throw std::runtime_error("nothing sent");
    };
    habits.archive = [](ProviderContainer &container, QString id, bool archived) {
        return container.notifier(habitMutationsProvider).setArchived(id, archived);
    };
    habits.remove = [](ProviderContainer &container, QString id) {
        return container.notifier(habitMutationsProvider).deleteHabit(id);
    };
    // Building the page waits for its check-in log and throws NotOffered when there is none; only
    // the handle is returned, and it keeps the log watched.
    habits.openPage = [](ProviderContainer &container, const QString &id) {
        return HabitPage(container, id).held();
    };
    listedBy(habits, habitsProvider);
    return habits;
}

} // namespace

// Controls a kind does not have are left unset: tags and filters have no archive, only notes have
// pin, only tags have merge and only habits have openPage. The ids passed to the closures are
// those returned by create.
std::vector<Kind> everyKind()
{
    std::vector<Kind> kinds;
    {
        // A habit done once a day, and a measured one whose amounts add up over the day.
        Kind habits = habitsOf("habits", QStringLiteral("boolean"));
        // Today's check-in: done, skipped or cleared, as the habit row's controls do.
        habits.details.push_back(
            {.name = "today",
             .write = [](ProviderContainer &container, QString id, Json value) -> QCoro::Task<> {
                 auto &mutations = container.notifier(habitMutationsProvider);
                 const std::string state = value.get<std::string>();
                 // Any value other than "done" and "skipped" clears the day, so "none" is the
                 // third case.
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
                     // Cycles by step alone: 0 is done, 1 skipped, 2 none, 3 done again. The
                     // current state is not considered, so the value chosen can be the one already
                     // held.
                     constexpr std::array states = {"done", "skipped", "none"};
                     return Json(states[std::size_t(step) % states.size()]);
                 }});
        // The undo of today's check-in in the habit page's log.
        habits.details.push_back(undoOfTodaysNewest("today", todaysStateOf, todaysCheckIn));
        kinds.push_back(std::move(habits));
        Kind measured = habitsOf("measured habits", QStringLiteral("measurable"));
        // An amount logged today, as the amount entry of the habit row sends it.
        measured.details.push_back(
            {.name = "amount",
             .write = [](ProviderContainer &container, QString id, Json value) -> QCoro::Task<> {
                 // The value describes the whole day expected after the write, but only its last
                 // amount is new and sent; the earlier ones are there already. The list must not
                 // be empty, and next always appends one.
                 const double amount = value.at("logged").back().get<double>();
                 co_await container.notifier(habitMutationsProvider).checkIn(id, std::nullopt, amount);
             },
             .read = todaysAmounts,
             .next =
                 [](const Json &current, int step) {
                     // A null current stands for a day not read yet and starts as an empty list,
                     // so that the append and the sum below have something to work on.
                     Json next =
                         current.is_null() ? Json{{"logged", Json::array()}, {"total", 0.0}} : current;
                     // Gives 0.5, 1, 1.5 and 2 in turn. Halves are exact in binary, so the totals
                     // compare equal without a tolerance. At step 5 the amount is 1: a day of
                     // [0.5] with total 0.5 becomes [0.5, 1] with total 1.5.
                     const double amount = double(1 + step % 4) / 2;
                     next["logged"].push_back(amount);
                     next["total"] = next["total"].get<double>() + amount;
                     return next;
                 }});
        // The undo of the amount logged last today, in the habit page's log.
        measured.details.push_back(undoOfTodaysNewest("amount", amountsOf, todaysAmounts));
        kinds.push_back(std::move(measured));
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
        people.details.push_back(personField("email", &UpdatePersonRequest::email, "email"));
        people.details.back().next = [](const Json &, int step) {
            return Json("p" + std::to_string(step) + "@example.com");
        };
        people.details.push_back(personField("phone", &UpdatePersonRequest::phone, "phone"));
        people.details.back().next = [](const Json &, int step) {
            return Json("+44 20 7946 " + std::to_string(1000 + step));
        };
        // The organisation chosen in the person's organisation field, among the active ones listed.
        people.details.push_back(
            personField("organization", &UpdatePersonRequest::organizationId, "organization_id"));
        people.details.back().pick = [](ProviderContainer &container, const QString &, const Json &current,
                                        int step) {
            const auto listed = container.read(activeOrganizationsProvider);
            // Hands back the present value when no organisation is listed, which also avoids a
            // remainder by zero below. If that value is null, updatePerson sends nothing.
            if (listed.empty())
                return current;
            return Json(listed[std::size_t(step) % listed.size()]->id.toStdString());
        };
        // Another name added in the person's alias field.
        people.details.push_back(
            {.name = "alias",
             .write = [](ProviderContainer &container, QString id, Json value) -> QCoro::Task<> {
                 co_await container.notifier(aliasMutationsProvider)
                     .add(AliasOwner{QStringLiteral("person"), id},
                          QString::fromStdString(value.get<std::string>()));
             },
             .read = lastAlias,
             .next = [](const Json &, int step) { return Json("aka " + std::to_string(step)); }});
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
        // The parent chosen on the organisation's page, among the active ones that are not the
        // organisation itself or below it.
        organizations.details.push_back(
            {.name = "parent",
             .write = [](ProviderContainer &container, QString id, Json value) -> QCoro::Task<> {
                 // Null means the organisation has no parent and the picker offered none; the task
                 // ends without sending anything.
                 if (value.is_null())
                     co_return;
                 UpdateOrganizationRequest request;
                 request.parentOrganizationId = QString::fromStdString(value.get<std::string>());
                 request.clearParentOrganization = false;
                 co_await container.notifier(organizationMutationsProvider).update(id, request);
             },
             .read = [](const Json &row, const EntityStore &,
                        const QString &) { return row.value("parent_organization_id", Json()); },
             .pick = [](ProviderContainer &container, const QString &id, const Json &current,
                        int step) { return parentToPick(container, id, current, step); }});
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
            // As for habits, an answer of false becomes an error, so the caller does not wait for
            // a title that was never sent.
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
        // The completion control of the goal's card: complete, or take the completion back.
        goals.details.push_back(
            {.name = "status",
             .write = [](ProviderContainer &container, QString id, Json value) -> QCoro::Task<> {
                 auto &mutations = container.notifier(goalMutationsProvider);
                 // Goals are created as "not_started", and next turns anything but "completed"
                 // into "completed". Taking a completion back is expected to leave "active", not
                 // the status the goal was created with.
                 if (value == "completed")
                     co_await mutations.completeGoal(id);
                 else
                     co_await mutations.uncompleteGoal(id);
             },
             .read = [](const Json &row, const EntityStore &,
                        const QString &) { return row.value("status", Json()); },
             .next = [](const Json &current,
                        int) { return Json(current == "completed" ? "active" : "completed"); }});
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
            // createTag may answer with no tag; the id is then an empty string, which the caller
            // has to tell from a real one.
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
        // The merge dialog merges the tag it was opened on into the chosen one.
        tags.merge = [](ProviderContainer &container, QString targetId, QString sourceId) -> QCoro::Task<> {
            co_await container.notifier(tagMutationsProvider).mergeTags(targetId, {sourceId});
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
            // Colour and criteria are copied from the listed filter into the request, so that a
            // rename sends them back unchanged along with the new name.
            const PinnedFilter held = listedOrThrow(container, pinnedFiltersProvider, id, "the filter");
            UpdatePinnedFilterRequest request;
            request.name = name;
            request.color = held.color;
            request.criteria = held.criteria;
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
            // The wanted state passed in is ignored, because the control can only flip: calling
            // this twice puts the pin back where it was.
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
                 // The plain text is wrapped into a document here and taken out again by
                 // noteDocumentText, so the value compared is the text and not the document around
                 // it.
                 request.contentDelta = noteDocument(QString::fromStdString(value.get<std::string>()));
                 // Against the note as the page shows it.
                 const Note shown = listedOrThrow(container, notesProvider, id, "the note");
                 co_await container.notifier(noteMutationsProvider).saveNote(id, request, shown);
             },
             .read = [](const Json &row, const EntityStore &,
                        const QString &) { return noteDocumentText(row); },
             .next = [](const Json &, int step) { return textValue("typed", step); }});
        // Moved from the note's menu into the Journal area, or back to the Inbox.
        notes.details.push_back(
            {.name = "area",
             .write = [](ProviderContainer &container, QString id, Json value) -> QCoro::Task<> {
                 auto &mutations = container.notifier(noteMutationsProvider);
                 const Note shown = listedOrThrow(container, notesProvider, id, "the note");
                 // The Journal area's id is awaited before the move is made, so a lookup that
                 // throws leaves the note where it was. The Inbox has no id to move to: the note
                 // is moved to no project instead, and noteArea reads an empty area_id as "Inbox".
                 if (value == "Journal")
                     co_await mutations.moveToArea(shown, co_await mutations.journalAreaId());
                 else
                     co_await mutations.moveToProject(shown, std::nullopt);
             },
             .read = noteArea,
             .next = [](const Json &current,
                        int) { return Json(current == "Journal" ? "Inbox" : "Journal"); }});
        listedBy(notes, notesProvider);
        // Set for notes only; a row without the column reads as not archived, and likewise as not
        // pinned below.
        notes.archivedOf = [](const Json &row) { return row.value("is_archived", false); };
        notes.pinnedOf = [](const Json &row) { return row.value("is_pinned", false); };
        kinds.push_back(std::move(notes));
    }
    return kinds;
}

// pick wins when a detail has both, as it knows what the window offers now. It may throw
// NotOffered, and it may return `current` unchanged, so the result is not always a new value.
Json nextValue(const Detail &detail, ProviderContainer &container, const QString &id, const Json &current,
               int step)
{
    return detail.pick ? detail.pick(container, id, current, step) : detail.next(current, step);
}

// The override is only handed back here; it takes effect in a container that is given it.
std::vector<Override> everyKindWiring()
{
    return {noteCollectionSessionProvider.overrideWith(noteCatchUpFetch)};
}

std::vector<std::any> watchEveryKind(ProviderContainer &container, const std::vector<Kind> &kinds)
{
    // The lists are registered before the first of them is watched below. A container without a
    // registry is accepted, and the lists are then watched without being registered.
    if (const auto registry = container.read(refreshRegistryProvider)) {
        registerOrganisationLists(*registry);
        registerPeopleLists(*registry);
    }
    std::vector<std::any> watched;
    // Keeps the order of `kinds`, so entry i belongs to kind i. watchList is called without a
    // test, so each kind must have been through listedBy or have set it itself. The caller keeps
    // the result for as long as the lists are to stay watched.
    for (const Kind &kind : kinds)
        watched.push_back(kind.watchList(container));
    return watched;
}

} // namespace quellory::testing
