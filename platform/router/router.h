#pragma once

#include "platform/router/page.h"
#include "platform/router/route_location.h"
#include "platform/router/route_pattern.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// What a route's builder and every redirect see of one navigation.
struct RouterState {
    QString uri;             // the location as navigated to, path and query
    QString matchedLocation; // the path without query
    QString fullPath;        // the pattern of the matched route; empty when none matched
    QHash<QString, QString> pathParameters;
    QueryItems queryParameters;
    QString pageKey;
    QString error; // set for the error page only

    std::optional<QString> queryParameter(const QString &key) const;
};

using PageBuilder = std::function<Page(const RouterState &)>;
// Asked before the page it guards is left by go, push or pop: it calls `leave` once the page may
// go (at once, or after saving its edits), or never, to keep the user on the page.
using LeaveGuard = std::function<void(std::function<void()> leave)>;
// A location to go to instead, or none to stay.
using RedirectHook = std::function<std::optional<QString>(const RouterState &)>;

// Either `build` (a page) or `redirect` (no page of its own).
struct Route {
    QString pattern;
    PageBuilder build;
    RedirectHook redirect;
};

// A navigator of its own around its routes; `build` makes the shell's own page.
struct ShellRoute {
    QString navigatorKey;
    PageBuilder build;
    std::vector<Route> routes;
};

// Tried in order, shells first: the first route whose pattern matches the whole path wins.
struct RouteTable {
    std::vector<ShellRoute> shells;
    std::vector<Route> routes;
};

// One page of the history, with the shell it is shown in (none for top-level and error pages).
struct RouterEntry {
    RouterState state;
    Page page;
    std::optional<Page> shellPage;
    int shellIndex = -1;
};

class RouterObserver {
public:
    virtual ~RouterObserver() = default;
    virtual void didPush(const Page & /*page*/, const Page * /*previous*/) {}
    virtual void didPop(const Page & /*page*/, const Page * /*previous*/) {}
    virtual void didRemove(const Page & /*page*/, const Page * /*previous*/) {}
};

// A change counter that makes the router re-run its redirect for the current location.
class RefreshCounter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int value() const { return m_value; }
    void bump();

signals:
    void changed();

private:
    int m_value = 0;
};

// Turns locations into a history of pages. go replaces the history, push adds to it, pop removes
// the top page. The redirect hook runs for every navigation and on refresh, before a route's own
// redirect; a chain longer than the redirect limit, a redirect loop or a location without a route
// ends on the error page.
class Router : public QObject {
    Q_OBJECT
public:
    struct Options {
        RouteTable table;
        RedirectHook redirect;
        PageBuilder errorBuilder; // default: a standard page with the screen "NotFound"
        int redirectLimit = 5;
        QString initialLocation; // empty means "/"
    };

    explicit Router(Options options, QObject *parent = nullptr);
    ~Router() override;

    // go, push and pop first ask the current page's leave guard, when it has one; the move then
    // happens when the guard lets the page go and the page is still the current one.
    void go(const QString &location);
    void push(const QString &location);
    bool canPop() const { return m_stack.size() > 1; }
    // False when there is nothing to pop.
    bool pop();
    // Guards the page at `location` (its path; a query is ignored) for as long as `owner` lives.
    void guardLeaving(const QString &location, QObject *owner, LeaveGuard guard);
    // Re-runs the redirect for the current location; goes elsewhere when it says so.
    void refresh();

    const std::vector<RouterEntry> &stack() const { return m_stack; }
    const RouterEntry &current() const { return m_stack.back(); }
    QString location() const { return current().state.uri; }
    QString matchedLocation() const { return current().state.matchedLocation; }

    void addObserver(std::shared_ptr<RouterObserver> observer);
    // Refreshes on every change of `source`, for as long as both live.
    void setRefreshSource(RefreshCounter *source);
    // Drops the redirect hook and the observers (the owner is going away).
    void detach();

signals:
    void locationChanged();

private:
    struct Match;
    RouterEntry resolve(const QString &location);
    Match match(const RouteLocation &location) const;
    RouterEntry errorEntry(RouterState state, QString error);
    RouterEntry entryFor(const Match &match, RouterState state);
    QString nextPageKey();
    void replaceStack(RouterEntry entry);
    void goNow(const QString &location);
    void pushNow(const QString &location);
    void popNow();
    // True when the current page's guard was asked to carry out `move`.
    bool askedToLeave(std::function<void(Router &)> move);
    void notify(const std::function<void(RouterObserver &)> &call);

    Options m_options;
    std::vector<RouterEntry> m_stack;
    std::vector<std::shared_ptr<RouterObserver>> m_observers;
    QPointer<RefreshCounter> m_refreshSource;
    QMetaObject::Connection m_refreshConnection;
    quint64 m_nextKey = 1;
    struct Guard {
        QString path;
        QPointer<QObject> owner;
        LeaveGuard guard;
    };
    std::vector<Guard> m_leaveGuards;
};

} // namespace quellory
