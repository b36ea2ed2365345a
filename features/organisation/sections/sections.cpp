/*
 * Carries section changes between the service, the local store and the list on screen.
 * SectionMutations describes each change as a set of steps: apply alters the SectionsNotifier
 * list, send goes through SectionRepository, and commit or rollback settles the list afterwards.
 * The repository writes the service's answer to the store once a request has succeeded, so the
 * list and the store are updated by separate paths. Steps may run after the notifier that made
 * them is gone, so they test an alive token before they use the container.
 */
#include "features/organisation/public/sections.h"

#include "core/api/api_decode.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/organisation_requests.h"
#include "features/tasks/public/attribute_actions.h"
#include "platform/http/http_client.h"
#include "platform/json/json_read.h"

#include <QUuid>

#include <algorithm>
#include <map>

namespace quellory {

namespace {

const QString kSectionsPath = QStringLiteral("/sections");
const QString kSectionKind = QStringLiteral("section");
const QString kCreateLabel = QStringLiteral("SectionRepository.createSection");
const QString kGetLabel = QStringLiteral("SectionRepository.getSection");

RequestOptions sectionRequest(HttpMethod method, const QString &id)
{
    return itemRequest(method, kSectionsPath, id);
}

Section readSection(const Json &answer, const QString &label)
{
    return decodeApiObject(
        answer, [](const Json &row) { return fromJson<Section>(row); }, label);
}

// A live section is stored; an archived one leaves the store.
void keepStored(const QPointer<EntityCache> &cache, const Section &section, const Json &answer)
{
    // The callers reach this after awaiting a request, and the store may have been destroyed
    // meanwhile; the QPointer is null then and the answer is simply not stored.
    if (!cache)
        return;
    if (section.archivedAt)
        cache->removeRow(kSectionKind, section.id);
    else
        cache->putOne(kSectionKind, section.id, answer);
}

// The arguments are taken by value because the coroutine frame must own them: the caller's
// variables may be gone by the time the answer arrives. The other request coroutines here do the
// same.
QCoro::Task<Section> postSection(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                 CreateSectionRequest request)
{
    RequestOptions options;
    options.method = HttpMethod::post;
    options.path = kSectionsPath;
    options.body = JsonBody{toJson(request)};
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json answer = response.json();
    // Decoding comes before storing, so an answer that fails to decode throws here and leaves the
    // store as it was. The row that is stored is the raw answer, not the decoded section.
    Section created = readSection(answer, kCreateLabel);
    if (cache)
        cache->putOne(kSectionKind, created.id, answer);
    co_return created;
}

QCoro::Task<Section> getOne(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id)
{
    const Response response = co_await sendApiRequest(std::move(client), sectionRequest(HttpMethod::get, id));
    const Json answer = response.json();
    Section section = readSection(answer, kGetLabel);
    keepStored(cache, section, answer);
    co_return section;
}

QCoro::Task<Section> putOne(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id,
                            UpdateSectionRequest request)
{
    // A version set by the caller wins. Otherwise the stored row's version is used, and it has to
    // be read before the body is built below, since toJson copies the request as it stands.
    if (!request.expectedVersion)
        request.expectedVersion = co_await storedVersionOf(cache, id, {kSectionKind});
    RequestOptions options = sectionRequest(HttpMethod::put, id);
    options.body = JsonBody{toJson(request)};
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json answer = response.json();
    Section section = fromJson<Section>(answer);
    keepStored(cache, section, answer);
    co_return section;
}

QCoro::Task<> deleteOne(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id)
{
    // If the request throws, the line below is not reached and the row stays in the store.
    co_await sendApiRequest(std::move(client), sectionRequest(HttpMethod::del, id));
    if (cache)
        cache->removeRow(kSectionKind, id);
}

// Brings stored rows in line with an order the service has accepted. It changes the sort order in
// copies of the rows and writes those back together; ids without a stored row are passed over, and
// nothing is written when no id matches.
QCoro::Task<> rewriteStoredSectionOrder(QPointer<EntityCache> cache, QStringList order)
{
    if (!cache)
        co_return;
    const std::optional<std::vector<Json>> rows = co_await cache->readSnapshot(kSectionKind);
    // The store is tested a second time because it may have been destroyed while the snapshot was
    // being read.
    if (!rows || !cache)
        co_return;
    std::map<QString, Json> byId;
    for (const Json &row : *rows) {
        if (const auto id = readOptionalString(row, "id"))
            byId.emplace(*id, row);
    }
    std::map<QString, Json> rewritten;
    for (int i = 0; i < order.size(); ++i) {
        const auto found = byId.find(order[i]);
        if (found == byId.end())
            continue;
        Json copy = found->second;
        // The position in the whole order counts, including ids that are not stored: for a, x, b
        // with x missing, a gets 0 and b gets 2 * kSectionOrderStep. withSectionOrder numbers the
        // list on screen by the same rule, so both agree.
        copy["sort_order"] = qint64(i) * kSectionOrderStep;
        // emplace does not overwrite, so an id listed twice keeps its first position, as indexOf
        // does in withSectionOrder.
        rewritten.emplace(order[i], std::move(copy));
    }
    if (!rewritten.empty())
        cache->upsertMany(kSectionKind, rewritten);
}

QCoro::Task<> postReorder(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString projectId,
                          QStringList sectionIds)
{
    RequestOptions options;
    options.method = HttpMethod::post;
    options.path = kSectionsPath + QStringLiteral("/reorder");
    options.body = JsonBody{Json{{"project_id", projectId.toStdString()}, {"section_ids", idArray(sectionIds)}}};
    co_await sendApiRequest(std::move(client), std::move(options));
    // Reached after the service has taken the order; a failed request throws above and leaves the
    // stored order alone.
    co_await rewriteStoredSectionOrder(cache, sectionIds);
}

// Returns a copy, so the caller can keep the section as it was even after the list entry has been
// replaced or removed.
std::optional<Section> findSection(const SectionList &sections, const QString &id)
{
    for (const auto &section : sections) {
        if (section->id == id)
            return *section;
    }
    return std::nullopt;
}

SectionsNotifier &sectionList(ProviderContainer &container)
{
    return container.notifier(sectionsProvider);
}

// A list that has no value yet reads as empty. The mutations then find no section in it and take
// their path for an unknown id.
SectionList currentSections(ProviderContainer &container)
{
    const auto &state = sectionList(container).state();
    return state.hasValue() ? state.value() : SectionList{};
}

QCoro::Task<> noStep()
{
    co_return;
}

QCoro::Task<Section> answerSection(Section section)
{
    co_return section;
}

QCoro::Task<std::optional<Section>> keptSection(Section section)
{
    co_return section;
}

QCoro::Task<bool> sentDelete(std::shared_ptr<SectionRepository> repository, QString id)
{
    co_await repository->deleteSection(std::move(id));
    co_return true;
}

QCoro::Task<bool> sentReorder(std::shared_ptr<SectionRepository> repository, QString projectId, QStringList order)
{
    co_await repository->reorderSections(std::move(projectId), std::move(order));
    co_return true;
}

QCoro::Task<bool> kept()
{
    co_return true;
}

// Drops the bool, which is there because the optimistic runner is given a result type; a failure
// still reaches the awaiting caller as an exception.
QCoro::Task<> finish(QCoro::Task<bool> running)
{
    co_await std::move(running);
}

QCoro::Task<> settled(QCoro::Task<Section> running)
{
    co_await std::move(running);
}

// Gives the caller a section in every case that does not throw: the run's answer if it has one,
// otherwise the locally edited copy.
QCoro::Task<Section> updatedOrLocal(QCoro::Task<std::optional<Section>> running, Section local)
{
    const std::optional<Section> answer = co_await std::move(running);
    co_return answer.value_or(local);
}

} // namespace

SectionRepository::SectionRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache)
    : m_client(std::move(client)), m_cache(std::move(cache))
{
}

QCoro::Task<Section> SectionRepository::createSection(CreateSectionRequest request) const
{
    // The client and the store pointer are copied into the coroutine, so a request under way does
    // not depend on this repository staying alive. The methods below follow the same pattern.
    return postSection(m_client, m_cache, std::move(request));
}

QCoro::Task<Section> SectionRepository::getSection(QString id) const
{
    return getOne(m_client, m_cache, std::move(id));
}

QCoro::Task<Section> SectionRepository::updateSection(QString id, UpdateSectionRequest request) const
{
    return putOne(m_client, m_cache, std::move(id), std::move(request));
}

QCoro::Task<> SectionRepository::deleteSection(QString id) const
{
    return deleteOne(m_client, m_cache, std::move(id));
}

QCoro::Task<> SectionRepository::reorderSections(QString projectId, QStringList sectionIds) const
{
    return postReorder(m_client, m_cache, std::move(projectId), std::move(sectionIds));
}

const Provider<std::shared_ptr<SectionRepository>>
    sectionRepositoryProvider(QStringLiteral("sectionRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<SectionRepository>(ref.watch(apiClientProvider),
                                                   ref.watch(collectionReadContextProvider).cache);
    });

const CollectionDescriptorProvider<Section> sectionsCollection(
    QStringLiteral("sectionsCollection"),
    [](Ref &ref) {
        const CollectionEntry &entry = collectionEntry(kSectionKind);
        return describeCollection<Section>(entry, ref.watch(collectionReadContextProvider),
                                           endpointFetch(ref.watch(apiClientProvider), entry),
                                           [](const Json &row) { return fromJson<Section>(row); });
    },
    KeepAlive::yes);

// Renumbers one project's sections by their position in the order and returns a new list. Sections
// of other projects, and those the order does not name, keep their sort order. With the order b,
// a, section b gets 0 and a gets kSectionOrderStep; the list itself is not rearranged, as readers
// sort by sortOrder.
SectionList withSectionOrder(const SectionList &sections, const QString &projectId, const QStringList &order)
{
    SectionList ordered = sections;
    for (auto &section : ordered) {
        const qsizetype index = section->projectId == projectId ? order.indexOf(section->id) : -1;
        if (index < 0)
            continue;
        // List entries are shared and const, so a change means a new object in place of the old
        // pointer. Whoever still holds the earlier list sees no change in it.
        Section copy = *section;
        copy.sortOrder = qint64(index) * kSectionOrderStep;
        section = std::make_shared<const Section>(std::move(copy));
    }
    return ordered;
}

SectionsNotifier::SectionsNotifier()
    : CacheBackedNotifier<Section>({QStringLiteral("SectionsNotifier"), sectionsCollection, std::chrono::seconds(300), false})
{
}

SectionsNotifier::List SectionsNotifier::current() const
{
    const State &now = state();
    return now.hasValue() ? now.value() : List{};
}

// Adds at the end without looking for an equal id, so a caller replacing an entry has to remove it
// first, as the commit step of createSection does. The place on screen comes from sortOrder, not
// from the place in this list.
void SectionsNotifier::appendSection(Section section)
{
    List sections = current();
    sections.push_back(std::make_shared<const Section>(std::move(section)));
    replaceList(std::move(sections));
}

void SectionsNotifier::removeSection(const QString &id)
{
    List sections = current();
    std::erase_if(sections, [&](const auto &section) { return section->id == id; });
    replaceList(std::move(sections));
}

// An id that is not in the list adds nothing, so a late answer cannot bring back a section that
// has been removed meanwhile.
void SectionsNotifier::replaceSection(Section section)
{
    List sections = current();
    for (auto &entry : sections) {
        if (entry->id == section.id)
            entry = std::make_shared<const Section>(section);
    }
    replaceList(std::move(sections));
}

void SectionsNotifier::applySectionOrder(const QString &projectId, const QStringList &order)
{
    replaceList(withSectionOrder(current(), projectId, order));
}

const NotifierProvider<SectionsNotifier> sectionsProvider(QStringLiteral("sectionsProvider"));

// There is no state to build: the notifier serves as a home for the methods and for the lifetime
// that aliveToken reports.
std::monostate SectionMutations::build(Ref &)
{
    return {};
}

QCoro::Task<Section> SectionMutations::createSection(CreateSectionRequest request)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(sectionRepositoryProvider);
    // The id is settled before anything is sent, because the local entry, the request, the commit
    // and the rollback must all name the same section.
    const QString id = request.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    request.id = id;
    const DateTime now = DateTime::now(ref().scheduler().clock());
    Section local;
    local.id = id;
    local.projectId = request.projectId;
    local.name = request.name;
    // A provisional position; the commit step puts the service's section, with its own sort order,
    // in place of this entry.
    local.sortOrder = kLocalSectionSortOrder;
    local.createdAt = now;
    local.updatedAt = now;
    // The container is held as a bare pointer, so the token has to be tested before each use of
    // it. A step that finds the token dead leaves the list alone.
    const auto alive = aliveToken();

    OptimisticCreateSteps<Section> steps;
    steps.apply = [container, alive, local] {
        if (alive)
            sectionList(*container).appendSection(local);
    };
    steps.send = [repository, request] { return repository->createSection(request); };
    // Removing by id and then appending also works when the list was reloaded in the meantime:
    // whether the local entry is still there, is gone or has been replaced by the service's row,
    // one entry for the section remains.
    steps.commit = [container, alive, id](Section created) {
        if (alive) {
            sectionList(*container).removeSection(id);
            sectionList(*container).appendSection(std::move(created));
        }
        return noStep();
    };
    // When the runner keeps the change queued, the caller gets the local section as its answer.
    steps.keepQueued = [local] { return answerSection(local); };
    steps.rollback = [container, alive, id] {
        if (alive)
            sectionList(*container).removeSection(id);
    };
    return runOptimisticCreate<Section>(std::move(steps));
}

// Applies the edit to a copy of the listed section first and sends it through the optimistic
// steps. A section that is not in the list has nothing to show or to revert, so its request goes
// straight to the repository.
QCoro::Task<Section> SectionMutations::updateSection(QString id, UpdateSectionRequest request)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(sectionRepositoryProvider);
    const std::optional<Section> found = findSection(currentSections(*container), id);
    if (!found)
        return repository->updateSection(std::move(id), std::move(request));
    Section local = *found;
    // Fields absent from the request keep their listed value, so a request that sets isCollapsed
    // alone leaves the name untouched.
    if (request.name)
        local.name = *request.name;
    if (request.isCollapsed)
        local.isCollapsed = *request.isCollapsed;
    local.updatedAt = DateTime::now(ref().scheduler().clock());
    const auto alive = aliveToken();
    const Section original = *found;

    // Not keyed: two updates of one section may be in flight; each reverts to the copy it started from.
    OptimisticUpdateSteps<Section, Section> steps;
    steps.apply = [container, alive, local] {
        if (alive)
            sectionList(*container).replaceSection(local);
    };
    steps.send = [repository, id, request] { return repository->updateSection(id, request); };
    steps.commit = [container, alive](Section service) {
        if (alive)
            sectionList(*container).replaceSection(std::move(service));
        return noStep();
    };
    // The section taken over here may be archived, and then it leaves the list, just as keepStored
    // takes it out of the store.
    steps.adopt = [container, alive, id](Section service) {
        if (alive) {
            if (service.archivedAt)
                sectionList(*container).removeSection(id);
            else
                sectionList(*container).replaceSection(std::move(service));
        }
        return noStep();
    };
    steps.keepQueued = [local] { return keptSection(local); };
    steps.refetch = [repository, id] { return repository->getSection(id); };
    steps.rollback = [container, alive, original] {
        if (alive)
            sectionList(*container).replaceSection(original);
    };
    return updatedOrLocal(runOptimisticUpdate<Section, Section>(std::move(steps)), local);
}

// Flips the value the list holds at the moment of the call and sends it as an ordinary update. An
// unknown id ends at once without a request.
QCoro::Task<> SectionMutations::toggleCollapsed(QString id)
{
    const std::optional<Section> found = findSection(currentSections(ref().container()), id);
    if (!found)
        return noStep();
    UpdateSectionRequest request;
    request.isCollapsed = !found->isCollapsed;
    return settled(updateSection(std::move(id), std::move(request)));
}

QCoro::Task<> SectionMutations::deleteSection(QString id)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(sectionRepositoryProvider);
    // Copied before the apply step takes the section out of the list; afterwards there would be
    // nothing left to restore on rollback. It is empty for an id that is not listed, and then the
    // rollback adds nothing.
    const std::optional<Section> remembered = findSection(currentSections(*container), id);
    const auto alive = aliveToken();
    OptimisticCreateSteps<bool> steps;
    steps.apply = [container, alive, id] {
        if (alive)
            sectionList(*container).removeSection(id);
    };
    steps.send = [repository, id] { return sentDelete(repository, id); };
    steps.commit = [](bool) { return noStep(); };
    steps.keepQueued = kept;
    steps.rollback = [container, alive, remembered] {
        if (alive && remembered)
            sectionList(*container).appendSection(*remembered);
    };
    return finish(runOptimisticCreate<bool>(std::move(steps)));
}

// Shows the new order at once and remembers the old one as a list of ids. A rollback numbers that
// list afresh: sort orders 5, 9 and 20 come back as 0, 1 and 2 times kSectionOrderStep, which is
// the same sequence with new values.
QCoro::Task<> SectionMutations::reorderSections(QString projectId, QStringList order)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(sectionRepositoryProvider);
    SectionList own;
    for (const auto &section : currentSections(*container)) {
        if (section->projectId == projectId)
            own.push_back(section);
    }
    // This is the sort projectSectionsProvider uses, so the remembered order is the one on screen.
    // Being stable, it leaves sections with equal sort orders in list order.
    std::ranges::stable_sort(own, {}, [](const auto &section) { return section->sortOrder; });
    QStringList previous;
    for (const auto &section : own)
        previous << section->id;
    const auto alive = aliveToken();
    OptimisticCreateSteps<bool> steps;
    steps.apply = [container, alive, projectId, order] {
        if (alive)
            sectionList(*container).applySectionOrder(projectId, order);
    };
    steps.send = [repository, projectId, order] { return sentReorder(repository, projectId, order); };
    steps.commit = [](bool) { return noStep(); };
    steps.keepQueued = kept;
    steps.rollback = [container, alive, projectId, previous] {
        if (alive)
            sectionList(*container).applySectionOrder(projectId, previous);
    };
    return finish(runOptimisticCreate<bool>(std::move(steps)));
}

QCoro::Task<> SectionMutations::restoreDeletedSection(Section section, std::vector<Task> tasks, QStringList order)
{
    return runRestore(this, aliveToken(), std::move(section), std::move(tasks), std::move(order));
}

// Static, with the notifier passed in, because it may be destroyed while a step is awaited; alive
// has to be tested after each await before self or container is used.
QCoro::Task<> SectionMutations::runRestore(SectionMutations *self, ProviderAliveToken alive, Section section,
                                           std::vector<Task> tasks, QStringList order)
{
    ProviderContainer *container = &self->ref().container();
    CreateSectionRequest request;
    request.id = section.id;
    request.name = section.name;
    request.projectId = section.projectId;
    // The section must exist again before tasks are moved into it. It is created under its old id,
    // so that references to the id hold, and if creation throws, no task is moved.
    co_await self->createSection(std::move(request));
    // Tasks move one after another, each awaited before the next begins. A move that throws ends
    // the restore, leaving the later tasks and the order untouched.
    for (Task &task : tasks) {
        if (!alive)
            co_return;
        co_await moveTaskToSection(container, std::move(task), section.id);
    }
    // Fewer than two ids have no order to restore, so the request is spared.
    if (alive && order.size() >= 2)
        co_await self->reorderSections(section.projectId, std::move(order));
}

const NotifierProvider<SectionMutations> sectionMutationsProvider(QStringLiteral("sectionMutationsProvider"),
                                                                  KeepAlive::yes);

std::vector<Override> sectionOverrides()
{
    std::vector<Override> overrides;
    // A project's sections by sort order; loading and failure pass through. Archived ones stay.
    overrides.push_back(projectSectionsProvider.overrideWith([](Ref &ref, QString projectId) {
        const AsyncValue<SectionList> all = ref.watch(sectionsProvider);
        // Without a value the whole AsyncValue is handed on, so a project's view shows the same
        // loading or error state as the full list.
        if (!all.hasValue())
            return all;
        SectionList own;
        for (const auto &section : all.value()) {
            if (section->projectId == projectId)
                own.push_back(section);
        }
        std::ranges::stable_sort(own, {}, [](const auto &section) { return section->sortOrder; });
        return AsyncValue<SectionList>::data(std::move(own));
    }));
    return overrides;
}

} // namespace quellory
