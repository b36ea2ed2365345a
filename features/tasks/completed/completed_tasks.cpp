/*
 * Loads completed tasks page by page and keeps several lists of them in step. The paged base holds
 * the loaded tasks, the total and a generation number; a reset raises the generation, so an answer
 * requested earlier is dropped instead of mixing into the new list. The main list loads when it is
 * built and passes local edits on to its mirrors: the history of the chosen day and the registered
 * scoped lists. Scoped lists start empty and must unregister before they are destroyed, because
 * the main list keeps plain pointers to them.
 */
#include "features/tasks/public/completed_tasks.h"

namespace quellory {

bool operator==(const CompletedScope &a, const CompletedScope &b)
{
    return a.kind == b.kind && a.projectId == b.projectId;
}

bool operator<(const CompletedScope &a, const CompletedScope &b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind;
    return a.projectId < b.projectId;
}

std::size_t hashValue(const CompletedScope &scope)
{
    return qHash(scope.projectId, std::size_t(scope.kind));
}

QString providerArgText(const CompletedScope &scope)
{
    switch (scope.kind) {
    case CompletedScope::Kind::inbox:
        return QStringLiteral("inbox");
    case CompletedScope::Kind::project:
        return QStringLiteral("project:") + scope.projectId;
    case CompletedScope::Kind::none:
        break;
    }
    return QStringLiteral("all");
}

} // namespace quellory

#include "core/store/collections/collection_descriptor.h"
#include "core/items/lists/task_days.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <algorithm>

namespace quellory {

namespace {

constexpr int kMaxPagesPerLoad = 20;
constexpr auto kLoadMoreFailed = "[CompletedTasks] Load more failed: ";
constexpr auto kSilentRefreshFailed = "[CompletedTasks] Silent refresh failed: ";
constexpr auto kLoadMoreToast = "Could not load older tasks.";


QCoro::Task<> nothing()
{
    co_return;
}

} // namespace

// While more pages exist, the oldest loaded day may be incomplete, so its tasks are held back
// until a page reaches an older day. With tasks of 5, 4 and 4 May loaded, only the one of 5 May is
// visible; if all loaded tasks share one day, the result is empty.
CompletedList visibleCompletedPart(const CompletedList &list, bool hasMore)
{
    if (!hasMore)
        return list;
    std::optional<QDate> oldest;
    for (const auto &task : list) {
        if (const auto day = taskCompletionDay(*task); day && (!oldest || *day < *oldest))
            oldest = day;
    }
    if (!oldest)
        return list;
    CompletedList visible;
    for (const auto &task : list) {
        // A task without a completion day differs from the oldest day and therefore stays visible.
        if (taskCompletionDay(*task) != oldest)
            visible.push_back(task);
    }
    return visible;
}

// Newest first. A task without a completion time counts as 1970; equal times compare as
// equivalent, so a stable sort keeps their order.
bool completedOrder(const Task &a, const Task &b)
{
    static const DateTime epoch = DateTime::local(1970);
    const auto &left = a.completedAt ? *a.completedAt : epoch;
    const auto &right = b.completedAt ? *b.completedAt : epoch;
    return left.microsecondsSinceEpoch() > right.microsecondsSinceEpoch();
}

// ---- PagedCompletedList ----

struct PagedCompletedList::FirstLoad {
    // True while startFirstLoad is still running; a load that ends in that span leaves its state
    // here instead of calling setState during the build.
    bool building = true;
    std::optional<CompletedState> state;
};

void PagedCompletedList::reset()
{
    // Page loads compare this number after their await and throw StalePageLoad when it has
    // changed. A stale load leaves m_loading alone, so the flag is cleared here.
    ++m_generation;
    m_list.clear();
    m_total = 0;
    m_hasMore = true;
    m_loading = false;
}

// With a predicate the whole loaded list is searched, held-back day included; without one only the
// tasks passed by visibleCompletedPart count.
std::set<QString> PagedCompletedList::visibleIds(const CompletedTaskFilter &predicate) const
{
    std::set<QString> ids;
    if (predicate) {
        for (const auto &task : m_list) {
            if (predicate(*task))
                ids.insert(task->id);
        }
        return ids;
    }
    for (const auto &task : visibleCompletedPart(m_list, m_hasMore))
        ids.insert(task->id);
    return ids;
}

// Requests pages until one adds a visible id, the last page has come, or the page limit is
// reached. Offset 0 replaces the list, other offsets extend it. When the list is gone or was reset
// during an await it throws StalePageLoad, which callers treat as neither result nor failure.
QCoro::Task<CompletedList> PagedCompletedList::fetchPages(PagedCompletedList *self, AliveToken alive,
                                                          int offset, CompletedTaskFilter predicate)
{
    std::set<QString> before;
    if (offset != 0)
        before = self->visibleIds(predicate);
    const int generation = self->m_generation;
    for (int page = 0; page < kMaxPagesPerLoad; ++page) {
        if (!alive || !self->mounted())
            throw StalePageLoad();
        auto repository = self->ref().read(taskRepositoryProvider);
        CompletedTasksPage answer = co_await self->fetchPage(repository, offset);
        // The token comes first: once it has expired, self must not be dereferenced, and the short
        // circuit prevents that.
        if (!alive || !self->mounted() || self->m_generation != generation)
            throw StalePageLoad();
        self->pageArrived();
        self->m_total = answer.total;
        self->m_hasMore = answer.hasMore;
        // Cleared only after the answer has arrived, so a failed first request leaves the previous
        // tasks in place.
        if (offset == 0)
            self->m_list.clear();
        for (auto &task : answer.tasks)
            self->m_list.push_back(std::make_shared<const Task>(std::move(task)));
        offset = int(self->m_list.size());
        if (!self->m_hasMore)
            break;
        // If the held-back day is 3 May and the new page has only tasks of 3 May, nothing has
        // become visible and another page is fetched; a page that reaches 2 May releases 3 May and
        // ends the loop.
        const auto now = self->visibleIds(predicate);
        const bool somethingNew =
            std::ranges::any_of(now, [&](const QString &id) { return !before.contains(id); });
        if (somethingNew)
            break;
    }
    CompletedList result = self->m_list;
    co_return result;
}

// If the load completes before detach returns, its state becomes the result of the build;
// otherwise the build answers loading and settleFirstLoad sets the state later.
CompletedState PagedCompletedList::startFirstLoad()
{
    reset();
    auto outcome = std::make_shared<FirstLoad>();
    detach(settleFirstLoad(this, m_alive.token(), m_generation, outcome),
           QString::fromLatin1("CompletedTasks"));
    outcome->building = false;
    if (outcome->state)
        return *outcome->state;
    return CompletedState::loading();
}

QCoro::Task<> PagedCompletedList::settleFirstLoad(PagedCompletedList *self, AliveToken alive, int generation,
                                                  std::shared_ptr<FirstLoad> outcome)
{
    std::optional<CompletedState> state;
    try {
        auto list = co_await fetchPages(self, alive, 0, {});
        state = CompletedState::data(std::move(list));
    } catch (const StalePageLoad &) {
    } catch (...) {
        state = CompletedState::fromError(std::current_exception());
    }
    if (!state || !alive || self->m_generation != generation)
        co_return;
    if (outcome->building)
        outcome->state = std::move(state);
    else if (self->mounted())
        self->setState(std::move(*state));
}

void PagedCompletedList::publish(CompletedList list)
{
    if (mounted())
        setState(CompletedState::data(std::move(list)));
}

// Does nothing when the last page is loaded or another loadMore is running. The flag is set before
// the coroutine starts, so two calls in a row cause one load.
QCoro::Task<> PagedCompletedList::loadMore(CompletedTaskFilter predicate)
{
    if (!mounted() || !m_hasMore || m_loading)
        return nothing();
    m_loading = true;
    return runLoadMore(this, m_alive.token(), std::move(predicate));
}

QCoro::Task<> PagedCompletedList::runLoadMore(PagedCompletedList *self, AliveToken alive,
                                              CompletedTaskFilter predicate)
{
    const int generation = self->m_generation;
    std::optional<CompletedList> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await fetchPages(self, alive, int(self->m_list.size()), predicate);
    } catch (const StalePageLoad &) {
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QString::fromLatin1(kLoadMoreFailed) + failureText(failure));
    if (!alive)
        co_return;
    // After a reset the flag belongs to the newer generation; clearing it here could let a second
    // load start beside a running one.
    if (self->m_generation == generation)
        self->m_loading = false;
    if (loaded)
        self->publish(std::move(*loaded));
    if (failure && self->mounted()) {
        // The toast can outlive the list, so the retry keeps the token and does nothing once it
        // has expired.
        ToastCallback retry = [self, alive, predicate] {
            if (alive)
                detach(self->loadMore(predicate), QString::fromLatin1("CompletedTasks"));
        };
        showErrorToast(self->ref().notifier(toastControllerProvider), QString::fromLatin1(kLoadMoreToast),
                       std::move(retry), std::chrono::seconds(4));
    }
}

QCoro::Task<bool> PagedCompletedList::silentRefresh()
{
    return runSilentRefresh(this, m_alive.token());
}

// Reloads from the first page without a loading or error state: on failure the old state stays and
// the answer is false. A stale load answers true. After success the list holds just the freshly
// fetched pages; deeper ones come back through loadMore.
QCoro::Task<bool> PagedCompletedList::runSilentRefresh(PagedCompletedList *self, AliveToken alive)
{
    std::optional<CompletedList> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await fetchPages(self, alive, 0, {});
    } catch (const StalePageLoad &) {
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logLine(QString::fromLatin1(kSilentRefreshFailed) + failureText(failure));
        co_return false;
    }
    if (loaded && alive)
        self->publish(std::move(*loaded));
    co_return true;
}

// Replaces a known task where it stands, without sorting again. A new one raises the total and
// goes before the first entry that is not newer: 09:00 lands between 10:00 and 08:00. Without a
// completion time it goes to the front.
void PagedCompletedList::upsert(const Task &task)
{
    auto value = std::make_shared<const Task>(task);
    auto same = std::ranges::find_if(m_list, [&](const auto &t) { return t->id == task.id; });
    if (same != m_list.end()) {
        *same = std::move(value);
    } else {
        ++m_total;
        auto at = m_list.begin();
        if (task.completedAt) {
            at = std::ranges::find_if(m_list, [&](const auto &t) {
                return !t->completedAt ||
                       t->completedAt->microsecondsSinceEpoch() <= task.completedAt->microsecondsSinceEpoch();
            });
        }
        // At the end the task is older than everything loaded. While more pages remain it is only
        // counted, because its place lies among tasks not loaded yet; an empty list takes it
        // anyway.
        if (at != m_list.end())
            m_list.insert(at, std::move(value));
        else if (m_list.empty() || !m_hasMore)
            m_list.push_back(std::move(value));
    }
    publish(m_list);
}

void PagedCompletedList::removeById(const QString &id)
{
    std::erase_if(m_list, [&](const auto &t) { return t->id == id; });
    // The total also covers tasks on pages not loaded, so it drops even when no entry matched, but
    // not below 0.
    m_total = std::max<qint64>(0, m_total - 1);
    publish(m_list);
}

void PagedCompletedList::replace(const Task &task)
{
    auto same = std::ranges::find_if(m_list, [&](const auto &t) { return t->id == task.id; });
    if (same != m_list.end())
        *same = std::make_shared<const Task>(task);
    publish(m_list);
}

std::optional<Task> PagedCompletedList::findInList(const QString &id) const
{
    auto same = std::ranges::find_if(m_list, [&](const auto &t) { return t->id == id; });
    if (same == m_list.end())
        return std::nullopt;
    return **same;
}

// ---- CompletedTasks ----

CompletedState CompletedTasks::build(Ref &)
{
    return startFirstLoad();
}

QCoro::Task<CompletedTasksPage> CompletedTasks::fetchPage(std::shared_ptr<TaskRepository> repository,
                                                          int offset)
{
    return repository->getCompletedTasks(std::nullopt, offset, CompletedScope::all());
}

// Collects the lists that must follow the main one. The exists checks limit this to a history
// already in the container. The pointers are gathered anew for each operation because both sources
// change over time.
std::vector<PagedCompletedList *> CompletedTasks::mirrors() const
{
    std::vector<PagedCompletedList *> lists;
    auto &container = ref().container();
    if (container.exists(completedAnchorProvider)) {
        const auto anchor = container.read(completedAnchorProvider);
        if (anchor && container.exists(completedHistoryProvider(*anchor)))
            lists.push_back(&container.notifier(completedHistoryProvider(*anchor)));
    }
    lists.insert(lists.end(), m_scoped.begin(), m_scoped.end());
    return lists;
}

std::optional<Task> CompletedTasks::findById(const QString &id) const
{
    if (auto own = findInList(id))
        return own;
    for (auto *mirror : mirrors()) {
        if (auto found = mirror->findInList(id))
            return found;
    }
    return std::nullopt;
}

void CompletedTasks::upsert(const Task &task)
{
    PagedCompletedList::upsert(task);
    for (auto *mirror : mirrors())
        mirror->upsert(task);
}

void CompletedTasks::removeById(const QString &id)
{
    PagedCompletedList::removeById(id);
    for (auto *mirror : mirrors())
        mirror->removeById(id);
}

void CompletedTasks::replace(const Task &task)
{
    PagedCompletedList::replace(task);
    for (auto *mirror : mirrors())
        mirror->replace(task);
}

QCoro::Task<bool> CompletedTasks::refreshAll()
{
    std::vector<QCoro::Task<bool>> refreshes;
    refreshes.push_back(silentRefresh());
    for (auto *mirror : mirrors())
        refreshes.push_back(mirror->silentRefresh());
    return awaitFirstFlag(std::move(refreshes));
}

// Waits for all refreshes but answers with the first flag, which refreshAll makes that of the main
// list: true, false gives true. The vector must not be empty.
QCoro::Task<bool> CompletedTasks::awaitFirstFlag(std::vector<QCoro::Task<bool>> refreshes)
{
    std::vector<bool> flags;
    for (auto &refresh : refreshes)
        flags.push_back(co_await refresh);
    const bool first = flags.front();
    co_return first;
}

void CompletedTasks::registerScoped(ScopedCompleted *list)
{
    // A double entry would pass one edit to the list twice, and removeById would then lower its
    // total by 2.
    if (std::ranges::find(m_scoped, list) == m_scoped.end())
        m_scoped.push_back(list);
}

void CompletedTasks::unregisterScoped(ScopedCompleted *list)
{
    std::erase(m_scoped, list);
}

// ---- CompletedHistory ----

CompletedState CompletedHistory::build(Ref &)
{
    return startFirstLoad();
}

QCoro::Task<CompletedTasksPage> CompletedHistory::fetchPage(std::shared_ptr<TaskRepository> repository,
                                                            int offset)
{
    return repository->getCompletedTasks(m_anchor, offset, CompletedScope::all());
}

// ---- ScopedCompleted ----

ScopedCompleted::~ScopedCompleted()
{
    // Disposal has already set the pointer to null; the token guards against a main list destroyed
    // first.
    if (m_registeredWith && m_registrationAlive)
        m_registeredWith->unregisterScoped(this);
}

CompletedState ScopedCompleted::build(Ref &ref)
{
    reset();
    m_loadedOnce = false;
    auto &collection = ref.notifier(completedTasksProvider);
    collection.registerScoped(this);
    m_registeredWith = &collection;
    m_registrationAlive = collection.registrationToken();
    auto &paged = ref.notifier(pagedCompletedScopesProvider);
    ref.read(pagedCompletedScopesProvider);
    Scheduler &scheduler = ref.scheduler();
    ref.onDispose([this, &paged, pagedAlive = paged.aliveToken(), &scheduler] {
        if (m_registeredWith && m_registrationAlive)
            m_registeredWith->unregisterScoped(this);
        m_registeredWith = nullptr;
        reset();
        m_loadedOnce = false;
        // Runs later, when this object may be gone or built again. Hence the copied scope, and
        // m_loadedOnce is read only behind the token check.
        scheduler.microtask([this, selfAlive = lifetimeToken(), &paged, pagedAlive, scope = m_scope] {
            // A list rebuilt meanwhile that has loaded again keeps its scope among the paged ones.
            if (!pagedAlive || (selfAlive && m_loadedOnce))
                return;
            paged.remove(scope);
        });
    });
    // Empty data rather than loading, as nothing is being fetched until loadMore is called.
    return CompletedState::data({});
}

QCoro::Task<CompletedTasksPage> ScopedCompleted::fetchPage(std::shared_ptr<TaskRepository> repository,
                                                           int offset)
{
    return repository->getCompletedTasks(std::nullopt, offset, m_scope);
}

// Loads until a page brings a task the main list does not hold. If that list holds a and b, a page
// of a and b leads to another request, and a page with c ends the load.
QCoro::Task<> ScopedCompleted::loadMore()
{
    if (!mounted())
        return nothing();
    auto &container = ref().container();
    container.notifier(pagedCompletedScopesProvider).add(m_scope);
    auto held = std::make_shared<std::set<QString>>();
    const auto collection = container.read(completedTasksProvider);
    if (const auto *list = collection.valueOrNull()) {
        for (const auto &task : *list)
            held->insert(task->id);
    }
    return PagedCompletedList::loadMore([held](const Task &task) { return !held->contains(task.id); });
}

QCoro::Task<bool> ScopedCompleted::silentRefresh()
{
    // Without loaded pages there is nothing to bring up to date, so this counts as a success
    // without a request.
    if (!m_loadedOnce)
        return answerTrue();
    return PagedCompletedList::silentRefresh();
}

QCoro::Task<bool> ScopedCompleted::answerTrue()
{
    co_return true;
}

// ---- CompletedAnchor, PagedCompletedScopes ----

void CompletedAnchor::setDay(const QDate &day)
{
    // The anchor is the last millisecond of the day rather than its start, so the whole day lies
    // before it.
    const QDateTime wallClock(day, QTime(23, 59, 59, 999));
    setState(DateTime::fromQDateTime(toUserTimeZone(wallClock, taskDayTimeZone())));
}

void PagedCompletedScopes::add(const CompletedScope &scope)
{
    if (state().contains(scope))
        return;
    auto scopes = state();
    scopes.insert(scope);
    setState(std::move(scopes));
}

void PagedCompletedScopes::remove(const CompletedScope &scope)
{
    if (!state().contains(scope))
        return;
    auto scopes = state();
    scopes.erase(scope);
    setState(std::move(scopes));
}

// ---- Providers ----

const NotifierProvider<CompletedTasks> completedTasksProvider(QStringLiteral("completedTasksProvider"),
                                                              KeepAlive::yes);
const NotifierProvider<CompletedAnchor> completedAnchorProvider(QStringLiteral("completedAnchorProvider"));
const NotifierProviderFamily<CompletedHistory, DateTime>
    completedHistoryProvider(QStringLiteral("completedHistoryProvider"), [](const DateTime &anchor) {
        return std::make_unique<CompletedHistory>(anchor);
    });
const NotifierProvider<PagedCompletedScopes>
    pagedCompletedScopesProvider(QStringLiteral("pagedCompletedScopesProvider"), KeepAlive::yes);
const NotifierProviderFamily<ScopedCompleted, CompletedScope>
    scopedCompletedProvider(QStringLiteral("scopedCompletedProvider"), [](const CompletedScope &scope) {
        return std::make_unique<ScopedCompleted>(scope);
    });

// One refresher covers the main list and its mirrors, while the probes look at the main list and
// the shown history separately.
void registerCompletedLists(RefreshRegistry &registry)
{
    registry.addGroupRefresher(InvalidationGroup::completedTasks, [](ProviderContainer &container, RequestContext) {
        return container.notifier(completedTasksProvider).refreshAll();
    });
    registry.addFailureProbe(InvalidationGroup::completedTasks, retryableFailureOf(completedTasksProvider));
    // The history of the day the completed page shows, once it shows one.
    registry.addFailureProbe(InvalidationGroup::completedTasks, [](ProviderContainer &container) {
        if (!container.exists(completedAnchorProvider))
            return false;
        const std::optional<DateTime> anchor = container.read(completedAnchorProvider);
        return anchor && retryableFailureOf(completedHistoryProvider(*anchor))(container);
    });
}

} // namespace quellory
