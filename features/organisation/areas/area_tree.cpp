/*
 * Talks to the service about areas and holds the tree of areas with their projects. AreaRepository
 * forwards to coroutines that send the request, decode the answer and, for single areas, keep the
 * cache in step. AreasWithProjectsNotifier holds the loaded tree: its local edits go through
 * setAll, which notes them, and runRefresh applies those made during a fetch to the fetched list.
 * dropProjectOnSlot moves a project in the tree first and then sends the new order.
 * organisationOverrides connects the notifier to the providers others read and lets changes of the
 * project list flow into a loaded tree.
 */
#include "features/organisation/public/area_tree.h"

#include "core/api/api_request.h"
#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/async/detach.h"
#include "platform/json/json_read.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "features/organisation/areas/area_reconcile.h"
#include "features/organisation/organisation_requests.h"
#include "features/organisation/public/sections.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/public/project_mutations.h"
#include "features/organisation/public/optimistic_reorder.h"

#include <algorithm>
#include <optional>

namespace quellory {

namespace {

const QString kReorderPath = QStringLiteral("/areas/reorder");
const QString kAreasPath = QStringLiteral("/areas");
const QString kAreaKind = QStringLiteral("area");
const QString kCreateAreaLabel = QStringLiteral("AreaRepository.createArea");
const QString kGetAreaLabel = QStringLiteral("AreaRepository.getArea");
const QString kFetchAreasLabel = QStringLiteral("AreaRepository.areas");
// Used by putArea as the second kind to search for a version; the single-area requests below write
// and remove rows under kAreaKind.
const QString kAreaTreeKind = QStringLiteral("area_with_projects");

RequestOptions areaRequest(HttpMethod method, const QString &id)
{
    return itemRequest(method, kAreasPath, id);
}

QCoro::Task<std::vector<Json>> getAreas(std::shared_ptr<HttpClient> client)
{
    RequestOptions options;
    options.method = HttpMethod::get;
    options.path = kAreasPath;
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json answer = response.json();
    // The list may come bare or wrapped as {"areas": [...]}. An object without that key is passed
    // on whole, leaving decodeApiList to judge it.
    const auto envelope = answer.is_object() ? answer.find("areas") : answer.end();
    const Json &list = envelope != answer.end() ? *envelope : answer;
    // Rows stay raw JSON here; they are turned into records elsewhere, so this step does not look
    // into their fields.
    co_return decodeApiList(
        list, [](const Json &row) { return row; }, kFetchAreasLabel);
}

QCoro::Task<Area> getOneArea(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id)
{
    const Response response = co_await sendApiRequest(std::move(client), areaRequest(HttpMethod::get, id));
    const Json answer = response.json();
    // Decoding comes before caching, so an answer that makes the decoder throw is never stored.
    Area area = decodeApiObject(
        answer, [](const Json &row) { return fromJson<Area>(row); }, kGetAreaLabel);
    // The QPointer is tested after the wait because the cache may have been destroyed meanwhile.
    // The row is filed under the id in the answer.
    if (cache)
        cache->putOne(kAreaKind, area.id, answer);
    co_return area;
}

QCoro::Task<Area> putArea(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id,
                          UpdateAreaRequest request)
{
    // A version given by the caller wins. Otherwise the cached one is looked up, the single-area
    // row before the tree row, and the field stays empty when neither yields one.
    if (!request.expectedVersion)
        request.expectedVersion = co_await storedVersionOf(cache, id, {kAreaKind, kAreaTreeKind});
    RequestOptions options = areaRequest(HttpMethod::put, id);
    // The body is written only now because the lookup above may have filled in the expected
    // version.
    options.body = JsonBody{toJson(request)};
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json answer = response.json();
    // Read strictly: a malformed answer fails with the reader's own error.
    Area updated = fromJson<Area>(answer);
    if (cache)
        cache->putOne(kAreaKind, updated.id, answer);
    co_return updated;
}

QCoro::Task<> removeArea(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id,
                         std::optional<QString> moveProjectsTo)
{
    RequestOptions options = areaRequest(HttpMethod::del, id);
    if (moveProjectsTo)
        options.query.add(QStringLiteral("move_projects_to"), *moveProjectsTo);
    // If the request throws, the lines below do not run and the cached row stays.
    co_await sendApiRequest(std::move(client), std::move(options));
    if (cache)
        cache->removeRow(kAreaKind, id);
}

Area readCreatedArea(const Json &answer)
{
    return decodeApiObject(
        answer, [](const Json &row) { return fromJson<Area>(row); }, kCreateAreaLabel);
}

// Tests readability by actually reading and discarding the result. Whatever the reader throws
// counts as unreadable, so one bad element cannot end the sifting of its siblings.
template <typename R> bool readsAs(const Json &value)
{
    if (!value.is_object())
        return false;
    try {
        fromJson<R>(value);
        return true;
    } catch (...) {
        return false;
    }
}

// A missing key and a value that is not an array both give an empty array, so callers can loop
// without checking.
Json listOrEmpty(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_array() ? *found : Json::array();
}

// The element with only its readable sub-projects, or none when the element itself does not read.
std::optional<Json> sanitizeProjectWithSubprojects(const Json &element)
{
    if (!element.is_object())
        return std::nullopt;
    Json copy = element;
    Json kept = Json::array();
    for (const Json &subproject : listOrEmpty(element, "subprojects")) {
        if (readsAs<Project>(subproject))
            kept.push_back(subproject);
    }
    copy["subprojects"] = std::move(kept);
    // Tested after the sifting, so a bad sub-project does not cost its parent. With sub-projects
    // A, 7 and B the project is kept with A and B; if its own fields do not read, it goes together
    // with them.
    if (!readsAs<ProjectWithSubprojects>(copy))
        return std::nullopt;
    return copy;
}

// The row without its projects: reading it tells whether the area itself is well formed.
Json noProjects(const Json &row)
{
    // Returned unchanged, so that the record reader is the one to judge a row that is not an
    // object.
    if (!row.is_object())
        return row;
    Json copy = row;
    copy.erase("projects");
    return copy;
}

QCoro::Task<> postReorder(std::shared_ptr<HttpClient> client, QStringList areaIds)
{
    Json object = Json::object();
    object["area_ids"] = idArray(areaIds);
    RequestOptions options;
    options.method = HttpMethod::post;
    options.path = kReorderPath;
    options.body = JsonBody{std::move(object)};
    co_await sendApiRequest(std::move(client), std::move(options));
}

QCoro::Task<Area> postArea(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                           CreateAreaRequest request, Area queuedRow)
{
    // The queued row travels in the request options, apart from the body: the service is sent
    // `request`, not this row. The options must be made first, as the lines below fill in the same
    // object.
    RequestOptions options = offlineQueueRequestOptions(false, toJson(queuedRow));
    options.method = HttpMethod::post;
    options.path = kAreasPath;
    options.body = JsonBody{toJson(request)};
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json answer = response.json();
    // A create that is not answered with a readable area throws here and leaves the cache
    // untouched.
    Area created = readCreatedArea(answer);
    if (cache)
        cache->putOne(kAreaKind, created.id, answer);
    co_return created;
}

// Sends no body; the answered area is cached like any other single area.
QCoro::Task<Area> postJournalArea(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache)
{
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = HttpMethod::post;
    options.path = kAreasPath + QStringLiteral("/journal");
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json answer = response.json();
    Area journal = decodeApiObject(
        answer, [](const Json &row) { return fromJson<Area>(row); }, QStringLiteral("AreaRepository.ensureJournalArea"));
    if (cache)
        cache->putOne(kAreaKind, journal.id, answer);
    co_return journal;
}

} // namespace

AreaWithProjects areaWithProjectsFromJsonLenient(const Json &row)
{
    // The record reader takes a list it cannot read whole (one element of the wrong kind) as its empty
    // default, which would hide every project or sub-project beside it; so the elements are always
    // sifted one by one. Rows that read strictly come out the same.
    fromJson<AreaWithProjects>(noProjects(row));
    Json copy = row;
    // With projects A, 5 and B the tree keeps A and B. An area that does not read even without its
    // projects has already thrown above, so leniency covers the nested lists alone.
    Json kept = Json::array();
    for (const Json &element : listOrEmpty(row, "projects")) {
        if (auto sanitized = sanitizeProjectWithSubprojects(element))
            kept.push_back(std::move(*sanitized));
    }
    // Set even when the row had no project list, or something else under that key; the area then
    // reads with no projects.
    copy["projects"] = std::move(kept);
    return fromJson<AreaWithProjects>(copy);
}

// The kinds are tried in order and the first row found decides: if it has no numeric version the
// answer is none, and later kinds are not asked. The arguments are taken by value because the
// coroutine still needs them after it has been suspended.
QCoro::Task<std::optional<qint64>> storedVersionOf(QPointer<EntityCache> cache, QString id, QStringList kinds)
{
    for (const QString &kind : kinds) {
        // Tested again on each round, since the cache can disappear while a read is waited for.
        if (!cache)
            co_return std::nullopt;
        const std::optional<Json> row = co_await cache->readOne(kind, id);
        if (!row)
            continue;
        const Json *version = row->is_object() ? findMember(*row, "version") : nullptr;
        co_return version && version->is_number() ? asInt(*version) : std::nullopt;
    }
    co_return std::nullopt;
}

AreaRepository::AreaRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache)
    : m_client(std::move(client)), m_cache(std::move(cache))
{
}

// Like the other methods of the repository, this passes on copies of its members, so a request
// under way does not depend on the repository staying alive.
QCoro::Task<std::vector<Json>> AreaRepository::fetchAreas() const
{
    return getAreas(m_client);
}

QCoro::Task<Area> AreaRepository::getArea(QString id) const
{
    return getOneArea(m_client, m_cache, std::move(id));
}

QCoro::Task<Area> AreaRepository::updateArea(QString id, UpdateAreaRequest request) const
{
    return putArea(m_client, m_cache, std::move(id), std::move(request));
}

QCoro::Task<> AreaRepository::deleteArea(QString id, std::optional<QString> moveProjectsTo) const
{
    return removeArea(m_client, m_cache, std::move(id), std::move(moveProjectsTo));
}

QCoro::Task<> AreaRepository::reorderAreas(QStringList areaIds) const
{
    return postReorder(m_client, std::move(areaIds));
}

QCoro::Task<Area> AreaRepository::createArea(CreateAreaRequest request, Area queuedRow) const
{
    return postArea(m_client, m_cache, std::move(request), std::move(queuedRow));
}

QCoro::Task<Area> AreaRepository::ensureJournalArea() const
{
    return postJournalArea(m_client, m_cache);
}

// Failures end in the log and do not reach the caller. The container object must still exist when
// the request is answered, because it is asked then whether it has been disposed.
QCoro::Task<> provisionJournalArea(ProviderContainer *container)
{
    try {
        const std::shared_ptr<AreaRepository> repository = container->read(areaRepositoryProvider);
        co_await repository->ensureJournalArea();
        // The tree is reloaded so that the journal area shows; a container disposed during the
        // wait must not be used for that.
        if (!container->isDisposed())
            reloadAreaTree(*container);
    } catch (...) {
        logLine(QStringLiteral("[DailyNoteEnabled] Journal provisioning failed: ") +
                exceptionMessage(std::current_exception()));
    }
}

const Provider<std::shared_ptr<AreaRepository>>
    areaRepositoryProvider(QStringLiteral("areaRepositoryProvider"), [](Ref &ref) {
        return std::make_shared<AreaRepository>(ref.watch(apiClientProvider),
                                                ref.watch(collectionReadContextProvider).cache);
    });

const CollectionDescriptorProvider<AreaWithProjects> areasWithProjectsCollection(
    QStringLiteral("areasWithProjectsCollection"),
    [](Ref &ref) {
        const CollectionEntry &entry = collectionEntry(QStringLiteral("area_with_projects"));
        // The lenient reader is given here so that one malformed project does not cost the whole
        // area its place in the tree.
        return describeCollection<AreaWithProjects>(entry, ref.watch(collectionReadContextProvider),
                                                    endpointFetch(ref.watch(apiClientProvider), entry),
                                                    areaWithProjectsFromJsonLenient);
    },
    KeepAlive::yes);

AreasWithProjectsNotifier::AreasWithProjectsNotifier()
    : CacheBackedNotifier<AreaWithProjects>({QStringLiteral("AreasWithProjectsNotifier"),
                                             areasWithProjectsCollection, std::chrono::seconds(300), false})
{
}

QCoro::Task<> AreasWithProjectsNotifier::refresh()
{
    const State &current = state();
    // Copied before the state is replaced below. Without a loaded value the list to fall back on
    // is empty.
    List previous = current.hasValue() ? current.value() : List{};
    // Keeps the previous value attached while loading, so the tree need not vanish during a
    // refresh.
    setState(State::loading().withPrevious(current));
    // The rest runs in a static coroutine that gets an alive token, because the notifier may be
    // gone before the fetch ends.
    return runRefresh(this, m_alive.token(), descriptor(), std::move(previous));
}

QCoro::Task<> AreasWithProjectsNotifier::runRefresh(AreasWithProjectsNotifier *self, AliveToken alive,
                                                    DescriptorRef descriptor, List previous)
{
    // The outcome if there is no descriptor to fetch with.
    State outcome = State::data(previous);
    // Must be taken before the first wait: edits made after this stamp are the ones the fetched
    // list may not know yet.
    const quint64 edits = self->localEditStamp();
    try {
        std::optional<List> fetched;
        if (descriptor)
            fetched = co_await descriptor->refresh();
        // `alive` is tested before `self` is touched, since the fetch may have outlasted the
        // notifier. The local edits since the stamp are then put on top of the fetched list, so an
        // area added meanwhile does not drop out.
        if (fetched && alive)
            outcome = State::data(self->withLocalEditsSince(std::move(*fetched), edits));
    } catch (...) {
        // A failed refresh becomes the error state of the tree; the exception does not reach
        // whoever awaits the refresh.
        outcome = State::fromError(std::current_exception());
    }
    // The order of the two tests matters: mounted() may be called only on a living notifier.
    if (alive && self->mounted())
        self->setState(std::move(outcome));
}

// The append, remove, replace and move methods end here, so that their edits are noted. A caller
// changing the list another way would leave runRefresh unaware of it.
void AreasWithProjectsNotifier::setAll(List areas)
{
    if (!mounted())
        return;
    const State &current = state();
    // Noted before setState, while the old list can still be read from the state.
    m_edits.note(current.hasValue() ? current.value() : List{}, areas);
    setState(State::data(std::move(areas)));
}

// Works before the tree has loaded too: the list then starts empty and holds just this area.
void AreasWithProjectsNotifier::appendArea(AreaWithProjects entry)
{
    const State &current = state();
    List areas = current.hasValue() ? current.value() : List{};
    areas.push_back(std::make_shared<const AreaWithProjects>(std::move(entry)));
    setAll(std::move(areas));
}

void AreasWithProjectsNotifier::removeArea(const QString &id, const std::optional<QString> &destinationId)
{
    const State &current = state();
    setAll(removeAreaFromTree(current.hasValue() ? current.value() : List{}, id, destinationId));
}

// Does nothing until the tree has a value. An unknown id leaves every entry as it was.
void AreasWithProjectsNotifier::replaceArea(AreaWithProjects entry)
{
    const State &current = state();
    if (!current.hasValue())
        return;
    List areas = current.value();
    for (auto &area : areas) {
        // The entry is copied and not moved out, because the loop goes on comparing ids with it.
        if (area->id == entry.id)
            area = std::make_shared<const AreaWithProjects>(entry);
    }
    setAll(std::move(areas));
}

namespace {

// A copy of `items` with the entry at `from` put at `to`; none when either index is out of range.
template <typename List> std::optional<List> withEntryMoved(List items, int from, int to)
{
    const auto size = static_cast<int>(items.size());
    if (from < 0 || to < 0 || from >= size || to >= size)
        return std::nullopt;
    auto moving = items[from];
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(moving));
    return items;
}

// The pointer belongs to the tree's entry and holds only as long as that entry does.
const AreaWithProjects *areaIn(const AreaWithProjectsList &tree, const QString &areaId)
{
    for (const auto &area : tree) {
        if (area && area->id == areaId)
            return area.get();
    }
    return nullptr;
}

} // namespace

void AreasWithProjectsNotifier::moveProject(const QString &areaId, int from, int to)
{
    editArea(areaId, [from, to](AreaWithProjects &area) {
        auto moved = withEntryMoved(area.projects, from, to);
        if (moved)
            area.projects = std::move(*moved);
        // False tells editArea to drop its copy, so indexes out of range leave the state
        // untouched.
        return moved.has_value();
    });
}

void AreasWithProjectsNotifier::moveSubproject(const QString &areaId, const QString &parentProjectId, int from,
                                               int to)
{
    editArea(areaId, [&parentProjectId, from, to](AreaWithProjects &area) {
        for (auto &node : area.projects) {
            if (!node || node->id != parentProjectId)
                continue;
            auto moved = withEntryMoved(node->subprojects, from, to);
            if (!moved)
                return false;
            // The node is const and may be shared with older lists, so the move is made on a copy
            // that takes its place.
            ProjectWithSubprojects parent = *node;
            parent.subprojects = std::move(*moved);
            node = std::make_shared<const ProjectWithSubprojects>(std::move(parent));
            return true;
        }
        return false;
    });
}

// Runs `edit` on a copy of the first area with this id. The copy is stored if `edit` answers true;
// otherwise no new state is set and no edit is noted.
void AreasWithProjectsNotifier::editArea(const QString &areaId, const std::function<bool(AreaWithProjects &)> &edit)
{
    if (!state().hasValue())
        return;
    List areas = state().value();
    for (auto &area : areas) {
        if (!area || area->id != areaId)
            continue;
        AreaWithProjects changed = *area;
        if (!edit(changed))
            return;
        area = std::make_shared<const AreaWithProjects>(std::move(changed));
        // Gives away the list the loop is running over, so the return must follow at once.
        setAll(std::move(areas));
        return;
    }
}

// Answers true once the project has been moved in the tree and its request started; the request's
// result is not waited for. With a parent id the slot counts among that parent's sub-projects,
// otherwise among the area's top-level projects.
bool dropProjectOnSlot(ProviderContainer &container, const QString &areaId,
                       const std::optional<QString> &parentProjectId, const QString &draggedId, int slot)
{
    auto &tree = container.notifier(areasWithProjectsNotifierProvider);
    if (!tree.state().hasValue())
        return false;
    const AreaWithProjects *area = areaIn(tree.state().value(), areaId);
    if (!area)
        return false;
    QStringList ids;
    if (parentProjectId) {
        const auto parent = std::ranges::find_if(
            area->projects, [&](const auto &node) { return node && node->id == *parentProjectId; });
        if (parent == area->projects.end())
            return false;
        // A null entry still adds an id, which keeps positions in `ids` equal to those in the list
        // the move is applied to.
        for (const auto &sub : (*parent)->subprojects)
            ids.append(sub ? sub->id : QString());
    } else {
        for (const auto &node : area->projects)
            ids.append(node ? node->id : QString());
    }
    // Turns the slot into a pair of indexes. None means there is nothing to move, and neither the
    // tree nor the service hears of the drop.
    const std::optional<ListMove> move = dropMoveFor(ids, draggedId, slot);
    if (!move)
        return false;
    if (parentProjectId)
        tree.moveSubproject(areaId, *parentProjectId, move->from, move->to);
    else
        tree.moveProject(areaId, move->from, move->to);
    // Worked out from the collected ids with the same move the tree was given, so the service gets
    // the order shown. `area` must not be used any more here, as the move has replaced the entry
    // it pointed to.
    const QStringList ordered = moveListItem(ids, *move);
    detach(container.notifier(projectMutationsProvider)
               .reorderProjects(ordered, parentProjectId ? std::nullopt : std::optional<QString>(areaId),
                                parentProjectId),
           QStringLiteral("Sidebar.reorderProjects"));
    return true;
}

const NotifierProvider<AreasWithProjectsNotifier>
    areasWithProjectsNotifierProvider(QStringLiteral("areasWithProjectsNotifierProvider"));

void reloadAreaTree(ProviderContainer &container)
{
    container.invalidate(areasWithProjectsProvider);
    // Asked first so that a reload does not create a tree notifier nobody uses yet.
    if (container.exists(areasWithProjectsNotifierProvider))
        detach(container.notifier(areasWithProjectsNotifierProvider).refresh(),
               QStringLiteral("AreaTree.reload"));
}

std::vector<Override> organisationOverrides()
{
    std::vector<Override> overrides;
    // Readers of areasWithProjectsProvider get the notifier's state this way, local edits
    // included.
    overrides.push_back(areasWithProjectsProvider.overrideWith(
        [](Ref &ref) { return ref.watch(areasWithProjectsNotifierProvider); }));
    // Local changes of the project list reach a live tree in the same event.
    overrides.push_back(projectListFollowerProvider.overrideWith([](Ref &ref) -> ProjectListFollower {
        ProviderContainer *container = &ref.container();
        return [container](const DecodedList<Project> &previous, const DecodedList<Project> &next) {
            // The tree is followed only once it is in use and loaded. Before that there is nothing
            // to correct, and asking for the notifier would create it.
            if (!container->exists(areasWithProjectsNotifierProvider))
                return;
            auto &tree = container->notifier(areasWithProjectsNotifierProvider);
            if (!tree.state().hasValue())
                return;
            const ProjectListDelta delta = projectListDelta(previous, next);
            // `next` goes in whole beside the delta, because a project new to the tree finds its
            // sub-projects there even if they did not change themselves.
            tree.replaceList(reconcileAreaTree(tree.state().value(), next, delta.changed, delta.removedIds));
        };
    }));
    for (auto &override : sectionOverrides())
        overrides.push_back(std::move(override));
    return overrides;
}

} // namespace quellory
