/*
 * Creates, edits, archives, deletes and restores people and organisations, showing most changes
 * before the service has answered. A public method gathers the container, an alive token and,
 * where needed, the current time, and starts a coroutine. That coroutine keeps the held record,
 * changes the list, sends the write, and then takes over the answer or undoes the change. A write
 * queued while offline counts as accepted and leaves the local state in place. Restore differs: it
 * lists the record only after obtaining it. Edits and deletes name the version in the listed
 * record, so that version must follow the service's answers.
 */
#include "features/people/public/people_mutations.h"

#include "core/api/api_error.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "features/people/public/people_lists.h"
#include "features/people/public/people_records.h"
#include "features/people/people_repository.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/log/log.h"

#include <QUuid>

#include <stdexcept>

namespace quellory {

namespace {

// What the shared steps need to know of each kind.
struct OrganizationSide {
    using Record = Organization;
    using Listed = Organization;
    using List = OrganizationsNotifier;
    using Repository = OrganizationRepository;
    static const NotifierProvider<OrganizationsNotifier> &list() { return organizationsProvider; }
    static const Provider<std::shared_ptr<OrganizationRepository>> &repository() { return organizationRepositoryProvider; }
    static QString root() { return QStringLiteral("organizations"); }
    static Listed listed(const Organization &answer) { return answer; }
};

// Record and Listed differ here, unlike for organisations: the service answers a write with a
// plain Person, while the list holds people together with their organisation. Shared steps must
// therefore not put a Record into the list directly.
struct PersonSide {
    using Record = Person;
    using Listed = PersonWithOrg;
    using List = PeopleNotifier;
    using Repository = PersonRepository;
    static const NotifierProvider<PeopleNotifier> &list() { return peopleProvider; }
    static const Provider<std::shared_ptr<PersonRepository>> &repository() { return personRepositoryProvider; }
    static QString root() { return QStringLiteral("people"); }
    static Listed listed(const Person &answer) { return withOrganization(answer); }
};

// The client picks the id, so the local copy can be listed, and later found and removed, before
// the service has answered.
QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The handle every step keeps: the container, whether the mutations still live, and the list.
template <typename Side> struct Handle {
    ProviderContainer *container = nullptr;
    ProviderAliveToken alive;

    // Null once the mutations are gone. The notifier is looked up again on each call, so no
    // pointer to it is kept across a co_await.
    typename Side::List *list() const { return alive ? &container->notifier(Side::list()) : nullptr; }
    std::shared_ptr<typename Side::Repository> repository() const { return container->read(Side::repository()); }
    // Skips the edit when the list can no longer be reached; a request already on its way still
    // finishes, it just changes nothing on screen.
    template <typename F> void change(F &&edit) const
    {
        if (auto *held = list())
            edit(*held);
    }
};

// Returns a copy, which callers keep as the state to roll back to. It throws both when the id is
// not listed and when the mutations are gone, and it runs before the first change, so such a
// failure needs no undoing.
template <typename Side> typename Side::Listed listedOrThrow(const Handle<Side> &handle, const QString &id)
{
    const auto *list = handle.list();
    std::optional<typename Side::Listed> found = list ? list->find(id) : std::nullopt;
    if (!found)
        throw std::invalid_argument(Side::root().toStdString() + ": no listed record " + id.toStdString());
    return *found;
}

// A finished task for steps that must return one but have nothing to wait for.
QCoro::Task<> noStep()
{
    co_return;
}

template <typename Side> QCoro::Task<> removeListed(Handle<Side> handle, QString id)
{
    // Must come before the removal: the version sent with the delete and the record put back on
    // refusal are both taken from it.
    const typename Side::Listed held = listedOrThrow(handle, id);
    handle.change([&](auto &list) { list.removeById(id); });
    std::exception_ptr failure;
    try {
        co_await handle.repository()->remove(id, held.version);
    } catch (...) {
        failure = std::current_exception();
    }
    // A queued delete will still be sent, so the record stays out of the list and the caller sees
    // success.
    if (!failure || ApiError::isOfflineQueued(failure))
        co_return;
    // The record comes back at the front of the list, not at its former position.
    handle.change([&](auto &list) { list.insertAtFront(held); });
    std::rethrow_exception(failure);
}

// Archives or unarchives in three stages: the local time is shown at once, the service's values
// replace it on success, and the held record returns on refusal. A queued write keeps the local
// time.
template <typename Side> QCoro::Task<> setArchived(Handle<Side> handle, QString id, bool archived, DateTime now)
{
    const typename Side::Listed held = listedOrThrow(handle, id);
    typename Side::Listed local = held;
    local.archivedAt = archived ? std::optional(now) : std::nullopt;
    local.updatedAt = now;
    handle.change([&](auto &list) { list.replaceById(local); });
    std::exception_ptr failure;
    try {
        auto repository = handle.repository();
        const typename Side::Record answer =
            co_await (archived ? repository->archive(id) : repository->unarchive(id));
        // The service's version and archive time, so that the next edit or delete names the version
        // the service holds.
        local.version = answer.version;
        // Only these fields are taken over, and the rest of the local record stays. For a person
        // the answer carries no organisation name, so replacing the whole record would lose the
        // one shown.
        local.archivedAt = answer.archivedAt;
        local.updatedAt = answer.updatedAt;
        handle.change([&](auto &list) { list.replaceById(local); });
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || ApiError::isOfflineQueued(failure))
        co_return;
    // Puts back the complete earlier record, with its old update time as well as its archive
    // state.
    handle.change([&](auto &list) { list.replaceById(held); });
    std::rethrow_exception(failure);
}

// Undoes a delete. If a queued delete for the record can be dropped, the cached copy is enough and
// the service is not asked; otherwise, or when the cache has no copy, the service restores it.
template <typename Side>
QCoro::Task<typename Side::Listed> restoreRecord(Handle<Side> handle, DropQueuedDelete dropQueued, QString id)
{
    auto repository = handle.repository();
    std::optional<typename Side::Listed> restored;
    // dropQueued may be an empty function, so it is tested before the call.
    if (dropQueued && co_await dropQueued(Side::root(), id))
        restored = co_await repository->readCached(id);
    if (!restored)
        restored = co_await repository->restore(id);
    // A failed restore has already thrown by now, so the list gains a record only when there is
    // one to show.
    handle.change([&](auto &list) { list.insertAtFront(*restored); });
    typename Side::Listed answer = *restored;
    co_return answer;
}

// Sends a create whose local copy is already listed: the service's copy takes its place, a queued
// write keeps it, a refusal takes it out again.
template <typename Side>
QCoro::Task<std::optional<typename Side::Record>> sendCreate(Handle<Side> handle,
                                                             QCoro::Task<typename Side::Record> sending, QString id)
{
    std::exception_ptr failure;
    try {
        typename Side::Record created = co_await std::move(sending);
        // Only takes the local copy out. The callers insert the final record themselves, because a
        // person is first read again in full.
        handle.change([&](auto &list) { list.removeById(id); });
        co_return created;
    } catch (...) {
        failure = std::current_exception();
    }
    // An empty result tells the caller that the write is queued and that its local copy is still
    // listed and valid.
    if (ApiError::isOfflineQueued(failure))
        co_return std::nullopt;
    handle.change([&](auto &list) { list.removeById(id); });
    std::rethrow_exception(failure);
}

QCoro::Task<Organization> createOrganization(Handle<OrganizationSide> handle, CreateOrganizationRequest request,
                                             DateTime now)
{
    const QString id = newIdentifier();
    Organization local;
    local.id = id;
    local.name = request.name;
    local.domain = request.domain;
    local.color = request.color;
    local.icon = request.icon;
    local.createdAt = now;
    local.updatedAt = now;
    handle.change([&](auto &list) { list.insertAtFront(local); });
    // The request carries the id of the listed copy, so the service creates the record under the
    // identifier already on screen.
    request.id = id;
    const std::optional<Organization> created =
        co_await sendCreate(handle, handle.repository()->create(std::move(request), local), id);
    // Queued: the local copy is the best answer there is, and it is already in the list.
    if (!created)
        co_return local;
    handle.change([&](auto &list) { list.insertAtFront(*created); });
    Organization answer = *created;
    co_return answer;
}

QCoro::Task<Person> createPerson(Handle<PersonSide> handle, CreatePersonRequest request, DateTime now)
{
    const QString id = newIdentifier();
    PersonWithOrg local;
    local.id = id;
    local.name = request.name;
    local.email = request.email;
    local.organizationId = request.organizationId;
    local.createdAt = now;
    local.updatedAt = now;
    handle.change([&](auto &list) { list.insertAtFront(local); });
    request.id = id;
    auto repository = handle.repository();
    const std::optional<Person> created =
        co_await sendCreate(handle, repository->create(std::move(request), local), id);
    if (!created)
        co_return withoutOrganization(local);
    // The answer to the create lacks the organisation's details, so the person is read once more.
    // A failure there is only logged, because the person does exist by now; the list then gets the
    // plain answer without those details.
    std::optional<PersonWithOrg> full;
    try {
        full = co_await repository->get(created->id);
    } catch (...) {
        logLine(QStringLiteral("[PersonMutations] Full person fetch after create failed: ") +
                failureText(std::current_exception()));
    }
    const PersonWithOrg listed = full ? *full : withOrganization(*created);
    handle.change([&](auto &list) { list.insertAtFront(listed); });
    Person answer = *created;
    co_return answer;
}

// Wraps a value that is already known as a task, the form the keepQueued step has to return.
template <typename T> QCoro::Task<std::optional<T>> keepValue(std::optional<T> value)
{
    co_return value;
}

// Predicts the record the service will hold after the edit. A field left out of the request keeps
// its current value, and for domain and notes the clear flag wins over a new value sent along with
// it.
Organization locallyUpdated(const Organization &current, const UpdateOrganizationRequest &request, DateTime now)
{
    Organization local = current;
    local.name = request.name.value_or(current.name);
    if (request.clearDomain.value_or(false))
        local.domain.reset();
    else if (request.domain)
        local.domain = request.domain;
    // Colour and icon have no clear flag; an empty text clears them instead. A request with colour
    // "" and no icon resets the colour and keeps the icon, while colour "red" sets it. The pairs
    // hold pointers so that the loop writes into `local` itself.
    for (auto [given, field] : {std::pair{&request.color, &local.color}, std::pair{&request.icon, &local.icon}}) {
        if (*given && (*given)->isEmpty())
            field->reset();
        else if (*given)
            *field = *given;
    }
    if (request.clearNotes.value_or(false))
        local.notes.reset();
    else if (request.notes)
        local.notes = request.notes;
    local.updatedAt = now;
    return local;
}

// Supplies the steps of one optimistic edit and leaves running them to runOptimisticUpdate. Each
// list step replaces the record by id with a different copy: the prediction, the service's answer,
// a freshly read record, or the one held before the edit.
QCoro::Task<Organization> updateOrganization(Handle<OrganizationSide> handle, QString id,
                                             UpdateOrganizationRequest request, DateTime now)
{
    const Organization held = listedOrThrow(handle, id);
    const Organization local = locallyUpdated(held, request, now);
    // A version chosen by the caller is respected; otherwise the edit is based on the listed one.
    // The service can then notice that the record has changed in the meantime.
    if (!request.expectedVersion)
        request.expectedVersion = held.version;
    auto repository = handle.repository();
    const auto replace = [handle](const Organization &organization) {
        handle.change([&](auto &list) { list.replaceById(organization); });
    };
    OptimisticUpdateSteps<Organization> steps;
    steps.apply = [replace, local] { replace(local); };
    // The steps capture copies, and send copies the request again for the call, so a step does not
    // depend on this coroutine's variables or use up its data.
    steps.send = [repository, id, request] { return repository->update(id, request); };
    steps.commit = [replace](Organization answer) {
        replace(answer);
        return noStep();
    };
    steps.keepQueued = [local] { return keepValue<Organization>(local); };
    steps.refetch = [repository, id] { return repository->get(id); };
    steps.adopt = [replace](Organization current) {
        replace(current);
        return noStep();
    };
    steps.rollback = [replace, held] { replace(held); };
    const std::optional<Organization> result = co_await runOptimisticUpdate<Organization>(std::move(steps));
    // When the run yields no record, the predicted one is returned, so callers always receive an
    // organisation unless the edit throws.
    co_return result.value_or(local);
}

// Swaps the listed person for one read in full after an edit. A failure is logged and not thrown:
// the edit has been accepted and its answer is already listed.
QCoro::Task<> adoptFullPerson(Handle<PersonSide> handle, std::shared_ptr<PersonRepository> repository, QString id)
{
    try {
        const PersonWithOrg full = co_await repository->get(id);
        handle.change([&](auto &list) { list.replaceById(full); });
    } catch (...) {
        logLine(QStringLiteral("[PersonMutations] Full person fetch after update failed: ") +
                failureText(std::current_exception()));
    }
}

QCoro::Task<std::optional<Person>> updatePerson(Handle<PersonSide> handle, QString id, UpdatePersonRequest request,
                                                DateTime now)
{
    const PersonWithOrg held = listedOrThrow(handle, id);
    // The request is applied to the held person, so the organisation name shown so far stays
    // available for the commit step.
    PersonWithOrg local = appliedToPerson(held, request);
    local.updatedAt = now;
    if (!request.expectedVersion)
        request.expectedVersion = held.version;
    auto repository = handle.repository();
    const auto replace = [handle](const PersonWithOrg &person) {
        handle.change([&](auto &list) { list.replaceById(person); });
    };
    // Two record types are needed: send answers with a Person, while refetch and adopt pass a
    // PersonWithOrg.
    OptimisticUpdateSteps<Person, PersonWithOrg> steps;
    steps.apply = [replace, local] { replace(local); };
    steps.send = [repository, id, request] { return repository->update(id, request); };
    // The answer first: its version is what the next edit names, even when the full person cannot
    // be read again. The organisation name stays the shown one while the organisation is the same.
    steps.commit = [handle, repository, id, replace, local](Person answer) {
        PersonWithOrg adopted = withOrganization(answer);
        if (adopted.organizationId == local.organizationId)
            adopted.organizationName = local.organizationName;
        replace(adopted);
        // The coroutine receives its own copies of handle, repository and id, so it can go on
        // after this lambda and its captures are gone.
        return adoptFullPerson(handle, repository, id);
    };
    // A queued person edit reports no record, which is why the result is optional; a queued
    // organisation edit returns the predicted record instead.
    steps.keepQueued = [] { return keepValue<Person>(std::nullopt); };
    steps.refetch = [repository, id] { return repository->get(id); };
    steps.adopt = [replace](PersonWithOrg current) {
        replace(current);
        return noStep();
    };
    steps.rollback = [replace, held] { replace(held); };
    std::optional<Person> result = co_await runOptimisticUpdate<Person, PersonWithOrg>(std::move(steps));
    co_return result;
}

// Fills in an email only for a person who has none, and returns a failure only when the save
// itself fails. An unknown person and one who already has an email both give an empty result, the
// same as a successful save.
QCoro::Task<std::optional<AttendeeEmailFailure>> saveEmail(Handle<PersonSide> handle,
                                                           DecodedList<PersonWithOrg> people, AttendeeEmail pair,
                                                           DateTime now)
{
    // Searches the people passed in and not the current list, whereas updatePerson looks the id up
    // in the current one. A person no longer listed there thus ends up as a failure below.
    const auto found = std::ranges::find_if(people, [&](const auto &person) { return person->id == pair.personId; });
    if (found == people.end() || !personEmails(**found).isEmpty())
        co_return std::nullopt;
    UpdatePersonRequest request;
    request.email = pair.email;
    std::exception_ptr failure;
    try {
        co_await updatePerson(handle, pair.personId, std::move(request), now);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return std::nullopt;
    logLine(QStringLiteral("[PersonMutations] Saving an email failed: ") + failureText(failure));
    // The error is returned together with its pair and not thrown, so the caller knows which email
    // was not saved.
    co_return AttendeeEmailFailure{std::move(pair), failure};
}

} // namespace

std::monostate OrganizationMutations::build(Ref &)
{
    return {};
}

QCoro::Task<Organization> OrganizationMutations::create(CreateOrganizationRequest request)
{
    // Not a coroutine itself: the handle and the time are taken during the call, and only the
    // returned task waits. The record therefore carries the moment of the user's action, read from
    // the scheduler's clock.
    return createOrganization(Handle<OrganizationSide>{&ref().container(), aliveToken()}, std::move(request),
                              DateTime::now(ref().scheduler().clock()));
}

QCoro::Task<Organization> OrganizationMutations::update(QString id, UpdateOrganizationRequest request)
{
    return updateOrganization(Handle<OrganizationSide>{&ref().container(), aliveToken()}, std::move(id), std::move(request),
                              DateTime::now(ref().scheduler().clock()));
}

QCoro::Task<> OrganizationMutations::remove(QString id)
{
    return removeListed(Handle<OrganizationSide>{&ref().container(), aliveToken()}, std::move(id));
}

QCoro::Task<> OrganizationMutations::archive(QString id)
{
    return setArchived(Handle<OrganizationSide>{&ref().container(), aliveToken()}, std::move(id), true,
                       DateTime::now(ref().scheduler().clock()));
}

QCoro::Task<> OrganizationMutations::unarchive(QString id)
{
    return setArchived(Handle<OrganizationSide>{&ref().container(), aliveToken()}, std::move(id), false,
                       DateTime::now(ref().scheduler().clock()));
}

QCoro::Task<Organization> OrganizationMutations::restore(QString id)
{
    // The function for dropping a queued delete is read now and passed along by value, so
    // restoreRecord needs no access to this notifier.
    return restoreRecord(Handle<OrganizationSide>{&ref().container(), aliveToken()}, ref().container().read(dropQueuedDeleteProvider),
                         std::move(id));
}

std::monostate PersonMutations::build(Ref &)
{
    return {};
}

QCoro::Task<Person> PersonMutations::create(CreatePersonRequest request)
{
    return createPerson(Handle<PersonSide>{&ref().container(), aliveToken()}, std::move(request),
                        DateTime::now(ref().scheduler().clock()));
}

QCoro::Task<std::optional<Person>> PersonMutations::update(QString id, UpdatePersonRequest request)
{
    // The result is empty when the edit was queued, so callers must not take an empty value for a
    // failure; failures are thrown.
    return updatePerson(Handle<PersonSide>{&ref().container(), aliveToken()}, std::move(id), std::move(request),
                        DateTime::now(ref().scheduler().clock()));
}

QCoro::Task<> PersonMutations::remove(QString id)
{
    return removeListed(Handle<PersonSide>{&ref().container(), aliveToken()}, std::move(id));
}

QCoro::Task<> PersonMutations::archive(QString id)
{
    return setArchived(Handle<PersonSide>{&ref().container(), aliveToken()}, std::move(id), true,
                       DateTime::now(ref().scheduler().clock()));
}

QCoro::Task<> PersonMutations::unarchive(QString id)
{
    return setArchived(Handle<PersonSide>{&ref().container(), aliveToken()}, std::move(id), false,
                       DateTime::now(ref().scheduler().clock()));
}

QCoro::Task<PersonWithOrg> PersonMutations::restore(QString id)
{
    return restoreRecord(Handle<PersonSide>{&ref().container(), aliveToken()}, ref().container().read(dropQueuedDeleteProvider),
                         std::move(id));
}

QCoro::Task<std::optional<AttendeeEmailFailure>> PersonMutations::saveAttendeeEmail(DecodedList<PersonWithOrg> people,
                                                                                   AttendeeEmail pair)
{
    return saveEmail(Handle<PersonSide>{&ref().container(), aliveToken()}, std::move(people), std::move(pair),
                     DateTime::now(ref().scheduler().clock()));
}

// Both mutation notifiers are kept alive because the tokens in the handles come from them: once a
// token lapses, Handle::list gives null and writes still running no longer update the lists.
const NotifierProvider<OrganizationMutations> organizationMutationsProvider(
    QStringLiteral("organizationMutationsProvider"), KeepAlive::yes);
const NotifierProvider<PersonMutations> personMutationsProvider(QStringLiteral("personMutationsProvider"),
                                                                KeepAlive::yes);

} // namespace quellory
