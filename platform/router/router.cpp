/*
 * Keeps a stack of resolved pages and moves between them. go, push and pop first offer the move to
 * a leave guard on the current path; the move itself then resolves the location through redirects
 * and the route table, changes the stack, tells the observers and emits locationChanged. A
 * location that cannot be resolved becomes an error page, so resolving yields an entry either way.
 * A refresh source makes the router resolve the shown location again.
 */
#include "platform/router/router.h"

#include <algorithm>

#include <QRegularExpression>
#include <QSet>

namespace quellory {

std::optional<QString> RouterState::queryParameter(const QString &key) const
{
    for (const auto &[name, value] : queryParameters) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}

// The signal makes a router attached through setRefreshSource run refresh().
void RefreshCounter::bump()
{
    ++m_value;
    emit changed();
}

// The outcome of a table lookup. The route points into m_options.table and is null when nothing
// matched; shellIndex is -1 for a route outside the shells.
struct Router::Match {
    const Route *route = nullptr;
    int shellIndex = -1;
    QHash<QString, QString> parameters;
};

namespace {

Page defaultErrorPage(const RouterState &state)
{
    return Page{
        PageKind::standard, state.pageKey, std::nullopt, ScreenSpec{QStringLiteral("NotFound"), {}}, {}};
}

// Gives a path for locations that RouteLocation::parse refuses, so redirects and the error page
// still have one.
QString pathOf(const QString &location)
{
    const qsizetype end = location.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    return end < 0 ? location : location.left(end);
}

} // namespace

Router::Router(Options options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    // Set before the first resolve, which may already end in an error page.
    if (!m_options.errorBuilder)
        m_options.errorBuilder = defaultErrorPage;
    const QString initial =
        m_options.initialLocation.isEmpty() ? QStringLiteral("/") : m_options.initialLocation;
    m_stack.push_back(resolve(initial));
}

Router::~Router() = default;

// Shell routes are tried before the plain ones, and the first match in a list wins, so a literal
// such as "/tasks/today" must be listed before "/tasks/:id".
Router::Match Router::match(const RouteLocation &location) const
{
    const auto tryRoutes = [&](const std::vector<Route> &routes, int shellIndex) -> std::optional<Match> {
        for (const Route &route : routes) {
            if (auto parameters = RoutePattern(route.pattern).match(location.segments))
                return Match{&route, shellIndex, std::move(*parameters)};
        }
        return std::nullopt;
    };
    for (int i = 0; i < int(m_options.table.shells.size()); ++i) {
        if (auto found = tryRoutes(m_options.table.shells[i].routes, i))
            return *found;
    }
    if (auto found = tryRoutes(m_options.table.routes, -1))
        return *found;
    return {};
}

// Follows redirects until a location stays put, then builds its entry. Each round starts with a
// fresh state, so nothing of an earlier location leaks into the page.
RouterEntry Router::resolve(const QString &start)
{
    QString location = start;
    QSet<QString> visited{location};
    for (int redirects = 0;; ++redirects) {
        RouterState state;
        state.uri = location;
        const auto parsed = RouteLocation::parse(location);
        Match found;
        if (parsed) {
            state.matchedLocation = parsed->path;
            state.queryParameters = parsed->query;
            found = match(*parsed);
        } else {
            state.matchedLocation = pathOf(location);
        }
        if (found.route) {
            state.fullPath = found.route->pattern;
            state.pathParameters = found.parameters;
        }

        std::optional<QString> next;
        // The router-wide redirect is asked even when no route matched. The route's own redirect
        // is asked only if this one gives no answer.
        if (m_options.redirect)
            next = m_options.redirect(state);
        if (!next && found.route && found.route->redirect)
            next = found.route->redirect(state);
        // Naming the current location or its bare path means staying: at "/login?from=x" the
        // answer "/login" keeps the query.
        if (next && *next != location && *next != state.matchedLocation) {
            // With a limit of 5, five redirects are followed and a sixth gives the error page.
            if (redirects >= m_options.redirectLimit)
                return errorEntry(state, QStringLiteral("too many redirects: ") + start);
            if (visited.contains(*next))
                return errorEntry(state, QStringLiteral("redirect loop: ") + *next);
            visited.insert(*next);
            location = *next;
            continue;
        }
        // A route without a builder can only redirect; when it does not, it ends here.
        if (!found.route || !found.route->build)
            return errorEntry(state, QStringLiteral("no route for ") + location);
        return entryFor(found, state);
    }
}

RouterEntry Router::entryFor(const Match &match, RouterState state)
{
    // The key is set before the builders run, because they take it from the state. Pushing one
    // location twice gives two keys.
    state.pageKey = nextPageKey();
    RouterEntry entry{state, match.route->build(state), std::nullopt, match.shellIndex};
    if (match.shellIndex >= 0) {
        const ShellRoute &shell = m_options.table.shells[match.shellIndex];
        RouterState shellState = state;
        // The shell page is handed the navigator's fixed key instead of the new page key, so the
        // key is the same for each entry in that shell.
        shellState.pageKey = shell.navigatorKey;
        if (shell.build)
            entry.shellPage = shell.build(shellState);
    }
    return entry;
}

RouterEntry Router::errorEntry(RouterState state, QString error)
{
    // The failed route's pattern and parameters are cleared, while uri and matchedLocation still
    // tell where resolving stopped.
    state.fullPath.clear();
    state.pathParameters.clear();
    state.error = std::move(error);
    state.pageKey = nextPageKey();
    return RouterEntry{state, m_options.errorBuilder(state), std::nullopt, -1};
}

QString Router::nextPageKey()
{
    return QStringLiteral("page-%1").arg(m_nextKey++);
}

void Router::go(const QString &location)
{
    if (!askedToLeave([location](Router &router) { router.goNow(location); }))
        goNow(location);
}

void Router::push(const QString &location)
{
    if (!askedToLeave([location](Router &router) { router.pushNow(location); }))
        pushNow(location);
}

// True means the request was accepted: with a leave guard the page may still be there on return.
// The guard may answer later, hence the second canPop().
bool Router::pop()
{
    if (!canPop())
        return false;
    if (!askedToLeave([](Router &router) {
            if (router.canPop())
                router.popNow();
        }))
        popNow();
    return true;
}

void Router::guardLeaving(const QString &location, QObject *owner, LeaveGuard guard)
{
    std::erase_if(m_leaveGuards, [](const Guard &held) { return !held.owner; });
    // The query is cut off because askedToLeave compares with matchedLocation(): "/notes/7?tab=1"
    // is held as "/notes/7".
    m_leaveGuards.push_back({location.section(QLatin1Char('?'), 0, 0), owner, std::move(guard)});
}

// Answers true when a guard has taken the move over; the caller must then not carry it out itself.
// The first guard registered for the path is the one asked.
bool Router::askedToLeave(std::function<void(Router &)> move)
{
    std::erase_if(m_leaveGuards, [](const Guard &held) { return !held.owner; });
    const auto guarded = std::find_if(m_leaveGuards.begin(), m_leaveGuards.end(),
                                      [this](const Guard &held) { return held.path == matchedLocation(); });
    if (guarded == m_leaveGuards.end())
        return false;
    // The move is carried out only while the page that let it go is still the one shown.
    const QString pageKey = current().state.pageKey;
    // A copy, since the guard may register another one and so move the elements of m_leaveGuards
    // while it runs.
    const LeaveGuard guard = guarded->guard;
    // The guard may keep this callback, so it checks that the router still exists.
    guard([self = QPointer<Router>(this), pageKey, move = std::move(move)] {
        if (self && self->current().state.pageKey == pageKey)
            move(*self);
    });
    return true;
}

void Router::goNow(const QString &location)
{
    replaceStack(resolve(location));
}

void Router::pushNow(const QString &location)
{
    // Resolved before the stack changes, so redirects and builders still see the old page as
    // current.
    RouterEntry entry = resolve(location);
    // Copied because push_back may reallocate the stack and leave a reference dangling.
    const Page previous = current().page;
    m_stack.push_back(std::move(entry));
    notify([&](RouterObserver &observer) { observer.didPush(current().page, &previous); });
    emit locationChanged();
}

void Router::popNow()
{
    // Copied because pop_back destroys the entry that observers are about to be told of. Callers
    // check canPop() first.
    const Page popped = current().page;
    m_stack.pop_back();
    notify([&](RouterObserver &observer) { observer.didPop(popped, &current().page); });
    emit locationChanged();
}

// Leaves the whole stack alone when the location resolves to itself with the same error status;
// otherwise one new entry replaces every page. Leave guards are not asked, and a discarded entry
// still uses up a page key.
void Router::refresh()
{
    RouterEntry entry = resolve(location());
    const bool wasError = !current().state.error.isEmpty();
    const bool isError = !entry.state.error.isEmpty();
    if (entry.state.uri == location() && wasError == isError)
        return;
    replaceStack(std::move(entry));
}

void Router::replaceStack(RouterEntry entry)
{
    // Moved out whole, so the page pointers given to observers stay valid; m_stack is empty during
    // these calls. For A under B, they hear of B with A below, then A with null.
    std::vector<RouterEntry> old = std::exchange(m_stack, {});
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        const Page *below = std::next(it) == old.rend() ? nullptr : &std::next(it)->page;
        notify([&](RouterObserver &observer) { observer.didRemove(it->page, below); });
    }
    m_stack.push_back(std::move(entry));
    notify([&](RouterObserver &observer) { observer.didPush(current().page, nullptr); });
    emit locationChanged();
}

void Router::notify(const std::function<void(RouterObserver &)> &call)
{
    // Iterates over a copy, so an observer may add another or call detach() from its callback.
    const auto observers = m_observers;
    for (const auto &observer : observers)
        call(*observer);
}

void Router::addObserver(std::shared_ptr<RouterObserver> observer)
{
    m_observers.push_back(std::move(observer));
}

void Router::setRefreshSource(RefreshCounter *source)
{
    // Dropping the old connection first keeps at most one source attached; null leaves none.
    disconnect(m_refreshConnection);
    m_refreshSource = source;
    if (source)
        m_refreshConnection = connect(source, &RefreshCounter::changed, this, &Router::refresh);
}

// Lets go of the refresh source, the router-wide redirect and the observers. The stack stays, and
// later moves still resolve with the routes' own redirects.
void Router::detach()
{
    setRefreshSource(nullptr);
    m_options.redirect = nullptr;
    m_observers.clear();
}

} // namespace quellory
