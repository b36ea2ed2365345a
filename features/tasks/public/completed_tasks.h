#pragma once

// Completed tasks are paged by the service, newest first. Three kinds of paged lists load as many pages
// as the screens need: the whole collection, the history before a chosen day, and one list per inbox or
// project scope (created only when a view asks for older tasks of that scope). The optimistic
// mutations edit the collection and its mirrors in place.

#include "core/model/tasks_notes.h"
#include "core/store/collections/cache_first.h"
#include "core/store/collections/refresh_groups.h"
#include "features/tasks/public/task_repository.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quellory {

// Scopes are family keys: compared by kind and project id.
bool operator==(const CompletedScope &a, const CompletedScope &b);
bool operator<(const CompletedScope &a, const CompletedScope &b);
std::size_t hashValue(const CompletedScope &scope);
QString providerArgText(const CompletedScope &scope);

using CompletedTaskFilter = std::function<bool(const Task &)>;
using CompletedList = DecodedList<Task>;
using CompletedState = AsyncValue<CompletedList>;

// Raised when a page arrives for a list that was reset meanwhile; always swallowed.
class StalePageLoad : public std::exception {
public:
    const char *what() const noexcept override { return "StalePageLoad"; }
};

class ScopedCompleted;

// What the three paged lists share: the list, paging state, the page loop and load-more.
class PagedCompletedList : public Notifier<CompletedState> {
public:
    bool hasMore() const { return m_hasMore; }
    bool loading() const { return m_loading; }
    qint64 total() const { return m_total; }
    int generation() const { return m_generation; }
    const CompletedList &list() const { return m_list; }

    // Loads older pages until something new shows (single-flight); failures log and show a toast.
    QCoro::Task<> loadMore(CompletedTaskFilter predicate = {});
    // Reloads from the first page; false when it failed (logged, state kept).
    virtual QCoro::Task<bool> silentRefresh();

    // In-place edits of the optimistic mutations.
    void upsert(const Task &task);
    void removeById(const QString &id);
    void replace(const Task &task);
    std::optional<Task> findInList(const QString &id) const;

protected:
    // The request this list makes for one page.
    virtual QCoro::Task<CompletedTasksPage> fetchPage(std::shared_ptr<TaskRepository> repository,
                                                      int offset) = 0;
    virtual void pageArrived() {}

    void reset();
    AliveToken lifetimeToken() const { return m_alive.token(); }
    // The first pages, as a build's state: loading until they arrive (or at once when they are ready).
    CompletedState startFirstLoad();

private:
    struct FirstLoad;
    static QCoro::Task<CompletedList> fetchPages(PagedCompletedList *self, AliveToken alive, int offset,
                                                 CompletedTaskFilter predicate);
    static QCoro::Task<> settleFirstLoad(PagedCompletedList *self, AliveToken alive, int generation,
                                         std::shared_ptr<FirstLoad> outcome);
    static QCoro::Task<> runLoadMore(PagedCompletedList *self, AliveToken alive,
                                     CompletedTaskFilter predicate);
    static QCoro::Task<bool> runSilentRefresh(PagedCompletedList *self, AliveToken alive);
    std::set<QString> visibleIds(const CompletedTaskFilter &predicate) const;
    void publish(CompletedList list);

    CompletedList m_list;
    qint64 m_total = 0;
    bool m_hasMore = true;
    bool m_loading = false;
    int m_generation = 0;
    AliveFlag m_alive;
};

// The completed collection: every completed task, newest first.
class CompletedTasks final : public PagedCompletedList {
public:
    CompletedState build(Ref &ref) override;

    // Own list, then the mirrors in order.
    std::optional<Task> findById(const QString &id) const;
    // The history of the current anchor (when alive), then the registered scoped lists.
    std::vector<PagedCompletedList *> mirrors() const;

    // Every edit reaches the mirrors too.
    void upsert(const Task &task);
    void removeById(const QString &id);
    void replace(const Task &task);

    // Refreshes the collection and every mirror at once; answers the collection's own flag.
    QCoro::Task<bool> refreshAll();

    void registerScoped(ScopedCompleted *list);
    void unregisterScoped(ScopedCompleted *list);
    AliveToken registrationToken() const { return m_registrations.token(); }

protected:
    QCoro::Task<CompletedTasksPage> fetchPage(std::shared_ptr<TaskRepository> repository,
                                              int offset) override;

private:
    static QCoro::Task<bool> awaitFirstFlag(std::vector<QCoro::Task<bool>> refreshes);

    std::vector<ScopedCompleted *> m_scoped;
    AliveFlag m_registrations;
};

// The history of tasks completed before an anchor.
class CompletedHistory final : public PagedCompletedList {
public:
    explicit CompletedHistory(DateTime anchor) : m_anchor(std::move(anchor)) {}
    CompletedState build(Ref &ref) override;
    const DateTime &anchor() const { return m_anchor; }

protected:
    QCoro::Task<CompletedTasksPage> fetchPage(std::shared_ptr<TaskRepository> repository,
                                              int offset) override;

private:
    DateTime m_anchor;
};

// One scope's older completed tasks; fetches nothing until asked.
class ScopedCompleted final : public PagedCompletedList {
public:
    explicit ScopedCompleted(CompletedScope scope) : m_scope(std::move(scope)) {}
    ~ScopedCompleted() override;
    CompletedState build(Ref &ref) override;
    const CompletedScope &scope() const { return m_scope; }
    bool loadedOnce() const { return m_loadedOnce; }

    // Marks the scope as paged, then loads until a task the collection does not hold shows.
    QCoro::Task<> loadMore();
    QCoro::Task<bool> silentRefresh() override;

protected:
    QCoro::Task<CompletedTasksPage> fetchPage(std::shared_ptr<TaskRepository> repository,
                                              int offset) override;
    void pageArrived() override { m_loadedOnce = true; }

private:
    static QCoro::Task<bool> answerTrue();

    CompletedScope m_scope;
    bool m_loadedOnce = false;
    CompletedTasks *m_registeredWith = nullptr;
    AliveToken m_registrationAlive;
};

// The Completed screen's chosen day; empty shows the collection.
class CompletedAnchor final : public Notifier<std::optional<DateTime>> {
public:
    std::optional<DateTime> build(Ref &) override { return std::nullopt; }
    // 23:59:59.999 of `day` in the user's zone, so the history holds tasks completed on or before it.
    void setDay(const QDate &day);
    void clear() { setState(std::nullopt); }
};

// The scopes whose scoped lists were asked for older pages.
class PagedCompletedScopes final : public Notifier<std::set<CompletedScope>> {
public:
    std::set<CompletedScope> build(Ref &) override { return {}; }
    void add(const CompletedScope &scope);
    void remove(const CompletedScope &scope);
};

extern const NotifierProvider<CompletedTasks> completedTasksProvider;
extern const NotifierProvider<CompletedAnchor> completedAnchorProvider;
extern const NotifierProviderFamily<CompletedHistory, DateTime> completedHistoryProvider;
extern const NotifierProvider<PagedCompletedScopes> pagedCompletedScopesProvider;
extern const NotifierProviderFamily<ScopedCompleted, CompletedScope> scopedCompletedProvider;

// The visible part of a paged list: while more pages exist, the oldest completion day present (in the
// user's zone) is held back, since it may continue on the next page. Tasks without completedAt show.
CompletedList visibleCompletedPart(const CompletedList &list, bool hasMore);
// completedAt descending; a task without it counts as 1970-01-01 local.
bool completedOrder(const Task &a, const Task &b);

// Registers the collection's refresh for the completedTasks group.
void registerCompletedLists(RefreshRegistry &registry);

} // namespace quellory
