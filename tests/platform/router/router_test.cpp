/*
 * Runs a router over a small table of pages, shells and redirects and checks where each move ends.
 * A location passes through the redirects first, then becomes a stack entry with a page, a shell
 * index and perhaps a shell page, or an error page. Observers and the change signal are compared
 * with the moves that caused them. A redirect hook driven by a local flag shows how a refresh
 * re-checks the page already shown.
 */
#include "platform/router/router.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Names the page after the matched pattern, so /items/1 and /items/2 both appear as /items/:id and
// only the arguments and the key tell them apart.
Page namedPage(const RouterState &state, PageKind kind = PageKind::instant)
{
    QVariantMap arguments;
    for (auto it = state.pathParameters.begin(); it != state.pathParameters.end(); ++it)
        arguments.insert(it.key(), it.value());
    return Page{kind, state.pageKey, state.fullPath, ScreenSpec{state.fullPath, arguments}, {}};
}

Route page(QString pattern, PageKind kind = PageKind::instant)
{
    return Route{std::move(pattern), [kind](const RouterState &state) { return namedPage(state, kind); }, {}};
}

// Leaves the page builder empty, so the route can only send the visitor on. The target is captured
// by value because the table outlives this call.
Route redirect(QString pattern, QString target)
{
    return Route{
        std::move(pattern), {}, [target](const RouterState &) { return std::optional<QString>(target); }};
}

// Covers three cases: shell 0 builds a frame page, shell 1 groups routes without a builder, and
// /about belongs to no shell and is reported with index -1.
RouteTable sampleTable()
{
    RouteTable table;
    table.shells.push_back(ShellRoute{
        QStringLiteral("outer"),
        [](const RouterState &state) {
            return Page{
                PageKind::instant, state.pageKey, std::nullopt, ScreenSpec{QStringLiteral("Frame"), {}}, {}};
        },
        {page(QStringLiteral("/")), page(QStringLiteral("/login"))}});
    table.shells.push_back(ShellRoute{QStringLiteral("inner"),
                                      {},
                                      {page(QStringLiteral("/today")), page(QStringLiteral("/inbox")),
                                       redirect(QStringLiteral("/home"), "/today"),
                                       page(QStringLiteral("/items/:id"), PageKind::riseIn)}});
    table.routes.push_back(page(QStringLiteral("/about")));
    return table;
}

// Logs events as plain text in call order. A null previous page reads "none", while a page without
// a name, such as the error page, reads "-".
struct Recorder : RouterObserver {
    QStringList events;
    static QString nameOf(const Page *page)
    {
        return page ? page->name.value_or(QStringLiteral("-")) : QStringLiteral("none");
    }
    void didPush(const Page &page, const Page *previous) override
    {
        events << "push " + nameOf(&page) + " over " + nameOf(previous);
    }
    void didPop(const Page &page, const Page *previous) override
    {
        events << "pop " + nameOf(&page) + " to " + nameOf(previous);
    }
    void didRemove(const Page &page, const Page *) override { events << "remove " + nameOf(&page); }
};

TEST(RouterTest, ResolvesLocationsToPagesShellsAndErrors)
{
    // The options are filled by position: the table first, the redirect hook second, the redirect
    // limit of 5 fourth and the starting location last.
    Router router({sampleTable(), {}, {}, 5, {}});
    const struct {
        QString location;
        QString screen; // empty: the error page
        int shell;
        QString id;
    } cases[] = {
        {QStringLiteral("/"), QStringLiteral("/"), 0, {}},
        {QStringLiteral("/today"), QStringLiteral("/today"), 1, {}},
        {QStringLiteral("/home"), QStringLiteral("/today"), 1, {}},
        {QStringLiteral("/items/a%2Fb?x=1"), QStringLiteral("/items/:id"), 1, QStringLiteral("a/b")},
        {QStringLiteral("/about"), QStringLiteral("/about"), -1, {}},
        {QStringLiteral("/Today"), {}, -1, {}},
        {QStringLiteral("/today/x"), {}, -1, {}},
        {QStringLiteral("/items/.."), {}, -1, {}},
        {QStringLiteral("/nowhere"), {}, -1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        router.go(c.location);
        const RouterEntry &entry = router.current();
        EXPECT_EQ(entry.shellIndex, c.shell);
        if (c.screen.isEmpty()) {
            EXPECT_FALSE(entry.state.error.isEmpty());
            EXPECT_EQ(entry.page.screen.name, QStringLiteral("NotFound"));
            EXPECT_EQ(entry.page.name, std::nullopt);
            EXPECT_EQ(entry.page.kind, PageKind::standard);
            continue;
        }
        EXPECT_TRUE(entry.state.error.isEmpty());
        EXPECT_EQ(entry.page.screen.name, c.screen);
        EXPECT_EQ(entry.page.screen.arguments.value(QStringLiteral("id")).toString(), c.id);
        // Only shell 0 has a builder, so entries in shell 1 have an index but no shell page.
        EXPECT_EQ(entry.shellPage.has_value(), c.shell == 0);
    }
}

TEST(RouterTest, GoReplacesTheHistoryAndPushAddsToIt)
{
    Router router({sampleTable(), {}, {}, 5, QStringLiteral("/today")});
    auto recorder = std::make_shared<Recorder>();
    router.addObserver(recorder);
    int changes = 0;
    // Connected after construction, so the initial location is not counted. The expected 4 are two
    // pushes, one pop and one go; the refused pop adds nothing.
    QObject::connect(&router, &Router::locationChanged, [&] { ++changes; });

    EXPECT_FALSE(router.canPop());
    EXPECT_FALSE(router.pop());
    router.push(QStringLiteral("/items/1"));
    router.push(QStringLiteral("/items/2"));
    ASSERT_EQ(router.stack().size(), 3u);
    // Two pushes of the same route still need distinct page keys, or the two entries could not be
    // told apart.
    EXPECT_NE(router.stack()[1].page.key, router.stack()[2].page.key);
    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.location(), QStringLiteral("/items/1"));
    router.go(QStringLiteral("/inbox"));
    EXPECT_EQ(router.stack().size(), 1u);
    EXPECT_EQ(router.matchedLocation(), QStringLiteral("/inbox"));
    EXPECT_EQ(changes, 4);
    // The go clears the old history from the top down before pushing, so /inbox finds no previous
    // page and is logged "over none".
    EXPECT_EQ(recorder->events, (QStringList{"push /items/:id over /today", "push /items/:id over /items/:id",
                                             "pop /items/:id to /items/:id", "remove /items/:id",
                                             "remove /today", "push /inbox over none"}));
}

TEST(RouterTest, RedirectRunsOnEveryNavigationAndOnRefresh)
{
    bool signedIn = false;
    QStringList seen;
    // Signed out, every location but /login leads to /login; signed in, /login leads to /today.
    // Each consultation is logged, so the test can count how often the hook ran.
    RedirectHook gate = [&](const RouterState &state) -> std::optional<QString> {
        seen << state.matchedLocation;
        if (!signedIn && state.matchedLocation != QStringLiteral("/login"))
            return QStringLiteral("/login");
        if (signedIn && state.matchedLocation == QStringLiteral("/login"))
            return QStringLiteral("/today");
        return std::nullopt;
    };
    Router router({sampleTable(), gate, {}, 5, {}});
    RefreshCounter refresh;
    router.setRefreshSource(&refresh);
    EXPECT_EQ(router.location(), QStringLiteral("/login"));

    router.push(QStringLiteral("/items/1"));
    EXPECT_EQ(router.location(), QStringLiteral("/login"));
    // A redirected push still adds an entry, so /login now lies on the stack twice.
    EXPECT_EQ(router.stack().size(), 2u);

    router.go(QStringLiteral("/login"));
    signedIn = true;
    seen.clear();
    refresh.bump();
    // The hook is asked again about its own target: /login gives /today, and /today gives nullopt,
    // which ends the chain.
    EXPECT_EQ(seen, (QStringList{"/login", "/today"}));
    EXPECT_EQ(router.location(), QStringLiteral("/today"));

    // A refresh that changes nothing keeps the history as it is.
    router.push(QStringLiteral("/items/1?tab=2"));
    const QString key = router.current().page.key;
    refresh.bump();
    EXPECT_EQ(router.stack().size(), 2u);
    EXPECT_EQ(router.current().page.key, key);

    signedIn = false;
    // Here the refresh does redirect, and it replaces both entries with /login instead of changing
    // just the top one.
    refresh.bump();
    EXPECT_EQ(router.location(), QStringLiteral("/login"));
    EXPECT_EQ(router.stack().size(), 1u);

    router.detach();
    // signedIn is still false, so the hook would answer /login; reaching /today shows that it is
    // no longer consulted after detach.
    router.go(QStringLiteral("/today"));
    EXPECT_EQ(router.location(), QStringLiteral("/today"));
}

TEST(RouterTest, LongRedirectChainsAndLoopsEndOnTheErrorPage)
{
    RouteTable table;
    // Builds /r0 to /r5, each redirecting to the next number, with /r6 as the real page. Starting
    // at /r1 takes five redirects, exactly the limit, and starting at /r0 takes six.
    for (int i = 0; i < 6; ++i)
        table.routes.push_back(redirect(QStringLiteral("/r%1").arg(i), QStringLiteral("/r%1").arg(i + 1)));
    table.routes.push_back(page(QStringLiteral("/r6")));
    // These two point at each other, so only the limit or a loop check can end the chain.
    table.routes.push_back(redirect(QStringLiteral("/a"), QStringLiteral("/b")));
    table.routes.push_back(redirect(QStringLiteral("/b"), QStringLiteral("/a")));
    Router router({table, {}, {}, 5, QStringLiteral("/r6")});

    const struct {
        QString location;
        bool error;
    } cases[] = {
        {QStringLiteral("/r1"), false}, // five redirects: allowed
        {QStringLiteral("/r0"), true},  // six
        {QStringLiteral("/a"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        router.go(c.location);
        EXPECT_EQ(router.current().state.error.isEmpty(), !c.error);
        if (!c.error) {
            EXPECT_EQ(router.location(), QStringLiteral("/r6"));
        }
    }
}

} // namespace
} // namespace quellory
