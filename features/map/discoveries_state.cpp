/*
 * Reads the service's discoveries into one state value and keeps that value current while
 * connections are hidden, restored or paged in and unfiled items come and go. The provider's build
 * listens to the inbox lists, fetches, and parses the answer. Later edits are written as functions
 * from one state to the next and published through publishChange, apart from the network work.
 * Changes to the found list pass through withFoundPage, which keeps its groups in step. Work that
 * spans time, such as loading a page or undoing a removal, first checks that the build it began
 * with is still the current one.
 */
#include "features/map/discoveries_state.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/model/record.h"
#include "features/connections/public/link_providers.h"
#include "features/connections/public/link_records.h"
#include "features/connections/public/link_repository.h"
#include "features/tasks/public/detail_seams.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/http/http_error.h"

#include <algorithm>

namespace quellory {

namespace {

const QString kDiscoveriesRoute = QStringLiteral("/graph/discoveries");

// A missing key, a null and a value of another type all give the fallback; an empty text is kept
// as it is.
QString textOr(const Json &json, const char *key, const QString &fallback = {})
{
    const auto found = json.find(key);
    return found != json.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                     : fallback;
}

QString requiredText(const Json &json, const char *key, const char *record)
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string())
        throw RecordReadError(std::string(record) + ": \"" + key + "\" must be text");
    return QString::fromStdString(found->get<std::string>());
}

qint64 requiredNumber(const Json &json, const char *key, const char *record)
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number())
        throw RecordReadError(std::string(record) + ": \"" + key + "\" must be a number");
    return found->get<qint64>();
}

// A missing or empty text gives no date rather than an error, so a bad date does not cost the
// whole answer.
std::optional<DateTime> dateOf(const Json &json, const char *key)
{
    const QString text = textOr(json, key);
    return text.isEmpty() ? std::nullopt : DateTime::tryParse(QStringView(text));
}

std::optional<QString> optionalText(const Json &json, const char *key)
{
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// Returns a reference into the argument, which must outlive its use; the empty list is static so
// that the reference stays valid in the other case.
const Json &listOrEmpty(const Json &json, const char *key)
{
    static const Json empty = Json::array();
    const auto found = json.find(key);
    return found != json.end() && found->is_array() ? *found : empty;
}

// Tells two kinds of trouble apart: a missing required text throws and fails the whole read, while
// a well-formed item of a kind that cannot be linked gives nullopt, which callers skip.
std::optional<DiscoveryEndpoint> readEndpoint(const Json &json)
{
    if (!json.is_object())
        throw RecordReadError("discovery endpoint: expected an object");
    DiscoveryEndpoint end;
    end.entityType = requiredText(json, "entity_type", "discovery endpoint");
    end.entityId = requiredText(json, "entity_id", "discovery endpoint");
    end.title = requiredText(json, "title", "discovery endpoint");
    if (!isLinkableKind(end.entityType))
        return std::nullopt;
    // The canonical id feeds key(), so an item without one is grouped by its own id.
    end.canonicalId = textOr(json, "canonical_id", end.entityId);
    const auto stack = json.find("stack_count");
    end.stackCount = stack != json.end() && stack->is_number() ? stack->get<int>() : 1;
    const auto completed = json.find("is_completed");
    end.isCompleted = completed != json.end() && completed->is_boolean() && completed->get<bool>();
    end.completedAt = dateOf(json, "completed_at");
    return end;
}

std::optional<FoundConnection> readConnection(const Json &json)
{
    if (!json.is_object())
        throw RecordReadError("found connection: expected an object");
    FoundConnection connection;
    connection.id = requiredText(json, "id", "found connection");
    // The contains check is needed because the const operator[] must not be used with a missing
    // key. An absent end becomes a null value, which readEndpoint refuses by throwing, so the
    // connection is not quietly dropped.
    const auto source = readEndpoint(json.contains("source") ? json["source"] : Json());
    const auto target = readEndpoint(json.contains("target") ? json["target"] : Json());
    // Two ends with different entity ids but the same type and canonical id are one item here, and
    // a connection from an item to itself is left out.
    if (!source || !target || source->key() == target->key())
        return std::nullopt;
    connection.source = *source;
    connection.target = *target;
    const auto weight = json.find("weight");
    connection.weight = weight != json.end() && weight->is_number() ? weight->get<double>() : 0;
    connection.linkType = textOr(json, "link_type", QStringLiteral("related"));
    connection.relationType = optionalText(json, "relation_type");
    connection.explanation = optionalText(json, "explanation");
    return connection;
}

NeedsAHome readNeedsAHome(const Json &json)
{
    NeedsAHome home;
    // The service's own count, which may be larger than the list below; items skipped there do not
    // lower it.
    home.total = requiredNumber(json, "total", "needs a home");
    for (const Json &item : listOrEmpty(json, "items")) {
        if (auto end = readEndpoint(item))
            home.items.push_back(NeedsAHomeItem{std::move(*end), dateOf(item, "created_at")});
    }
    return home;
}

std::vector<PersonDiscovery> readPeople(const Json &json)
{
    // Called for its check: an answer without a numeric total is refused, and the number itself is
    // not kept.
    requiredNumber(json, "total", "people");
    std::vector<PersonDiscovery> people;
    for (const Json &item : listOrEmpty(json, "items")) {
        if (!item.is_object())
            throw RecordReadError("person discovery: expected an object");
        PersonDiscovery person{requiredText(item, "person_id", "person discovery"),
                               requiredText(item, "name", "person discovery"),
                               int(requiredNumber(item, "item_count", "person discovery")),
                               {}};
        for (const Json &recent : listOrEmpty(item, "recent_items")) {
            if (auto end = readEndpoint(recent))
                person.recentItems.push_back(std::move(*end));
        }
        people.push_back(std::move(person));
    }
    return people;
}

// This part is required, unlike the unfiled items and people, which readDiscoveriesOverview reads
// when they are there. The reference points into the answer, so the answer must stay alive while
// it is used.
const Json &foundRecentlyOf(const Json &answer)
{
    const auto found = answer.is_object() ? answer.find("found_recently") : answer.end();
    if (!answer.is_object() || found == answer.end() || !found->is_object())
        throw RecordReadError("discoveries: \"found_recently\" must be an object");
    return *found;
}

// Heavier first, then the smaller id: 0.9 comes before 0.5, and at equal weight "a" comes before
// "b". restoreFound relies on the loaded page being in this order.
bool sortsBefore(const FoundConnection &a, const FoundConnection &b)
{
    return a.weight != b.weight ? a.weight > b.weight : a.id < b.id;
}

// Keeps a remembered list at its bound by dropping the oldest.
template <class List> void keepRecent(List &list)
{
    // New entries are appended, so the oldest stand at the front; a list two over the bound loses
    // its first two. What is dropped here can no longer be brought back.
    if (list.size() > DiscoveriesState::kRemembered)
        list.erase(list.begin(), list.begin() + std::ptrdiff_t(list.size() - DiscoveriesState::kRemembered));
}

// Connections whose items are done or archived are found too: the screen shows them marked finished.
QueryParameters withFinished(QueryParameters query)
{
    query.add(QStringLiteral("include_finished"), QStringLiteral("true"));
    return query;
}

// Both reads from ref happen before the first co_await, and the request lambda holds its own
// copies of the client and query. An empty answer from the guard is passed on as it is, while an
// HTTP failure leaves as an ApiError.
QCoro::Task<std::optional<Json>> fetchDiscoveries(Ref &ref, QueryParameters query, CancelToken cancel)
{
    const std::shared_ptr<HttpClient> client = ref.read(apiClientProvider);
    const auto routes = ref.read(missingRoutesProvider);
    try {
        std::optional<Json> answer =
            co_await routes->guard(kDiscoveriesRoute, std::move(cancel), [client, query](CancelToken token) {
                return rawGet(client, kDiscoveriesRoute, query, std::move(token));
            });
        co_return answer;
    } catch (const HttpError &failure) {
        throw ApiError::fromHttpFailure(failure);
    }
}

void publishChange(ProviderContainer &providers,
                   const std::function<DiscoveriesState(DiscoveriesState)> &change)
{
    changeLoadedValue(providers, graphDiscoveriesProvider, change);
}

template <class List, class IdOf> QStringList idsOf(const List &list, IdOf idOf)
{
    QStringList ids;
    for (const auto &entry : list)
        ids << idOf(entry);
    return ids;
}

// Takes Ref by value, so the coroutine's frame keeps it across the wait. The listeners are set up
// before the request.
QCoro::Task<DiscoveriesState> buildDiscoveries(Ref ref)
{
    const CancelToken cancel = ref.cancelToken();
    ProviderContainer *providers = &ref.container();
    ref.listen(inboxTasksProvider,
               [providers](const std::optional<TaskListSelection> &previous, const TaskListSelection &next) {
                   const auto id = [](const TaskRef &task) { return task->id; };
                   // Without a previous selection the earlier list is empty, so no item counts as
                   // gone; the ids in the new one can still bring back stashed items.
                   const QStringList before = previous ? idsOf(previous->tasks, id) : QStringList();
                   const QStringList after = idsOf(next.tasks, id);
                   publishChange(*providers, [&](DiscoveriesState state) {
                       return followInbox(std::move(state), QStringLiteral("task"), before, after);
                   });
               });
    ref.listen(inboxNotesProvider,
               [providers](const std::optional<NoteListSelection> &previous, const NoteListSelection &next) {
                   const auto id = [](const std::shared_ptr<const Note> &note) { return note->id; };
                   const QStringList before = previous ? idsOf(previous->notes, id) : QStringList();
                   const QStringList after = idsOf(next.notes, id);
                   publishChange(*providers, [&](DiscoveriesState state) {
                       return followInbox(std::move(state), QStringLiteral("note"), before, after);
                   });
               });
    std::optional<Json> answer = co_await fetchDiscoveries(ref, withFinished({}), cancel);
    // No answer from the guard gives the default state rather than an error, without the loaded
    // mark that a parsed answer sets.
    if (!answer)
        co_return DiscoveriesState{};
    DiscoveriesState state = readDiscoveriesOverview(*answer);
    co_return state;
}

} // namespace

// Unusable connections are skipped but the cursor is kept, so a page may hold fewer entries than
// were sent, even none, and still have a next one.
CursorPage<FoundConnection> readFoundConnections(const Json &found)
{
    CursorPage<FoundConnection> page;
    for (const Json &item : listOrEmpty(found, "items")) {
        if (auto connection = readConnection(item))
            page.items.push_back(std::move(*connection));
    }
    page.nextCursor = optionalText(found, "next_cursor");
    return page;
}

DiscoveriesState readDiscoveriesOverview(const Json &answer)
{
    const Json &found = foundRecentlyOf(answer);
    DiscoveriesState state;
    state.loaded = true;
    // The text is kept exactly as sent, because loadMoreDiscoveries sends it back with the cursor;
    // the parsed date beside it may be empty.
    state.sinceText = requiredText(found, "since", "found recently");
    state.since = DateTime::tryParse(QStringView(state.sinceText));
    state.page = readFoundConnections(found);
    const auto total = found.find("total");
    // Without a total from the service, the count is that of the connections that could be read.
    state.total =
        total != found.end() && total->is_number() ? total->get<qint64>() : qint64(state.page.items.size());
    const auto truncated = found.find("truncated");
    state.truncated = truncated != found.end() && truncated->is_boolean() && truncated->get<bool>();
    state.groups = groupFoundConnections(state.page.items, {});
    if (const auto home = answer.find("needs_a_home"); home != answer.end() && home->is_object())
        state.needsAHome = readNeedsAHome(*home);
    if (const auto people = answer.find("people"); people != answer.end() && people->is_object())
        state.people = readPeople(*people);
    return state;
}

// Groups again from the state's own groups, so connections already placed stay under their end and
// those new to the page find one.
DiscoveriesState withFoundPage(DiscoveriesState state, CursorPage<FoundConnection> page)
{
    state.page = std::move(page);
    state.groups = groupFoundConnections(state.page.items, state.groups);
    state.loaded = true;
    return state;
}

// An id that is not loaded leaves the state as it was, total included, so hiding the same
// connection twice counts once.
DiscoveriesState hideFound(DiscoveriesState state, const QString &connectionId)
{
    auto &items = state.page.items;
    const auto found = std::ranges::find(items, connectionId, &FoundConnection::id);
    if (found == items.end())
        return state;
    state.hidden.push_back(*found);
    keepRecent(state.hidden);
    CursorPage<FoundConnection> page = state.page;
    // found points into the state's page, not into this copy, so it is turned into an offset
    // first.
    page.items.erase(page.items.begin() + (found - items.begin()));
    state.total -= 1;
    return withFoundPage(std::move(state), std::move(page));
}

DiscoveriesState restoreFound(DiscoveriesState state, const QString &connectionId)
{
    const auto remembered = std::ranges::find(state.hidden, connectionId, &FoundConnection::id);
    if (remembered == state.hidden.end())
        return state;
    // Copied before the erase, which invalidates remembered.
    const FoundConnection connection = *remembered;
    state.hidden.erase(remembered);
    // A later page can bring a hidden connection back by itself; then it is just forgotten here,
    // without a second entry or a change of the total.
    if (std::ranges::find(state.page.items, connectionId, &FoundConnection::id) != state.page.items.end())
        return state;
    CursorPage<FoundConnection> page = state.page;
    const auto after = std::ranges::find_if(
        page.items, [&](const FoundConnection &loaded) { return sortsBefore(connection, loaded); });
    // With weights 0.9 and 0.7 loaded, a restored 0.8 goes between them. A restored 0.5 goes last
    // when there is no further page; with a cursor its place lies beyond what is loaded, so it is
    // left for a later page, and the total still counts it.
    if (after != page.items.end() || !page.nextCursor)
        page.items.insert(after, connection);
    state.total += 1;
    return withFoundPage(std::move(state), std::move(page));
}

// Compares two inbox lists: an unfiled item whose id left the inbox moves to the stash, and one
// whose id appears again returns from it. An id that appears without a stashed item adds nothing,
// since the inbox lists give no entry to show.
DiscoveriesState followInbox(DiscoveriesState state, const QString &kind, const QStringList &previous,
                             const QStringList &next)
{
    if (!state.needsAHome)
        return state;
    std::vector<NeedsAHomeItem> &items = state.needsAHome->items;
    const std::size_t before = items.size();
    const QString prefix = kind + QLatin1Char(':');
    for (auto item = items.begin(); item != items.end();) {
        if (item->entity.entityType == kind && previous.contains(item->entity.entityId) &&
            !next.contains(item->entity.entityId)) {
            // Stashed under the entity id, not the canonical one that key() uses, because the
            // inbox lists carry entity ids. The kind in front keeps a task and a note with the
            // same id apart.
            state.stash.emplace_back(prefix + item->entity.entityId, *item);
            item = items.erase(item);
        } else {
            ++item;
        }
    }
    keepRecent(state.stash);
    for (const QString &id : next) {
        if (previous.contains(id))
            continue;
        const auto stashed =
            std::ranges::find(state.stash, prefix + id, &std::pair<QString, NeedsAHomeItem>::first);
        if (stashed == state.stash.end())
            continue;
        // Copied first, since the erase invalidates stashed.
        const NeedsAHomeItem item = stashed->second;
        state.stash.erase(stashed);
        auto place = items.end();
        if (item.createdAt) {
            // Goes before the first older item: between days 10 and 8, day 9 lands in the middle.
            // Undated listed items are passed over, and a returning item without a date goes last.
            place = std::ranges::find_if(items, [&](const NeedsAHomeItem &listed) {
                return listed.createdAt && listed.createdAt->isBefore(*item.createdAt);
            });
        }
        items.insert(place, item);
    }
    // Moves the total by the change in the list instead of setting it to the list's length, as the
    // list may be part of it: 5 items of 12 becoming 4 gives 11.
    state.needsAHome->total += qint64(items.size()) - qint64(before);
    return state;
}

// Changes the state in place and answers the index the item had, which putBackUnfiled needs to
// undo it. With nullopt the state is untouched.
std::optional<std::size_t> takeUnfiled(DiscoveriesState &state, const QString &kind, const QString &id)
{
    if (!state.needsAHome)
        return std::nullopt;
    std::vector<NeedsAHomeItem> &items = state.needsAHome->items;
    const auto found = std::ranges::find_if(items, [&](const NeedsAHomeItem &item) {
        return item.entity.entityType == kind && item.entity.entityId == id;
    });
    if (found == items.end())
        return std::nullopt;
    const auto index = std::size_t(found - items.begin());
    items.erase(found);
    state.needsAHome->total -= 1;
    return index;
}

void putBackUnfiled(DiscoveriesState &state, const NeedsAHomeItem &item, std::size_t index)
{
    if (!state.needsAHome)
        return;
    std::vector<NeedsAHomeItem> &items = state.needsAHome->items;
    // The item may be listed again already, for example through followInbox; a second entry would
    // also count it twice.
    if (std::ranges::find_if(items, [&](const NeedsAHomeItem &listed) {
            return listed.entity.key() == item.entity.key();
        }) != items.end())
        return;
    // The list may have shrunk since: index 4 in a list of 2 puts the item at the end.
    items.insert(items.begin() + std::ptrdiff_t(std::min(index, items.size())), item);
    state.needsAHome->total += 1;
}

const FutureProvider<DiscoveriesState> graphDiscoveriesProvider(QStringLiteral("graphDiscoveriesProvider"),
                                                                buildDiscoveries);

namespace {

// Whether the discoveries are still those of the build `build` had at `generation`.
bool isCurrentBuild(ProviderContainer &providers, const std::weak_ptr<const void> &build,
                    std::uint64_t generation)
{
    // Checked before obtain, so that asking does not reach for a provider that is not there.
    if (providers.isDisposed() || !providers.exists(graphDiscoveriesProvider))
        return false;
    const auto element = providers.obtain(graphDiscoveriesProvider);
    // Both parts must match: another element means the provider was made anew, another generation
    // that the same one was built again. An expired pointer locks to null and matches nothing.
    return build.lock() == element && element->generation() == generation;
}

} // namespace

// Changes the loaded state and sends no request from here; restoreDiscovery is its reverse while
// the connection is still remembered.
void hideDiscovery(ProviderContainer &providers, const QString &connectionId)
{
    publishChange(providers,
                  [&](DiscoveriesState state) { return hideFound(std::move(state), connectionId); });
}

void restoreDiscovery(ProviderContainer &providers, const QString &connectionId)
{
    publishChange(providers,
                  [&](DiscoveriesState state) { return restoreFound(std::move(state), connectionId); });
}

std::optional<TakenUnfiled> takeUnfiledItem(ProviderContainer &providers, const QString &kind,
                                            const QString &id)
{
    if (!providers.exists(graphDiscoveriesProvider))
        return std::nullopt;
    const AsyncValue<DiscoveriesState> current = providers.read(graphDiscoveriesProvider);
    // An old value shown during a reload is refused too, as the change would be lost once the new
    // answer replaces it.
    if (!current.hasValue() || current.isLoading())
        return std::nullopt;
    DiscoveriesState state = current.value();
    const std::optional<std::size_t> index = takeUnfiled(state, kind, id);
    if (!index)
        return std::nullopt;
    // Read from the untouched value, because the item is already gone from state; the index fits
    // the list as it was before.
    const NeedsAHomeItem taken = current.value().needsAHome->items[*index];
    const auto element = providers.obtain(graphDiscoveriesProvider);
    // The prepared state can replace the latest one whole because nothing is awaited since it was
    // read.
    publishChange(providers, [&](DiscoveriesState) { return state; });
    return TakenUnfiled{taken, *index, element, element->generation()};
}

// After a rebuild the service's new answer decides what is unfiled, so an old undo must not add to
// it.
void putBackUnfiledItem(ProviderContainer &providers, const TakenUnfiled &taken)
{
    if (!isCurrentBuild(providers, taken.build, taken.generation))
        return;
    publishChange(providers, [&](DiscoveriesState state) {
        putBackUnfiled(state, taken.item, taken.index);
        return state;
    });
}

// Does nothing without a loaded state or a next cursor. The container is used again after the
// wait, so it must outlive the request.
QCoro::Task<> loadMoreDiscoveries(ProviderContainer &providers)
{
    ProviderContainer *container = &providers;
    const AsyncValue<DiscoveriesState> current = container->read(graphDiscoveriesProvider);
    // Points into current, which has to stay in scope while state is used.
    const DiscoveriesState *state = current.valueOrNull();
    if (!state || !state->page.nextCursor)
        co_return;
    // The build the cursor belongs to: a page that comes back after a rebuild (Retry, a refresh)
    // continues a list that is gone.
    const auto element = container->obtain(graphDiscoveriesProvider);
    const std::weak_ptr<const void> build = element;
    const std::uint64_t generation = element->generation();
    QueryParameters query;
    query.add(QStringLiteral("cursor"), *state->page.nextCursor);
    // The cursor goes with the same start text and finished setting as the list it continues, so
    // that both pages answer the same question.
    query.add(QStringLiteral("since"), state->sinceText);
    query = withFinished(std::move(query));
    const std::shared_ptr<HttpClient> client = container->read(apiClientProvider);
    Json answer;
    try {
        answer = co_await rawGet(client, kDiscoveriesRoute, std::move(query), {});
    } catch (const HttpError &failure) {
        // The failure reaches the caller before anything is published: the loaded page and its
        // cursor stay, and the same page can be asked for again.
        throw ApiError::fromHttpFailure(failure);
    }
    const CursorPage<FoundConnection> more = readFoundConnections(foundRecentlyOf(answer));
    if (!isCurrentBuild(*container, build, generation))
        co_return;
    // Merges into the latest state, not the one read before the wait, so changes made meanwhile
    // are kept. Entries already listed are skipped: a, b followed by b, c gives a, b, c. The total
    // stays, as it covers the whole list and not the loaded part.
    publishChange(*container, [&](DiscoveriesState latest) {
        CursorPage<FoundConnection> page = latest.page;
        for (const FoundConnection &connection : more.items) {
            if (std::ranges::find(page.items, connection.id, &FoundConnection::id) == page.items.end())
                page.items.push_back(connection);
        }
        page.nextCursor = more.nextCursor;
        return withFoundPage(std::move(latest), std::move(page));
    });
}

} // namespace quellory
